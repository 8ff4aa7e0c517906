// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uSwitch.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
// Lines as the bevel is drawn: from a up to one pixel before b.
void LineX(QPainter& p, int x0, int x1, int y, const QColor& c) {
    if (x0 == x1) return;
    // The far end is left out: LineX(p, 0, w - 1, ...) fills 0 to w - 2, while LineX(p, w - 1, -1,
    // ...) starts at x1 + 1 = 0 and fills w pixels, the whole bottom row.
    const int from = x0 < x1 ? x0 : x1 + 1;
    p.fillRect(from, y, std::abs(x1 - x0), 1, c);
}

void LineY(QPainter& p, int x, int y0, int y1, const QColor& c) {
    if (y0 == y1) return;
    const int from = y0 < y1 ? y0 : y1 + 1;
    p.fillRect(x, from, 1, std::abs(y1 - y0), c);
}

// The height of the upper, lighter band of the released face.
int UpperBand(int h) {
    // For h = 22 the band is 8 rows; the floor of 2 keeps FaceGrey's divisor u - 1 above zero for
    // small controls.
    return std::max(2, int((h - 2) * 0.4));
}
} // namespace

TSwitch::TSwitch(QWidget* parent, int tag) : QWidget(parent), tag_(tag) {}

void TSwitch::SetPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    update();
}

void TSwitch::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    update();
}

int TSwitch::FaceGrey(int y, int h) {
    const int u = UpperBand(h);
    // For h = 22: u = 8 and l = 12, so row 1 is 245, row 8 is 221, row 9 starts the lower band at
    // 220 and row 20 ends it at 205.
    const int l = std::max(2, h - 2 - u);
    // Integer division rounds toward zero, as the shading is meant to.
    if (y <= u) return 245 + ((y - 1) * -24) / (u - 1);
    return 220 + ((y - u - 1) * -15) / (l - 1);
}

void TSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (pressed_)
        PaintPressed(p);
    else
        PaintReleased(p);
    PaintCaption(p);
}

void TSwitch::PaintReleased(QPainter& p) const {
    const int w = width(), h = height();
    LineX(p, 0, w - 1, 0, Qt::white);
    LineY(p, 0, 0, h - 1, Qt::white);
    LineY(p, w - 1, 0, h - 1, kReleasedShade);
    LineX(p, w - 1, -1, h - 1, kReleasedShade);
    // The face between the edges, light at the top and darker below.
    for (int y = 1; y <= h - 2; ++y) {
        const int g = FaceGrey(y, h);
        p.fillRect(1, y, std::max(0, w - 2), 1, QColor(g, g, g));
    }
}

void TSwitch::PaintPressed(QPainter& p) const {
    const int w = width(), h = height();
    // The whole face is filled first so that the two bevel rings drawn after it lie over its
    // edges.
    p.fillRect(rect(), kPressedFace);
    LineX(p, 0, w - 1, 0, kPressedOuterShade);
    LineY(p, 0, 0, h - 1, kPressedOuterShade);
    LineY(p, w - 1, 0, h - 1, kPressedOuterLight);
    LineX(p, w - 1, -1, h - 1, kPressedOuterLight);
    LineX(p, 1, w - 2, 1, kPressedInnerShade);
    LineY(p, 1, 1, h - 2, kPressedInnerShade);
    LineY(p, w - 2, 1, h - 2, kPressedInnerLight);
    LineX(p, w - 2, 0, h - 2, kPressedInnerLight);
}

void TSwitch::PaintCaption(QPainter& p) const {
    if (caption_.isEmpty()) return;
    const QFontMetrics fm(font());
    const int x = (width() - fm.horizontalAdvance(caption_)) / 2;
    const int y = (height() - fm.height()) / 2;
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    // drawText takes the baseline, so the ascent is added to the top of the centred line.
    p.drawText(x, y + fm.ascent(), caption_);
}

void TSwitch::mousePressEvent(QMouseEvent* event) {
    // Accepted for every button so the press goes no further up to the parent; only the left one
    // arms a click.
    if (event->button() == Qt::LeftButton) mouseDown_ = true;
    event->accept();
}

void TSwitch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A press that started elsewhere, or a release after dragging off the switch, gives no click.
    const bool click = mouseDown_ && rect().contains(event->position().toPoint());
    mouseDown_ = false;
    if (click) emit Clicked(tag_);
}
