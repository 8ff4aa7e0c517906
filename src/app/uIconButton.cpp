// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uIconButton.h"

#include <QMouseEvent>
#include <QPainter>

TIconButton::TIconButton(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void TIconButton::SetPicture(const QImage& picture) {
    picture_ = picture;
    RebuildBuffer();
    update();
}

void TIconButton::SetAlpha(const QColor& alpha) {
    // A new key colour rebuilds the pixmap, while SetColor only repaints, since the colour is just
    // the background fill.
    alpha_ = alpha;
    RebuildBuffer();
    update();
}

void TIconButton::SetColor(const QColor& color) {
    color_ = color;
    update();
}

QPixmap KeyedPixmap(const QImage& picture, const QColor& key) {
    if (picture.isNull()) return QPixmap();
    // Pixels become transparent only when they are fully opaque and their RGB equals the key.
    // Half-transparent pixels are kept.
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = key.rgb() & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) == 255 && (line[x] & 0xFFFFFF) == k) line[x] = 0;
    }
    return QPixmap::fromImage(img);
}

void TIconButton::RebuildBuffer() {
    buffer_ = KeyedPixmap(picture_, alpha_);
}

void TIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), color_);
    // The picture is drawn at (1,1), leaving a one-pixel margin of background.
    if (!buffer_.isNull()) p.drawPixmap(1, 1, buffer_);
}

void TIconButton::resizeEvent(QResizeEvent* e) {
    RebuildBuffer();
    QWidget::resizeEvent(e);
}

void TIconButton::enterEvent(QEnterEvent* e) {
    // Leaving restores the colour saved on entering, and only when one was saved.
    savedColor_ = color_;
    SetColor(QColor::fromRgb(kHoverColor));
    QWidget::enterEvent(e);
}

void TIconButton::leaveEvent(QEvent* e) {
    if (savedColor_.isValid()) SetColor(savedColor_);
    QWidget::leaveEvent(e);
}

void TIconButton::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
}

void TIconButton::mouseReleaseEvent(QMouseEvent* e) {
    // A click needs a left press on this widget and a left release inside it. pressed_ is cleared
    // either way.
    const bool click =
        pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click) emit clicked();
}
