// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uEEControls.h"

#include "ui/uColor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Qt emits textEdited only for typing by the user, never for setText, so text the program sets
// never marks the edit as pending.
TEEEdit::TEEEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this] { pending_ = true; });
}

void TEEEdit::ShowText(const QString& text) {
    // Pending is cleared first, and setText does not emit textEdited, so showing a value never
    // leads to a later Done.
    pending_ = false;
    // When the text is already shown, setText is skipped, so the cursor stays where the user left
    // it.
    if (text != this->text()) setText(text);
}

void TEEEdit::FinishPending() {
    if (pending_) Report();
}

void TEEEdit::Report() {
    pending_ = false;
    emit Done();
}

void TEEEdit::keyPressEvent(QKeyEvent* e) {
    // Enter always reports, even when nothing was typed. The key is not passed on to QLineEdit.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Report();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TEEEdit::focusOutEvent(QFocusEvent* e) {
    // The base handler runs first. A focus change reports only when the user typed since the last
    // report.
    QLineEdit::focusOutEvent(e);
    FinishPending();
}

TEESwatch::TEESwatch(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

void TEESwatch::SetColor(std::uint32_t c) {
    // An unchanged colour does not trigger a repaint.
    if (c == color_) return;
    color_ = c;
    update();
}

void TEESwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColorOf(color_));
    p.setPen(QColorOf(0xB4B4B4));
    // The rectangle shrinks by one pixel at the right and bottom, so a one-pixel frame drawn from
    // rect() stays inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TEESwatch::mouseReleaseEvent(QMouseEvent* e) {
    // A click counts only when the left button is released over the swatch, so dragging off the
    // swatch cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

TEEDialogButton::TEEDialogButton(QWidget* parent) : QToolButton(parent) {
    setIcon(QIcon(QStringLiteral(":/pictures/arrow.png")));
    setIconSize(QSize(20, 20));
    setAutoRaise(false);
}

// ---------------------------------------------------------------- row pieces

QLabel* MakeEELabel(QWidget* row, int x, int y, int w, int h) {
    auto* label = new QLabel(row);
    // Plain text format, so a caption that contains "<" is not read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(x, y, w, h);
    return label;
}

TEEEdit* MakeEEEdit(QWidget* row, int x, int y, int w, int h) {
    auto* edit = new TEEEdit(row);
    edit->setGeometry(x, y, w, h);
    return edit;
}

QLabel* MakeEECaption(QWidget* row) {
    // The caption always takes the same left slot (x 10, 130 wide). Edits in the rows start at x
    // 140, just to its right.
    return MakeEELabel(row, 10, 10, 130, 20);
}
