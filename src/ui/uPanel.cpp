// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uPanel.h"

#include "ui/uColor.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

TPanel::TPanel(QWidget* parent, std::uint32_t fill) : QWidget(parent), fill_(fill) {}

void TPanel::SetFill(std::uint32_t c) {
    // An unchanged fill skips the repaint.
    if (c == fill_) return;
    fill_ = c;
    update();
}

void TPanel::SetFrame(std::uint32_t c) {
    frame_ = c;
    // Setting a frame always repaints, even with the same colour.
    framed_ = true;
    update();
}

void TPanel::SetNoFrame() {
    framed_ = false;
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColorOf(fill_));
    if (framed_) {
        p.setPen(QColorOf(frame_));
        // Without the -1 adjustment, the right and bottom edges of the frame would fall outside
        // the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TPanel::mouseReleaseEvent(QMouseEvent* e) {
    // A click counts only when the left button is released inside the panel. Pressing and then
    // moving off cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void TPanel::enterEvent(QEnterEvent* e) {
    emit entered();
    QWidget::enterEvent(e);
}

void TPanel::leaveEvent(QEvent* e) {
    emit left();
    QWidget::leaveEvent(e);
}

TLine::TLine(QWidget* parent, std::uint32_t color) : QWidget(parent), color_(color) {
    // Clicks and hovering pass through the line to the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColorOf(color_));
}

QImage PictureOf(const char* name) {
    // For example, "verbinden" loads ":/pictures/verbinden.png". A name with no such resource
    // gives a null image.
    return QImage(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name)));
}
