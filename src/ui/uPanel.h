// SPDX-License-Identifier: GPL-3.0-or-later
// Plain panels the window's pages are built of: a filled panel with an optional frame
// that reports clicks and hovering, and a one-pixel line.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent, std::uint32_t fill = 0xC0C0C0);
    void SetFill(std::uint32_t c);
    std::uint32_t Fill() const { return fill_; }
    void SetFrame(std::uint32_t c);
    void SetNoFrame();
    std::uint32_t FrameColor() const { return frame_; }

signals:
    void clicked();
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    std::uint32_t fill_;
    std::uint32_t frame_ = 0;
    bool framed_ = false;
};

// A line of one colour that lets the mouse through.
class TLine : public QWidget {
public:
    TLine(QWidget* parent, std::uint32_t color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::uint32_t color_;
};

// A picture of the program's resources by name ("verbinden" for verbinden.png).
QImage PictureOf(const char* name);
