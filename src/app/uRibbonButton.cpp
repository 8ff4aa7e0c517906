#include "app/uRibbonButton.h"

#include "app/IconButton.h"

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

TRibbonButton::TRibbonButton(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    // Captions are set a little smaller than the window font so that the widest
    // ones fit their buttons.
    QFont f = font();
    f.setPointSize(9);
    setFont(f);
}

void TRibbonButton::SetPicture(const QImage& picture) {
    picture_ = picture;
    buffer_ = KeyedPixmap(picture_, alpha_);
    update();
}

void TRibbonButton::SetAlpha(const QColor& alpha) {
    alpha_ = alpha;
    buffer_ = KeyedPixmap(picture_, alpha_);
    update();
}

void TRibbonButton::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TRibbonButton::Select(const TRibbonColors& set) {
    colors_ = &set;
    update();
}

void TRibbonButton::enterEvent(QEnterEvent* e) {
    hovered_ = true;
    Select(pressed_ ? kPressed : kHover);
    QWidget::enterEvent(e);
}

void TRibbonButton::leaveEvent(QEvent* e) {
    hovered_ = false;
    Select(kNormal);
    QWidget::leaveEvent(e);
}

void TRibbonButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = true;
    Select(kPressed);
}

void TRibbonButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    const bool inside = rect().contains(e->position().toPoint());
    Select(hovered_ ? kHover : kNormal);
    if (inside) emit clicked();
}

void TRibbonButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) update();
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

    if (!isEnabled()) p.setOpacity(0.45);
    p.setPen(QColor(0x20, 0x20, 0x20));
    const QFontMetrics fm(font());
    if (alignHorz_) {
        if (!buffer_.isNull()) p.drawPixmap(picLeft_, picTop_, buffer_);
        p.drawText(QRect(textLeft_, 0, width() - textLeft_ - 2, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, caption_);
    } else {
        if (!buffer_.isNull()) p.drawPixmap((width() - buffer_.width()) / 2, picTop_, buffer_);
        p.drawText(QRect(0, textTop_, width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   caption_);
    }
}
