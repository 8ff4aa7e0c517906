// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/uTabLeiste.h"

#include "workspace/uSheet.h"

#include "ui/uColor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>

namespace {
// File-scope, so there is one colour for every strip: SetTabColor on any strip changes what
// TabColor returns and what every active tab paints.
std::uint32_t tabColor = TTabLeiste::kInitialTabColor;
const QColor kOutline(0x80, 0x80, 0x80);
const QColor kInner(0xA0, 0xA0, 0xA0);

// Both the painting of an active caption and BaseWidth use this, so a tab's width is measured for
// the bold caption even while the tab is inactive.
QFont BoldFont(const QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    return f;
}
} // namespace

TText TTabLeiste::sblatt{"utableiste.sblatt", "Blatt"};
TText TTabLeiste::snewsheet{"utableiste.snewsheet", "Neues Blatt"};
TText TTabLeiste::sdeletesheet{"utableiste.sdeletesheet", "Blatt Löschen"};
TText TTabLeiste::smoveleft{"utableiste.smoveleft", "Nach Links"};
TText TTabLeiste::smoveright{"utableiste.smoveright", "Nach Rechts"};
TText TTabLeiste::srename{"utableiste.srename", "Umbenennen"};

// ---------------------------------------------------------------- tab

TTab::TTab(TTabLeiste* strip, const QString& caption)
    : QWidget(strip), strip_(strip), caption_(caption) {}

void TTab::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TTab::SetActive(bool active) {
    active_ = active;
    update();
}

// With h = 20 an active tab's bottom-left corner sits at x = 15, and its slant runs from there to
// (0, 0). An inactive tab slants from (0, 10) to (10, 19). The caption rectangle starts at 7 for
// active tabs and 5 for inactive ones.
void TTab::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int w = width(), h = height();
    QPolygon shape;
    if (active_) {
        // Slanted left edge over the full height.
        shape << QPoint(0, 0) << QPoint(w - 1, 0) << QPoint(w - 1, h - 1)
              << QPoint(h * 3 / 4, h - 1);
        p.setBrush(QColorOf(TTabLeiste::TabColor()));
    } else {
        // Shorter slant over the lower half only.
        shape << QPoint(0, 0) << QPoint(w - 1, 0) << QPoint(w - 1, h - 1) << QPoint(h / 2, h - 1)
              << QPoint(0, h / 2);
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    }
    p.setPen(kOutline);
    p.drawPolygon(shape);
    // Inner line one pixel inside the outline, along the sides and the bottom.
    p.setPen(kInner);
    p.drawLine(w - 2, 1, w - 2, h - 2);
    if (active_) {
        p.drawLine(h * 3 / 4 + 1, h - 2, w - 2, h - 2);
        p.setPen(Qt::black);
        p.setFont(BoldFont(this));
        p.drawText(QRect(h * 3 / 8, 0, w - h * 3 / 8, h), Qt::AlignCenter, caption_);
    } else {
        p.drawLine(h / 2 + 1, h - 2, w - 2, h - 2);
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.drawText(QRect(h / 4, 0, w - h / 4, h), Qt::AlignCenter, caption_);
    }
}

// Pressing on a tab commits any rename in progress, because HideRenameBox finishes rather than
// discards it.
void TTab::mousePressEvent(QMouseEvent* e) {
    downPoint_ = e->position().toPoint();
    downButton_ = e->button();
    moved_ = false;
    strip_->HideRenameBox();
}

// Once the pointer has gone more than 10 pixels from the press on either axis, moved_ stays set
// until the next press.
void TTab::mouseMoveEvent(QMouseEvent* e) {
    const QPoint d = e->position().toPoint() - downPoint_;
    if (std::abs(d.x()) > TTabLeiste::kMoveTolerance ||
        std::abs(d.y()) > TTabLeiste::kMoveTolerance)
        moved_ = true;
}

// A release acts only for the button that was pressed and only without a move. Left selects the
// tab, right asks for the context menu.
void TTab::mouseReleaseEvent(QMouseEvent* e) {
    if (moved_ || e->button() != downButton_) return;
    if (e->button() == Qt::LeftButton)
        strip_->TabClicked(this);
    else if (e->button() == Qt::RightButton)
        strip_->TabMenuRequested(this, e->globalPosition().toPoint());
}

// ---------------------------------------------------------------- arrows, spacer

TTabArrow::TTabArrow(QWidget* parent, bool left) : QWidget(parent), left_(left) {}

// The picture comes from the resources and is chosen by enabled state and direction, then centred.
// The top line continues the strip's outline.
void TTabArrow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColorOf(TTabLeiste::kStripColor));
    const QString name = QStringLiteral(":/pictures/%1_%2.png")
                             .arg(isEnabled() ? "aktiv" : "inaktiv", left_ ? "links" : "rechts");
    const QPixmap pic(name);
    p.drawPixmap((width() - pic.width()) / 2, (height() - pic.height()) / 2, pic);
    p.setPen(kOutline);
    p.drawLine(0, 0, width() - 1, 0);
}

void TTabArrow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

// The picture depends on isEnabled, so a change of enabled state must repaint.
void TTabArrow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}

TTabDummy::TTabDummy(QWidget* parent) : QWidget(parent) {}

// The spacer is enabled only while first_ >= 1; only then does it draw the corner of a tab
// scrolled out to the left.
void TTabDummy::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    p.setPen(kOutline);
    if (isEnabled()) {
        // The end of the tabs scrolled out to the left.
        QPolygon corner;
        corner << QPoint(0, 0) << QPoint(w - 1, 0) << QPoint(w - 1, h - 1) << QPoint(h / 2, h - 1)
               << QPoint(0, h / 2);
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawPolygon(corner);
    }
    p.drawLine(0, 0, w - 1, 0);
}

void TTabDummy::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit clicked();
}

// ---------------------------------------------------------------- strip

std::uint32_t TTabLeiste::TabColor() {
    return tabColor;
}

// A language change renames the menu actions. The palette with autofill paints the strip's
// background, and paintEvent adds only the top line.
TTabLeiste::TTabLeiste(QWidget* owner) : QWidget(owner) {
    connect(&TTexts::Notifier(), &TLanguageNotifier::Changed, this, &TTabLeiste::UpdateCaptions);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColorOf(kStripColor));
    setPalette(pal);
    resize(400, kHeight);

    leftArrow_ = new TTabArrow(this, true);
    rightArrow_ = new TTabArrow(this, false);
    spacer_ = new TTabDummy(this);
    connect(leftArrow_, &TTabArrow::clicked, this, &TTabLeiste::ScrollLeft);
    connect(rightArrow_, &TTabArrow::clicked, this, &TTabLeiste::ScrollRight);
    connect(spacer_, &TTabDummy::clicked, this, &TTabLeiste::SpacerClick);

    menu_ = new QMenu(this);
    actNew_ = menu_->addAction(snewsheet, this, &TTabLeiste::AddTab);
    // menuTab_ is a QPointer, so it is null if the tab was deleted after the menu opened. An unset
    // MayDelete lets the delete go ahead.
    actDelete_ = menu_->addAction(sdeletesheet, this, [this] {
        if (!menuTab_) return;
        const int b = IndexOf(menuTab_);
        if (!MayDelete || MayDelete(b)) DeleteTab(b);
    });
    menu_->addSeparator();
    actLeft_ = menu_->addAction(smoveleft, this, [this] {
        if (menuTab_) MoveLeft(IndexOf(menuTab_));
    });
    actRight_ = menu_->addAction(smoveright, this, [this] {
        if (menuTab_) MoveRight(IndexOf(menuTab_));
    });
    menu_->addSeparator();
    actRename_ = menu_->addAction(srename, this, [this] {
        if (menuTab_) StartRename(IndexOf(menuTab_));
    });

    // One line edit is used for every rename; editingFinished commits it.
    renameBox_ = new QLineEdit(this);
    renameBox_->setFrame(false);
    renameBox_->hide();
    connect(renameBox_, &QLineEdit::editingFinished, this, &TTabLeiste::FinishRename);

    // This geometry is provisional: Relayout at the end places the tab.
    auto* first = new TTab(this, sblatt + " 1");
    first->SetActive(true);
    first->setGeometry(30, 0, 150, kHeight);
    tabs_.push_back(first);
    Relayout();
}

// Only the menu texts follow the language; existing tab captions keep their text.
void TTabLeiste::UpdateCaptions() {
    actNew_->setText(snewsheet);
    actDelete_->setText(sdeletesheet);
    actLeft_->setText(smoveleft);
    actRight_->setText(smoveright);
    actRename_->setText(srename);
}

TTab* TTabLeiste::Tab(int index) const {
    return index >= 0 && index < Count() ? tabs_[std::size_t(index)] : nullptr;
}

int TTabLeiste::IndexOf(const TTab* tab) const {
    const auto it = std::find(tabs_.begin(), tabs_.end(), tab);
    return it == tabs_.end() ? -1 : int(it - tabs_.begin());
}

// Caption width in bold plus half the height plus 6, clamped to 80..200. With h = 20 and a
// 50-pixel caption: 50 + 10 + 6 = 66, which becomes 80.
int TTabLeiste::BaseWidth(int index) const {
    const QFontMetrics fm(BoldFont(this));
    const int w = fm.horizontalAdvance(tabs_[std::size_t(index)]->Caption()) + HalfHeight() + 6;
    return std::clamp(w, kMinTabWidth, kMaxTabWidth);
}

// The number is Count() + 1 after appending, not the highest number in use. NewSheet is raised
// before the layout shows the tab.
void TTabLeiste::AddTab() {
    auto* tab = new TTab(this, sblatt + " " + QString::number(Count() + 1));
    tab->hide(); // until a layout shows it
    tabs_.push_back(tab);
    emit NewSheet();
    Relayout();
}

QString TTabLeiste::GetCaption(int index) const {
    const TTab* t = Tab(index);
    return t ? t->Caption() : QString();
}

void TTabLeiste::SetCaption(int index, const QString& caption) {
    if (TTab* t = Tab(index)) {
        t->SetCaption(caption);
        Relayout();
    }
}

// Relayout keeps first_, so only an active tab beyond the last one shown scrolls into view, placed
// at the right end by FitIndex. A tab before first_ stays scrolled out.
void TTabLeiste::SelectTab(int index) {
    if (index == active_ || index < 0 || index >= Count()) return;
    previous_ = active_;
    active_ = index;
    // No repaint comes between these: painting waits for the event loop. (Switching the
    // strip's updates off and on would walk every tab, once per sheet a project adds.)
    if (TTab* old = Tab(previous_)) old->SetActive(false);
    tabs_[std::size_t(index)]->SetActive(true);
    Relayout();
    if (active_ > last_) LayoutFrom(FitIndex(active_));
    emit SheetChanged();
}

void TTabLeiste::SetTabColor(std::uint32_t color) {
    if (color == tabColor) return;
    tabColor = color;
    for (TTab* t : tabs_)
        t->update();
}

// The rename box is parked first, because it may be a child of a tab this loop deletes.
void TTabLeiste::Reset() {
    ParkRenameBox();
    while (Count() > 1) {
        delete tabs_.back();
        tabs_.pop_back();
    }
    active_ = previous_ = first_ = 0;
    tabs_[0]->SetActive(true);
    tabs_[0]->SetCaption(sblatt + " 1");
    Relayout();
}

// ---------------------------------------------------------------- layout

void TTabLeiste::Relayout() {
    // Keeps the scroll position and only clamps first_ into range, which is 0 when the list is
    // empty.
    LayoutFrom(std::clamp(first_, 0, std::max(0, Count() - 1)));
}

// The right arrow sits at width() - 18, and a tab may run up to 10 pixels under it. The active tab
// starts half a height further left and is half a height wider, so its slant covers the left
// neighbour.
void TTabLeiste::LayoutFrom(int first) {
    first_ = first;
    const int half = HalfHeight();
    const int h = height();
    leftArrow_->setGeometry(0, 0, kArrowWidth, h);
    spacer_->setGeometry(kArrowWidth, 0, half + 10, h);
    rightArrow_->setGeometry(width() - kArrowWidth, 0, kArrowWidth, h);

    // After the move shown_ is valid but unspecified; clear makes it empty before it is refilled.
    const std::vector<QPointer<TTab>> before = std::move(shown_);
    shown_.clear();
    int x = kArrowWidth + spacer_->width();
    last_ = Count() - 1;
    int i = first;
    for (; i < Count(); ++i) {
        TTab* t = tabs_[std::size_t(i)];
        const int w = BaseWidth(i) + (t->Active() ? half : 0);
        if (t->Active()) x -= half;
        t->setGeometry(x, 0, w, h);
        t->show();
        shown_.push_back(t);
        x = t->x() + t->width();
        // The tab that crosses the limit stays shown under the right arrow, but last_ is set to
        // the one before it. With width 400 the limit is 392.
        if (x > width() - kArrowWidth + 10) {
            last_ = i - 1;
            break;
        }
    }
    // Hides only what the last layout showed and this one does not. Tabs never laid out are
    // already hidden by AddTab.
    for (const QPointer<TTab>& t : before)
        if (t && std::find(shown_.begin(), shown_.end(), t) == shown_.end()) t->hide();
    // The active tab lies over its left neighbour; the right arrow over an overflowing tab.
    if (TTab* a = Tab(active_)) a->raise();
    if (renameBox_->isVisible()) renameBox_->raise();
    rightArrow_->raise();
    // The left arrow and the spacer work only while tabs are scrolled out to the left; the right
    // arrow only while last_ is short of the last tab.
    leftArrow_->setEnabled(first_ >= 1);
    spacer_->setEnabled(first_ >= 1);
    rightArrow_->setEnabled(last_ < Count() - 1);
    update();
}

// Walks left from n, adding base widths to the fixed parts: both arrows and the spacer, less the
// 10-pixel overlap. It returns the first tab that still fits, but never more than n. With width
// 400, h = 20 and 120-pixel tabs, n = 5 gives 46 + 120 + 120 = 286, and then 406 at k = 3, so the
// result is 4. The active tab's extra half height is not counted.
int TTabLeiste::FitIndex(int n) const {
    int sum = kArrowWidth + (HalfHeight() + 10) + kArrowWidth - 10;
    for (int k = n; k >= 0; --k) {
        sum += BaseWidth(k);
        if (sum > width()) return std::min(k + 1, n);
    }
    return 0;
}

// If the tabs from last_ + 1 on overflow the strip, that tab starts the next page. Otherwise the
// layout ends on the last tab.
void TTabLeiste::ScrollRight() {
    if (last_ >= Count() - 1) return;
    const int s = last_ + 1;
    int sum = 2 * kArrowWidth + HalfHeight() + 10;
    for (int k = s; k < Count(); ++k)
        sum += BaseWidth(k);
    LayoutFrom(sum > width() ? s : FitIndex(Count() - 1));
}

// The new page ends with the tab just left of the first one shown.
void TTabLeiste::ScrollLeft() {
    if (first_ == 0) return;
    LayoutFrom(FitIndex(first_ - 1));
}

// LayoutFrom first, so SelectTab's Relayout keeps the new first_ and the selected tab is the
// leftmost one shown.
void TTabLeiste::SpacerClick() {
    if (first_ == 0) return;
    const int t = first_ - 1;
    LayoutFrom(t);
    SelectTab(t);
}

void TTabLeiste::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(kOutline);
    p.drawLine(0, 0, width() - 1, 0);
}

void TTabLeiste::resizeEvent(QResizeEvent*) {
    Relayout();
}

// ---------------------------------------------------------------- mouse and menu

void TTabLeiste::TabClicked(TTab* tab) {
    // An unknown tab gives -1, which SelectTab ignores.
    SelectTab(IndexOf(tab));
    // The sheet shown takes the keys (its shortcuts, edit mode's keys), not whatever field
    // of the window had them before.
    if (TSheet* sheet = TSheet::Current(); sheet && sheet->isVisible())
        sheet->setFocus(Qt::MouseFocusReason);
}

// The menu works only while edits are allowed. menuTab_ tells the actions which tab they act on.
void TTabLeiste::TabMenuRequested(TTab* tab, const QPoint& globalPos) {
    if (!editAllowed_) return;
    menuTab_ = tab;
    menu_->popup(globalPos);
}

// Deleting the active tab first selects a neighbour, so SheetChanged comes before DeleteSheet. For
// b = 0 tab 1 is selected and active_ is set back to 0, since it becomes index 0 after the erase.
// A tab before b keeps its index.
void TTabLeiste::DeleteTab(int b) {
    if (Count() <= 1 || b < 0 || b >= Count()) return;
    if (b == active_) {
        if (b == 0) {
            SelectTab(1);
            active_ = 0;
        } else {
            SelectTab(b - 1);
        }
    } else if (active_ > b) {
        --active_;
    }
    // The box may live inside the tab about to be deleted.
    ParkRenameBox();
    delete tabs_[std::size_t(b)];
    tabs_.erase(tabs_.begin() + b);
    first_ = std::min(first_, Count() - 1);
    Relayout();
    // Raised after the layout, with the index the tab had before the erase.
    emit DeleteSheet(b);
}

// active_ follows whichever of the two swapped tabs was active.
void TTabLeiste::MoveLeft(int b) {
    if (Count() <= 1 || b <= 0 || b >= Count()) return;
    if (active_ == b - 1)
        ++active_;
    else if (active_ == b)
        --active_;
    std::swap(tabs_[std::size_t(b - 1)], tabs_[std::size_t(b)]);
    Relayout();
    emit MoveSheet(b - 1, b);
}

void TTabLeiste::MoveRight(int b) {
    if (Count() <= 1 || b < 0 || b >= Count() - 1) return;
    if (active_ == b)
        ++active_;
    else if (active_ == b + 1)
        --active_;
    std::swap(tabs_[std::size_t(b)], tabs_[std::size_t(b + 1)]);
    Relayout();
    emit MoveSheet(b, b + 1);
}

// The box becomes a child of the tab and covers it, with the caption selected for overtyping.
void TTabLeiste::StartRename(int b) {
    TTab* t = Tab(b);
    if (!t) return;
    renameTab_ = t;
    renameBox_->setParent(t);
    renameBox_->setGeometry(t->rect());
    renameBox_->setText(t->Caption());
    renameBox_->show();
    renameBox_->setFocus();
    renameBox_->selectAll();
}

// renameTab_ is cleared before the hide, so a second call finds no tab and renames nothing. If the
// tab was deleted meanwhile, the QPointer is null and the box is only hidden.
void TTabLeiste::FinishRename() {
    if (!renameBox_->isVisible() && !renameTab_) return;
    TTab* t = renameTab_;
    renameTab_ = nullptr;
    renameBox_->hide();
    if (t) {
        t->SetCaption(renameBox_->text());
        Relayout();
    }
}

void TTabLeiste::HideRenameBox() {
    if (renameBox_->isVisible()) FinishRename();
}

// Unlike FinishRename, this drops the typed text and leaves the caption as it was.
void TTabLeiste::ParkRenameBox() {
    // The box lives in a tab while renaming; it must not go down with that tab.
    renameTab_ = nullptr;
    renameBox_->hide();
    renameBox_->setParent(this);
}
