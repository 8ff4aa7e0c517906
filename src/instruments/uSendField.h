// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of the instruments that send what the user typed: an edit field that
// sends on Enter and may take only some characters, and a button with the output
// symbol.
#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <functional>

class QKeyEvent;
class QPaintEvent;
class QResizeEvent;

class TSendEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TSendEdit(QWidget* parent);

    // Decides for each typed character whether the field takes it; none: every one.
    // Control keys, shortcuts and pasted text are never filtered.
    std::function<bool(QChar)> Accepts;

signals:
    // Enter or Return; the key itself goes nowhere else.
    void EnterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool TypedTextAccepted(const QKeyEvent& event) const;
};

class TSendButton : public QToolButton {
    Q_OBJECT
public:
    // Pixels of this colour in the symbol are see-through.
    static constexpr unsigned kTransparentColor = 0xDDDDDD;

    explicit TSendButton(QWidget* parent);

protected:
    // The symbol is scaled to the button, 2 pixels inside it on every side.
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap glyph_;
};
