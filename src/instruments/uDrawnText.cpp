// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uDrawnText.h"

#include "instruments/uQDElement.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <algorithm>

TDrawnText::TDrawnText(QWidget* owner, Qt::Alignment alignment, const TFontLook* font)
    : owner_(owner), look_(font), alignment_(alignment) {}

void TDrawnText::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    owner_->update(bounds_);
}

void TDrawnText::setGeometry(int x, int y, int w, int h) {
    // Sized as a widget would be: never below zero.
    const QRect bounds(x, y, std::max(0, w), std::max(0, h));
    if (bounds == bounds_) return;
    if (!text_.isEmpty()) owner_->update(bounds_);
    bounds_ = bounds;
    if (!text_.isEmpty()) owner_->update(bounds_);
}

QFont TDrawnText::font() const {
    // What the look leaves open comes from the owner, as it would for a label on it.
    return look_ ? look_->QtFont().resolve(owner_->font()) : owner_->font();
}

int TDrawnText::WidthOf(const QString& text) const {
    return QFontMetrics(font(), owner_).horizontalAdvance(text);
}

QColor TDrawnText::TextColor() const {
    return look_ ? look_->Color() : owner_->palette().color(QPalette::WindowText);
}

void TDrawnText::Paint(QPainter& p) const {
    if (text_.isEmpty() || bounds_.isEmpty()) return;
    p.save();
    p.setFont(font());
    p.setPen(TextColor());
    // Shortened only when wider than its bounds in whole pixels, as they were measured: the
    // toolkit's shortening compares fractions of a pixel.
    const QFontMetrics fm = p.fontMetrics();
    const bool cut = elided_ && fm.horizontalAdvance(text_) > bounds_.width();
    const QString shown = cut ? fm.elidedText(text_, Qt::ElideRight, bounds_.width()) : text_;
    p.drawText(bounds_, int(alignment_) | Qt::TextSingleLine, shown);
    p.restore();
}

int CaptionRoom(int room, int captionWidth, int valueWidth, int gap) {
    if (valueWidth <= 0) gap = 0;
    return std::clamp(room - valueWidth - gap, 0, std::max(0, captionWidth));
}
