// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uSendField.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace {
bool IsControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

const QImage& OutputSymbol() {
    static const QImage symbol =
        QImage(QStringLiteral(":/pictures/ausgang4.png")).convertToFormat(QImage::Format_ARGB32);
    return symbol;
}

// The symbol at side x side pixels: averaged when it shrinks, smoothed when it grows.
QPixmap Glyph(int side) {
    QImage glyph =
        OutputSymbol().scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A grey: the same in the program's colour order and in the toolkit's.
    const QRgb clear = 0xFF000000u | TSendButton::kTransparentColor;
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x)
            if (line[x] == clear) line[x] = 0;
    }
    return QPixmap::fromImage(glyph);
}
} // namespace

// ---------------------------------------------------------------- edit

TSendEdit::TSendEdit(QWidget* parent) : QLineEdit(parent) {}

bool TSendEdit::TypedTextAccepted(const QKeyEvent& event) const {
    if (!Accepts) return true;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
    for (QChar c : event.text())
        if (!IsControl(c) && !Accepts(c)) return false;
    return true;
}

void TSendEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit EnterPressed();
        return;
    }
    if (!TypedTextAccepted(*event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------- button

TSendButton::TSendButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TSendButton::resizeEvent(QResizeEvent* event) {
    QToolButton::resizeEvent(event);
    glyph_ = Glyph(std::max(1, width() - 4));
}

void TSendButton::paintEvent(QPaintEvent* event) {
    // The button's face from the style, the symbol over it at full size.
    QToolButton::paintEvent(event);
    QPainter p(this);
    p.drawPixmap(2, 2, glyph_);
}
