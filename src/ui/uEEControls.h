// SPDX-License-Identifier: GPL-3.0-or-later
// The small controls that the property rows are made of.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <cstdint>

// A single-line edit that reports when editing is done: on Enter, and when it loses
// the focus after it was typed in. Text put in by the program is never reported.
class TEEEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEEEdit(QWidget* parent);
    // Shows a value read from the object; forgets any typing.
    void ShowText(const QString& text);
    // Typed in since the last report or ShowText.
    bool Pending() const { return pending_; }
    // Reports now if typed in.
    void FinishPending();

signals:
    void Done();

protected:
    void keyPressEvent(QKeyEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void Report();
    bool pending_ = false;
};

// A colour field with a thin frame; a click asks for another colour.
class TEESwatch : public QWidget {
    Q_OBJECT
public:
    explicit TEESwatch(QWidget* parent);
    void SetColor(std::uint32_t c);
    std::uint32_t Color() const { return color_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    std::uint32_t color_ = 0;
};

// The button that opens a row's dialog, showing the picture "arrow".
class TEEDialogButton : public QToolButton {
    Q_OBJECT
public:
    explicit TEEDialogButton(QWidget* parent);
};

// Pieces of a row, placed at (x, y) with size w x h. Labels show plain text only.
QLabel* MakeEELabel(QWidget* row, int x, int y, int w, int h);
TEEEdit* MakeEEEdit(QWidget* row, int x, int y, int w, int h);
// The row's caption, at its place on the left.
QLabel* MakeEECaption(QWidget* row);
