// SPDX-License-Identifier: GPL-3.0-or-later
// Ribbon button: a gradient face with a border, a picture and a caption, in one of
// three colour sets (normal, hover, pressed). Its size hint follows the caption in the
// button's font, so a ribbon's layout gives a longer translation or a larger font room.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

struct TRibbonColors {
    QColor Top, Bottom, Border;
    bool operator==(const TRibbonColors&) const = default;
};

class TRibbonButton : public QWidget {
    Q_OBJECT
public:
    explicit TRibbonButton(QWidget* parent = nullptr);

    static const TRibbonColors kNormal, kHover, kPressed;

    void SetPicture(const QImage& picture);
    void SetAlpha(const QColor& alpha);
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    void SetTextLeft(int v) {
        textLeft_ = v;
        updateGeometry();
        update();
    }
    void SetTextTop(int v) {
        textTop_ = v;
        updateGeometry();
        update();
    }
    void SetPicLeft(int v) {
        picLeft_ = v;
        update();
    }
    void SetPicTop(int v) {
        picTop_ = v;
        update();
    }
    void SetAlignHorz(bool v) {
        alignHorz_ = v;
        updateGeometry();
        update();
    }
    int TextLeft() const { return textLeft_; }
    int TextTop() const { return textTop_; }
    bool AlignHorz() const { return alignHorz_; }
    // Captions are set a little smaller than the widget's font.
    QFont CaptionFont() const;
    // Where the caption is drawn.
    QRect CaptionRect() const;
    // Picture and caption with a margin, and never narrower than the given width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void SetMinimumHintWidth(int w) {
        minHintWidth_ = w;
        updateGeometry();
    }

    const TRibbonColors& Colors() const { return *colors_; }
    bool Hovered() const { return hovered_; }
    bool Pressed() const { return pressed_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void Select(const TRibbonColors& set);

    QImage picture_;
    QPixmap buffer_;
    QColor alpha_{0xC0, 0xC0, 0xC0};
    QString caption_;
    int textLeft_ = 34, textTop_ = 44, picLeft_ = 5, picTop_ = 3;
    int minHintWidth_ = 0;
    bool alignHorz_ = true;
    bool hovered_ = false, pressed_ = false;
    const TRibbonColors* colors_ = &kNormal;
};
