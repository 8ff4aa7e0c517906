// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line text that an instrument draws itself, in its own paintEvent: the look of a
// label without a widget. A widget per caption would cost every instrument on a large
// sheet its creation, show and accessibility work at opening.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;
class TFontLook;

class TDrawnText {
public:
    // Drawn in the instrument's font look, or without one in the owner's font and text
    // colour, as a label on the owner would be.
    TDrawnText(QWidget* owner, Qt::Alignment alignment, const TFontLook* font = nullptr);

    // Repaints its bounds when the text changes.
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    // Asked as of a label: the text is drawn as it is, never read as markup.
    const QString& text() const { return text_; }
    Qt::TextFormat textFormat() const { return Qt::PlainText; }

    // Bounds in the owner; the text is clipped to them.
    void setGeometry(int x, int y, int w, int h);
    QRect geometry() const { return bounds_; }
    int width() const { return bounds_.width(); }

    QFont font() const;
    QColor TextColor() const;
    // How wide text is drawn on the owner (its screen's resolution, not a default one).
    int WidthOf(const QString& text) const;

    // A text wider than its bounds ends in "…" instead of being cut off (for captions).
    void SetElided(bool elided) { elided_ = elided; }

    void Paint(QPainter& p) const;

private:
    QWidget* owner_;
    const TFontLook* look_;
    Qt::Alignment alignment_;
    QString text_;
    QRect bounds_;
    bool elided_ = false;
};

// The width a caption may take in a row of room pixels whose value, at the right end,
// needs valueWidth (gap between them): the value always wins, the caption gets what is
// left of its own width and is shortened with "…".
int CaptionRoom(int room, int captionWidth, int valueWidth, int gap = 2);
