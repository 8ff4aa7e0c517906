// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uRibbonButton.h"

#include "app/uIconButton.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

// Colour values as $BBGGRR in the comments.
const TRibbonColors TRibbonButton::kNormal{QColor(0xEE, 0xEE, 0xEE), QColor(0xE2, 0xE2, 0xE2),
                                           QColor(0xB4, 0xB4, 0xB4)};
const TRibbonColors TRibbonButton::kHover{QColor(0xE0, 0xF1, 0xFE),   // $FEF1E0
                                          QColor(0xDA, 0xEF, 0xFE),   // $FEEFDA
                                          QColor(0x86, 0xA8, 0xD0)};  // $D0A886
const TRibbonColors TRibbonButton::kPressed{QColor(0xBD, 0xE2, 0xFD), // $FDE2BD
                                            QColor(0xB0, 0xDC, 0xFD), // $FDDCB0
                                            QColor(0x86, 0xA8, 0xD0)};

// The fixed vertical size policy keeps the button at its size hint's height in the group's grid,
// however tall the row is.
TRibbonButton::TRibbonButton(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QFont TRibbonButton::CaptionFont() const {
    // Nine tenths of the widget's font, which follows the window's: a larger font
    // makes larger captions and larger buttons.
    QFont f = font();
    // A font set in pixels has no point size, so it is scaled through its pixel size instead; max
    // keeps a tiny font from reaching zero, e.g. 5 px gives 4 and 1 px gives 0, which becomes 1.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 0.9);
    else
        f.setPixelSize(std::max(1, f.pixelSize() * 9 / 10));
    return f;
}

QRect TRibbonButton::CaptionRect() const {
    const QFontMetrics fm(CaptionFont());
    // Horizontal buttons put the caption right of the picture, from textLeft_ to 2 px before the
    // right edge, over the full height so it can be centred vertically; vertical buttons get one
    // caption line starting at textTop_.
    if (alignHorz_) return QRect(textLeft_, 0, width() - textLeft_ - 2, height());
    return QRect(0, textTop_, width(), fm.height());
}

QSize TRibbonButton::sizeHint() const {
    const QFontMetrics fm(CaptionFont());
    const int text = caption_.isEmpty() ? 0 : fm.horizontalAdvance(caption_);
    const QSize picture = picture_.isNull() ? QSize(0, 0) : picture_.size();
    QSize hint;
    if (alignHorz_) {
        // A picture-only button is square.
        const int w = caption_.isEmpty() ? std::max(30, picture.width() + 6) : textLeft_ + text + 8;
        hint = QSize(w, std::max({30, fm.height() + 10, picture.height() + 6}));
    } else {
        // A large button is the wider of caption and picture plus 16 px, and at least 64 px tall
        // or tall enough for a caption line below textTop_ plus 6.
        hint =
            QSize(std::max(text, picture.width()) + 16, std::max(64, textTop_ + fm.height() + 6));
    }
    // The minimum set by SetMinimumHintWidth only widens the hint; the default 0 leaves it as
    // computed.
    hint.setWidth(std::max(hint.width(), minHintWidth_));
    return hint;
}

void TRibbonButton::SetPicture(const QImage& picture) {
    picture_ = picture;
    // The drawn pixmap is rebuilt whenever the picture or the alpha colour changes, so paintEvent
    // only draws it.
    buffer_ = KeyedPixmap(picture_, alpha_);
    updateGeometry();
    update();
}

void TRibbonButton::SetAlpha(const QColor& alpha) {
    alpha_ = alpha;
    buffer_ = KeyedPixmap(picture_, alpha_);
    update();
}

void TRibbonButton::SetCaption(const QString& caption) {
    caption_ = caption;
    updateGeometry();
    update();
}

void TRibbonButton::Select(const TRibbonColors& set) {
    colors_ = &set;
    update();
}

void TRibbonButton::enterEvent(QEnterEvent* e) {
    hovered_ = true;
    // Re-entering while a left press is still held shows the pressed colours again.
    Select(pressed_ ? kPressed : kHover);
    QWidget::enterEvent(e);
}

void TRibbonButton::leaveEvent(QEvent* e) {
    hovered_ = false;
    // Leaving shows normal colours even during a press; pressed_ stays set, so the release still
    // ends the press.
    Select(kNormal);
    QWidget::leaveEvent(e);
}

void TRibbonButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = true;
    Select(kPressed);
}

void TRibbonButton::mouseReleaseEvent(QMouseEvent* e) {
    // A release with no left press before it is ignored.
    if (e->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    // Only a release inside the button emits clicked, so dragging out before letting go cancels
    // the click.
    const bool inside = rect().contains(e->position().toPoint());
    Select(hovered_ ? kHover : kNormal);
    if (inside) emit clicked();
}

void TRibbonButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) update();
    // A font change alters CaptionFont and with it the size hint.
    if (e->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(e);
}

void TRibbonButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient face(0, 0, 0, height());
    face.setColorAt(0, colors_->Top);
    face.setColorAt(1, colors_->Bottom);
    p.fillRect(rect(), face);
    p.setPen(colors_->Border);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    // A disabled button keeps its face but draws picture and caption at 45 % opacity.
    if (!isEnabled()) p.setOpacity(0.45);
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.setFont(CaptionFont());
    if (alignHorz_) {
        // The picture stays centred when a larger font makes the button taller.
        const int top = height() > 30 ? (height() - buffer_.height()) / 2 : picTop_;
        if (!buffer_.isNull()) p.drawPixmap(picLeft_, top, buffer_);
        p.drawText(CaptionRect(), Qt::AlignLeft | Qt::AlignVCenter, caption_);
    } else {
        if (!buffer_.isNull()) p.drawPixmap((width() - buffer_.width()) / 2, picTop_, buffer_);
        p.drawText(CaptionRect(), Qt::AlignHCenter | Qt::AlignTop, caption_);
    }
}
