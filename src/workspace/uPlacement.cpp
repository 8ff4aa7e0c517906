// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/uPlacement.h"

#include "instruments/uQDElement.h"
#include "workspace/uCopyPaste.h"
#include "workspace/uEditMode.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheet.h"

#include <QScrollBar>

#include <algorithm>
#include <unordered_set>

namespace {
// Hashes a point by putting x in the upper 32 bits of a 64-bit value and y, taken as unsigned, in
// the lower 32 bits, so two points with different coordinates never share a key.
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
    // Only exact top-left positions count as taken, not overlapping areas; output parts are left
    // out, so they never push a copy further along.
    std::unordered_set<QPoint, TPointHash> taken;
    for (const TQDElement* e : others)
        if (!e->IsOutputPart) taken.insert(e->pos());
    QPoint offset = start;
    // The step is added after each failed try, so if all kMaxTries fail the result is start +
    // kMaxTries·step. Example: start (20,20), step (20,20), one original at (40,40), another
    // instrument at (60,60): the offset (20,20) lands on (60,60), which is taken, so (40,40) is
    // returned.
    for (int i = 0; i < kMaxTries; ++i, offset += step) {
        // One rectangle landing on a taken position is enough to reject the whole offset, because
        // the group moves as one.
        const bool free = std::none_of(places.begin(), places.end(), [&](const QRect& r) {
            return taken.count(r.topLeft() + offset) > 0;
        });
        if (free) break;
    }
    return offset;
}

void PlaceCopies(const std::vector<TQDElement*>& originals, const std::vector<TQDElement*>& copies,
                 QPoint offset) {
    // Pairs only as many as both lists hold.
    const std::size_t n = std::min(originals.size(), copies.size());
    for (std::size_t i = 0; i < n; ++i) {
        QPoint p = originals[i]->pos() + offset;
        // Clamping each coordinate to ±kMaxBounds can pull copies together at the edge, so their
        // positions relative to each other hold only when nothing is clamped.
        p.setX(std::clamp(p.x(), -TQDElement::kMaxBounds, TQDElement::kMaxBounds));
        p.setY(std::clamp(p.y(), -TQDElement::kMaxBounds, TQDElement::kMaxBounds));
        copies[i]->move(p);
        // PropertyChanged runs after the move so the instrument is told about its new position.
        copies[i]->PropertyChanged();
    }
}

namespace {

// The instruments of sheet that are not in before, in stacking order.
std::vector<TQDElement*> NewOn(TSheet* sheet, const std::vector<TQDElement*>& before) {
    std::vector<TQDElement*> added;
    // Pointer comparison against the snapshot taken before the paste; each element is searched
    // linearly in `before`.
    for (TQDElement* e : sheet->Elements())
        if (!e->IsOutputPart && std::find(before.begin(), before.end(), e) == before.end())
            added.push_back(e);
    return added;
}

std::vector<QRect> Bounds(const std::vector<TQDElement*>& elements) {
    std::vector<QRect> bounds;
    for (const TQDElement* e : elements)
        bounds.push_back(e->geometry());
    return bounds;
}

// Copies placed and marked instead of what was marked.
void PlaceAndMark(TSheet* sheet, const std::vector<TQDElement*>& originals,
                  const std::vector<TQDElement*>& copies, QPoint start, QPoint step) {
    // Copies are placed only when every original has a copy, because PlaceCopies pairs by index.
    // Otherwise they stay where they were made, but they are still marked.
    if (copies.size() == originals.size()) {
        std::vector<TQDElement*> others;
        // The copies are left out of the blockers so they cannot block themselves. The originals
        // stay in, so a copy never lands on its own original's spot.
        for (TQDElement* e : sheet->Elements())
            if (std::find(copies.begin(), copies.end(), e) == copies.end()) others.push_back(e);
        PlaceCopies(originals, copies, FreeOffset(Bounds(originals), others, start, step));
    }
    // Marks are replaced rather than added to, so only the new copies are marked afterwards.
    TEditPanel::ClearMarks();
    for (TQDElement* e : copies)
        TEditPanel::MarkInstrument(e);
}

// The clipboard's instruments through the window's paste; with `at`, the top left of
// them all goes there.
void PasteWith(const QPoint* at) {
    TRunSheet* view = TRunSheet::Instance();
    TSheet* sheet = TSheet::Current();
    if (!view || !sheet) return;
    std::vector<TQDElement*> originals;
    std::vector<std::uint64_t> serials;
    // The originals are looked up by the serials the clipboard holds. Any serial that no longer
    // resolves is skipped, and placing is then skipped too because the counts differ.
    if (TCopyPaste::Paste(serials))
        for (std::uint64_t serial : serials)
            if (TQDElement* e = TCopyPaste::Find(serial)) originals.push_back(e);
    // The snapshot must be taken before PasteElement; the difference afterwards is exactly what
    // the paste added.
    const std::vector<TQDElement*> before = sheet->Elements();
    view->EditHost().PasteElement();
    const std::vector<TQDElement*> copies = NewOn(sheet, before);
    // A paste that added nothing returns here and leaves the current marks as they are.
    if (copies.empty()) return;
    const int step = 2 * TEditPanel::kGrid;
    QPoint start(step, step);
    // The start is chosen so the group's bounding box top left lands on `at`. Example: originals
    // at (100,50) and (200,80), at = (30,30): the box top left is (100,50), so start is (-70,-20)
    // and the copies go to (30,30) and (130,60), unless that spot is taken.
    if (at && !originals.empty()) {
        QRect box;
        for (const QRect& r : Bounds(originals))
            box |= r;
        start = *at - box.topLeft();
    }
    PlaceAndMark(sheet, originals, copies, start, QPoint(step, step));
}

} // namespace

void TEditPanel::Paste() {
    PasteWith(nullptr);
}

void TEditPanel::PasteAt(QPoint point) {
    PasteWith(&point);
}

void TEditPanel::Duplicate() {
    TSheet* sheet = TSheet::Current();
    if (!sheet) return;
    std::vector<TQDElement*> originals;
    // Only marked instruments on the current sheet are duplicated; marks on other sheets are
    // ignored.
    for (TQDElement* e : MarkedInstruments())
        if (TSheet::Of(e) == sheet) originals.push_back(e);
    if (originals.empty()) return;
    std::vector<TQDElement*> copies;
    for (TQDElement* e : originals)
        if (TQDElement* copy = e->Clone()) copies.push_back(copy);
    // When a Clone fails, the originals are emptied so PlaceAndMark skips placing, since index
    // pairing would go wrong, and only marks the copies it got.
    if (copies.size() != originals.size()) originals.resize(0);
    PlaceAndMark(sheet, originals, copies, QPoint(kGrid, kGrid), QPoint(kGrid, kGrid));
}

// ---------------------------------------------------------------- new instruments

namespace {
std::function<TQDElement*(TSheet*)>& Pending() {
    // Function-local static holding the creator that is waiting; empty means no placement is
    // pending.
    static std::function<TQDElement*(TSheet*)> create;
    return create;
}

void SetPlacingCursor(bool on) {
    // The cursor is set on every sheet's overlay, so the crosshair shows whichever sheet becomes
    // current.
    for (TSheet* s : TSheet::List())
        if (QWidget* overlay = s->EditOverlay()) {
            if (on)
                overlay->setCursor(Qt::CrossCursor);
            else
                overlay->unsetCursor();
        }
}

// The first spot in the visible part of the sheet, row by row on the grid, where a
// rectangle of size overlaps no instrument; the view's top left when there is none.
QPoint FirstFreeSpot(TSheet* sheet, QSize size, const TQDElement* self) {
    // The scroll bar values give the sheet coordinates of the visible top left.
    const QPoint origin(sheet->horizontalScrollBar()->value(), sheet->verticalScrollBar()->value());
    const QRect view(origin, sheet->viewport()->size());
    const int step = 2 * TEditPanel::kGrid;
    // QRect's bottom and right are one pixel inside the edge, hence the +1. Example: a 400×300
    // viewport at scroll (0,0) and size 100×50 give x = 0, 20, … 300 and y = 0, 20, … 240.
    for (int y = view.top(); y + size.height() <= view.bottom() + 1; y += step)
        for (int x = view.left(); x + size.width() <= view.right() + 1; x += step) {
            const QRect spot(QPoint(x, y), size);
            const auto& all = sheet->Elements();
            const bool free = std::none_of(all.begin(), all.end(), [&](const TQDElement* e) {
                // `self` is excluded because the new instrument is already on the sheet and would
                // otherwise block every spot under it.
                return e != self && !e->IsOutputPart && e->geometry().intersects(spot);
            });
            if (free) return spot.topLeft();
        }
    return view.topLeft();
}
} // namespace

void TEditPanel::BeginPlacement(std::function<TQDElement*(TSheet*)> create) {
    // A second call replaces a creator that is still waiting.
    Pending() = std::move(create);
    ClearMarks();
    SetPlacingCursor(true);
    // Return must reach the sheet, not a property row that had the focus.
    if (TRunSheet* view = TRunSheet::Instance()) view->EditHost().HideProperties();
    if (TSheet* sheet = TSheet::Current()) sheet->setFocus(Qt::OtherFocusReason);
}

bool TEditPanel::Placing() {
    return bool(Pending());
}

void TEditPanel::CancelPlacement() {
    if (!Pending()) return;
    Pending() = nullptr;
    SetPlacingCursor(false);
}

void TEditPanel::PlaceNew(std::optional<QPoint> point) {
    // The creator is copied first because CancelPlacement empties Pending.
    const std::function<TQDElement*(TSheet*)> create = Pending();
    CancelPlacement();
    TSheet* sheet = TSheet::Current();
    TQDElement* e = create && sheet ? create(sheet) : nullptr;
    if (!e) return;
    // Integer division truncates toward zero, so snapping rounds toward zero: (37,-13) becomes
    // (30,-10).
    QPoint at = point ? QPoint(point->x() / kGrid * kGrid, point->y() / kGrid * kGrid)
                      : FirstFreeSpot(sheet, e->size(), e);
    e->move(at);
    e->PropertyChanged();
    ClearMarks();
    MarkInstrument(e);
    // A stand-in kind without a property page has nothing to show.
    if (TRunSheet* view = TRunSheet::Instance(); view && e->GetPropertyListing())
        view->EditHost().ShowProperties(e);
}
