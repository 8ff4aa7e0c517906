// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/uPlacement.h"

#include "instruments/uQDElement.h"

#include <algorithm>
#include <unordered_set>

namespace {
struct TPointHash {
    std::size_t operator()(QPoint p) const {
        return std::hash<long long>()((static_cast<long long>(p.x()) << 32) ^ unsigned(p.y()));
    }
};
// Enough tries for any sheet: the offsets run off the largest one long before.
constexpr int kMaxTries = 1000;
} // namespace

QPoint FreeOffset(const std::vector<QRect>& places, const std::vector<TQDElement*>& others,
                  QPoint start, QPoint step) {
    std::unordered_set<QPoint, TPointHash> taken;
    for (const TQDElement* e : others)
        if (!e->IsOutputPart) taken.insert(e->pos());
    QPoint offset = start;
    for (int i = 0; i < kMaxTries; ++i, offset += step) {
        const bool free = std::none_of(places.begin(), places.end(), [&](const QRect& r) {
            return taken.count(r.topLeft() + offset) > 0;
        });
        if (free) break;
    }
    return offset;
}

void PlaceCopies(const std::vector<TQDElement*>& originals, const std::vector<TQDElement*>& copies,
                 QPoint offset) {
    const std::size_t n = std::min(originals.size(), copies.size());
    for (std::size_t i = 0; i < n; ++i) {
        QPoint p = originals[i]->pos() + offset;
        p.setX(std::clamp(p.x(), -TQDElement::kMaxBounds, TQDElement::kMaxBounds));
        p.setY(std::clamp(p.y(), -TQDElement::kMaxBounds, TQDElement::kMaxBounds));
        copies[i]->move(p);
        copies[i]->PropertyChanged();
    }
}
