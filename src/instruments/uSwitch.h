// SPDX-License-Identifier: GPL-3.0-or-later
// A switch of a switch bar: a drawn control that shows a caption on a raised grey face,
// or sunk in light blue while pressed, and reports clicks.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

class TSwitch : public QWidget {
    Q_OBJECT
public:
    enum TLook { lkPressed = 1, lkReleased = 2 };

    // Colours of the pressed look.
    static inline const QColor kPressedFace{0x87, 0xB3, 0xFA};       // $FAB387
    static inline const QColor kPressedOuterShade{0x82, 0x9C, 0xB0}; // $B09C82
    static inline const QColor kPressedOuterLight{0xE2, 0xED, 0xF5}; // $F5EDE2
    static inline const QColor kPressedInnerShade{0x8F, 0xA7, 0xB8}; // $B8A78F
    static inline const QColor kPressedInnerLight{0xC7, 0xDB, 0xEB}; // $EBDBC7
    // The shadow edge of the released look.
    static inline const QColor kReleasedShade{0xA0, 0xA0, 0xA0};

    TSwitch(QWidget* parent, int tag);

    bool Pressed() const { return pressed_; }
    // Shows the switch pressed or released; repaints only on a change.
    void SetPressed(bool pressed);
    TLook Look() const { return pressed_ ? lkPressed : lkReleased; }
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // The switch's index in its bar.
    int Tag() const { return tag_; }

    // The grey of row y of the released face (rows 1 to h - 2), for a control h high.
    static int FaceGrey(int y, int h);

signals:
    // A left press and release on the switch.
    void Clicked(int tag);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PaintReleased(QPainter& p) const;
    void PaintPressed(QPainter& p) const;
    void PaintCaption(QPainter& p) const;

    bool pressed_ = false;
    bool mouseDown_ = false;
    QString caption_;
    int tag_;
};
