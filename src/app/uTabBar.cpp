// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uTabBar.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The grey of every tab's outline and of the bar's bottom rule.
const QColor kOutline(0x8F, 0x8F, 0x8F);
}

TTabElement::TTabElement(QWidget* parent, int index) : QWidget(parent), index_(index) {}

void TTabElement::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TTabElement::SetSelected(bool selected) {
    selected_ = selected;
    update();
}

// The selected tab draws only its left, top and right edges, so its white reaches the bottom open;
// an unselected tab gets a light-to-darker gradient and a full frame, shrunk by one pixel so the
// right and bottom edges fall inside the widget.
void TTabElement::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    if (selected_) {
        p.fillRect(rect(), Qt::white);
        p.setPen(kOutline);
        p.drawLine(0, h - 1, 0, 0);
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(w - 1, 0, w - 1, h - 1);
    } else {
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, QColor(0xF4, 0xF4, 0xF4));
        g.setColorAt(1, QColor(0xDA, 0xDA, 0xDA));
        p.fillRect(rect(), g);
        p.setPen(kOutline);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(rect(), Qt::AlignCenter, caption_);
}

// A click counts only when the left button is released over the tab, so pressing and then dragging
// off cancels it.
void TTabElement::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked(index_);
}

// Each tab starts with a least width of 100 and none is selected (active_ stays -1) until Select
// is called.
TTabBar::TTabBar(QWidget* parent, int count) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    for (int i = 0; i < count; ++i) {
        auto* tab = new TTabElement(this, i);
        connect(tab, &TTabElement::clicked, this, &TTabBar::Select);
        tabs_.push_back(tab);
        widths_.push_back(100);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Arrange();
}

// Captions beyond Count are ignored and tabs without one keep theirs; the size hint depends on the
// captions, hence updateGeometry.
void TTabBar::SetCaptions(const QStringList& captions) {
    for (int i = 0; i < Count() && i < captions.size(); ++i)
        tabs_[std::size_t(i)]->SetCaption(captions[i]);
    updateGeometry();
    Arrange();
}

int TTabBar::TabWidth(int index) const {
    // Room for the caption and a little air on both sides.
    const int text = fontMetrics().horizontalAdvance(tabs_[std::size_t(index)]->Caption());
    // With a least width of 100 and a caption 120 pixels wide the tab is 132 wide.
    return std::max(widths_[std::size_t(index)], text + 12);
}

QSize TTabBar::sizeHint() const {
    // Starts at 4 for the selected tab's 2 pixels of overhang on each side; each tab adds 1 pixel
    // of gap, so three tabs of 100 give 307.
    int w = 4;
    for (int i = 0; i < Count(); ++i)
        w += TabWidth(i) + 1;
    return QSize(w, std::max(30, fontMetrics().height() + 14));
}

void TTabBar::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        updateGeometry();
        Arrange();
    }
    QWidget::changeEvent(e);
}

void TTabBar::SetWidths(const std::vector<int>& widths) {
    for (int i = 0; i < Count() && i < int(widths.size()); ++i)
        widths_[std::size_t(i)] = widths[std::size_t(i)];
    Arrange();
}

QRect TTabBar::TabRect(int index) const {
    int x = 2;
    for (int i = 0; i < index; ++i)
        x += TabWidth(i) + 1;
    const int w = TabWidth(index);
    // Tabs lie from x = 2 with a 1-pixel gap; with tab 0 at 100, tab 1 starts at 103. The active
    // one widens by 2 on each side and takes the full height, the others start 4 lower.
    if (index == active_) return QRect(x - 2, 0, w + 4, height());
    return QRect(x, 4, w, height() - 4);
}

void TTabBar::Arrange() {
    for (int i = 0; i < Count(); ++i)
        tabs_[std::size_t(i)]->setGeometry(TabRect(i));
    // Raised so its wider rectangle covers its neighbours' edges.
    if (active_ >= 0) tabs_[std::size_t(active_)]->raise();
    update();
}

void TTabBar::Select(int index) {
    if (index == active_ || index < 0 || index >= Count()) return;
    if (active_ >= 0) tabs_[std::size_t(active_)]->SetSelected(false);
    active_ = index;
    tabs_[std::size_t(index)]->SetSelected(true);
    Arrange();
    emit Changed(index);
}

void TTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(kOutline);
    // The selected tab reaches the bottom and paints over this rule, which leaves it open toward
    // the ribbon.
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void TTabBar::resizeEvent(QResizeEvent*) {
    Arrange();
}
