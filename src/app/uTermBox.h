// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's character view: every received byte as a cell, its hexadecimal code in
// a grey band above and the character (or, for a control byte, its control picture on a
// grey cell) below, in lines of 30 pixels. It paints the core's TTermLines; the width
// decides how many cells a line holds.
#pragma once

#include <QScrollBar>
#include <QWidget>

class TTermLines;

class TTermArea : public QWidget {
    Q_OBJECT
public:
    TTermArea(QWidget* parent, TTermLines& lines);
    // The first line shown.
    void SetTopLine(int line);
    int TopLine() const { return topLine_; }
    // Whole lines that fit into the area.
    int VisibleLines() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TTermLines& lines_;
    int topLine_ = 0;
};

class TTermBox : public QWidget {
    Q_OBJECT
public:
    static constexpr std::uint32_t kBandColor = 0xE0E0E0;
    static constexpr std::uint32_t kRuleColor = 0x808080;
    static constexpr std::uint32_t kControlColor = 0xF0F0F0;

    TTermBox(QWidget* parent, TTermLines& lines);

    // The lines changed: the scroll bar follows, and the view keeps showing the newest
    // lines unless the user scrolled back.
    void LinesChanged();
    TTermArea* Area() const { return area_; }
    QScrollBar* ScrollBar() const { return bar_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    TTermLines& lines_;
    TTermArea* area_;
    QScrollBar* bar_;
};
