// SPDX-License-Identifier: GPL-3.0-or-later
// Borderless picture button of the window header: the picture's key colour
// (Alpha) is not drawn, and hovering tints the background.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

// The picture as a pixmap in which pixels of the key colour are transparent.
QPixmap KeyedPixmap(const QImage& picture, const QColor& key);

class TIconButton : public QWidget {
    Q_OBJECT
public:
    explicit TIconButton(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    void SetAlpha(const QColor& alpha);
    void SetColor(const QColor& color);
    QColor Color() const { return color_; }

    static constexpr QRgb kHoverColor = 0xFFD2EDFB; // $FBEDD2

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void RebuildBuffer();

    QImage picture_;
    QPixmap buffer_;
    QColor alpha_{0xC0, 0xC0, 0xC0};
    QColor color_{0xC0, 0xC0, 0xC0};
    QColor savedColor_;
    bool pressed_ = false;
};
