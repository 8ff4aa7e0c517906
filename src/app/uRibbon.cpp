// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uRibbon.h"

#include "app/uHubGui.h"
#include "app/uLangStrings.h"
#include "app/uPage.h"
#include "app/uRibbonButton.h"
#include "ui/uColor.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Colours of the group's closing line, the group caption and the help memo text, each turned into
// a QColor by QColorOf.
constexpr std::uint32_t kGroupLine = 0xC0C0C0;
constexpr std::uint32_t kGroupCaption = 0x686868;
constexpr std::uint32_t kMemoText = 0x505050;
// Sizes relative to the ribbon's font (10 pt in the window).
constexpr double kCaptionScale = 0.9;
// With the ribbon at 10 pt, group captions come out at 9 pt and the help memo at 8 pt.
constexpr double kMemoScale = 0.8;
// Small buttons and large ones are at least as wide as the ribbon has always shown them,
// so that a short caption keeps the familiar look.
constexpr int kSmallMinWidth = 121;
// Only captioned buttons get these minimum hint widths; a small button without a caption gets a
// fixed size policy instead.
constexpr int kLargeMinWidth = 81;
} // namespace

// ---------------------------------------------------------------- group

TRibbonGroup::TRibbonGroup(QWidget* parent) : QWidget(parent) {
    // Each group is a column: the caption, then a grid of two rows, then a stretch.
    auto* column = new QVBoxLayout(this);
    // Caption from y 1, rows from y 18, 8 below them, the closing line in the last column.
    column->setContentsMargins(0, 1, 1, 8);
    column->setSpacing(1);
    caption_ = new QLabel(this);
    caption_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption_->setContentsMargins(6, 0, 6, 0);
    caption_->setMinimumHeight(16);
    // Fixed vertically, so extra height never moves into the caption.
    caption_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QPalette pal = caption_->palette();
    pal.setColor(QPalette::WindowText, QColorOf(kGroupCaption));
    caption_->setPalette(pal);
    column->addWidget(caption_);
    // Both grid rows are at least kRowHeight tall; large buttons and the help memo span both rows.
    grid_ = new QGridLayout;
    grid_->setContentsMargins(7, 0, 7, 0);
    grid_->setHorizontalSpacing(4);
    grid_->setVerticalSpacing(4);
    grid_->setRowMinimumHeight(0, TRibbon::kRowHeight);
    grid_->setRowMinimumHeight(1, TRibbon::kRowHeight);
    // Stretch factor 1 gives any extra height to the grid before the trailing stretch.
    column->addLayout(grid_, 1);
    // Whatever the rows cannot take stays below them, so the caption keeps its place.
    column->addStretch(0);
}

void TRibbonGroup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColorOf(kGroupLine));
    // The group's separator runs in its rightmost pixel column, with an inset of 8 at the top and
    // 10 at the bottom.
    p.drawLine(width() - 1, 8, width() - 1, height() - 10);
}

// ---------------------------------------------------------------- ribbon

TRibbon::TRibbon(TCaptions& captions)
    : TPanel(nullptr, kColor), captions_(captions), row_(new QHBoxLayout(this)) {
    // Groups sit edge to edge; the separators between them are drawn by the groups themselves.
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    // Keeps the groups at the left when the window is wider than they are.
    row_->addStretch(1);
}

// The new group becomes current_, and later Small, Large, Label, CheckBox, Lamp and HelpMemo calls
// place into it, so Group must come first. It is inserted before the trailing stretch so that the
// stretch stays last.
TRibbonGroup* TRibbon::Group(const TText& caption) {
    current_ = new TRibbonGroup(this);
    groups_.push_back(current_);
    row_->insertWidget(row_->count() - 1, current_);
    captions_.Bind(current_->Caption(), caption, &QLabel::setText);
    smallFonts_.emplace_back(current_->Caption(), kCaptionScale);
    // Applied at once so the new caption is small without waiting for a font change.
    ApplySmallFonts();
    return current_;
}

// Places the button in the current group's grid at row and column. Both caption and picture may be
// null; without a caption the text starts at 0.
TRibbonButton* TRibbon::Small(const TText* caption, const char* picture, int row, int column,
                              int columnSpan) {
    auto* b = new TRibbonButton(this);
    if (caption) captions_.Bind(b, *caption, &TRibbonButton::SetCaption);
    if (picture) b->SetPicture(PictureOf(picture));
    b->SetPicLeft(4);
    b->SetPicTop(3);
    // Text at 34 leaves room for the picture drawn from x 4.
    b->SetTextLeft(caption ? 34 : 0);
    if (caption)
        b->SetMinimumHintWidth(kSmallMinWidth);
    else
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    current_->Grid()->addWidget(b, row, column, 1, columnSpan, Qt::AlignTop);
    return b;
}

// Picture above text (SetAlignHorz(false)), spanning both rows of the given column.
TRibbonButton* TRibbon::Large(const TText& caption, const char* picture, int column) {
    auto* b = new TRibbonButton(this);
    captions_.Bind(b, caption, &TRibbonButton::SetCaption);
    b->SetPicture(PictureOf(picture));
    b->SetAlignHorz(false);
    b->SetPicTop(7);
    b->SetTextTop(43);
    b->SetMinimumHintWidth(kLargeMinWidth);
    return Place(b, 0, column, 2, 1);
}

QLabel* TRibbon::Label(const TText& caption, int row, int column, int columnSpan) {
    auto* label = new QLabel(this);
    captions_.Bind(label, caption, &QLabel::setText);
    return Place(label, row, column, 1, columnSpan);
}

QCheckBox* TRibbon::CheckBox(const TText& caption, int row, int column, int columnSpan) {
    auto* box = new QCheckBox(this);
    captions_.Bind(box, caption, &QCheckBox::setText);
    return Place(box, row, column, 1, columnSpan);
}

// Read-only and disabled so it takes no focus or input.
QPlainTextEdit* TRibbon::HelpMemo(const TText& text) {
    auto* memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    memo->setEnabled(false);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // As tall as the rows beside it, as wide as the window leaves; it scrolls its text.
    memo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    memo->setMinimumWidth(120);
    QPalette pal = memo->palette();
    // The Disabled group is set too, so the disabled memo keeps the ribbon colour and the memo
    // text colour instead of the greyed look.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, QColorOf(kColor));
        pal.setColor(group, QPalette::Text, QColorOf(kMemoText));
    }
    memo->setPalette(pal);
    smallFonts_.emplace_back(memo, kMemoScale);
    ApplySmallFonts();
    // The group holding the memo takes the extra width and the trailing stretch gives it up, so
    // the memo widens rather than leaving blank space at the right. This needs current_ to be set
    // by Group first.
    row_->setStretchFactor(current_, 1);
    row_->setStretch(row_->count() - 1, 0);
    // Occupies cell 0,0 across both rows.
    Place(memo, 0, 0, 2, 1);
    return captions_.Bind(memo, text, &QPlainTextEdit::setPlainText);
}

TPanel* TRibbon::Lamp(int row, int column) {
    // A 12 × 12 panel that starts in the kLampOff colour, with a grey frame.
    auto* lamp = new TPanel(this, kLampOff);
    lamp->SetFrame(0x808080);
    lamp->setFixedSize(12, 12);
    return Place(lamp, row, column);
}

TRibbon::TActionGroups TRibbon::ActionGroups(const TText& actionCaption, const TText& activeCaption,
                                             const TText& portsCaption, TPageHost& host) {
    using namespace ulangstrings;
    // Builds two groups in order. The action group has the check box at 0,0, the lamp at 0,1 and
    // Clear across both columns of row 1. The ports group has Connect in row 0 and Disconnect in
    // row 1.
    TActionGroups g;
    Group(actionCaption);
    g.Active = CheckBox(activeCaption, 0, 0);
    g.Lamp = Lamp(0, 1);
    g.Clear = Small(&sbuttonclear, "anzeigeloeschen", 1, 0, 2);
    Group(portsCaption);
    g.Connect = Small(&sbuttonconnect, "verbinden", 0);
    g.Disconnect = Small(&sbuttondisconnect, "trennen", 1);
    // host is captured by reference, so the TPageHost must outlive the ribbon's buttons.
    connect(g.Connect, &TRibbonButton::clicked, this, [&host] { host.HubGui().Connect(); });
    connect(g.Disconnect, &TRibbonButton::clicked, this, [&host] { host.HubGui().Disconnect(); });
    return g;
}

void TRibbon::ApplySmallFonts() {
    for (const auto& [widget, scale] : smallFonts_) {
        QFont f = font();
        // pointSizeF is -1 for a font sized in pixels, so the pixel size is scaled instead, with a
        // minimum of 1. For example, 12 px × 0.8 = 9.6 becomes 9 px, and 10 pt × 0.9 gives 9 pt.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * scale);
        else
            f.setPixelSize(std::max(1, int(f.pixelSize() * scale)));
        widget->setFont(f);
    }
}

void TRibbon::changeEvent(QEvent* e) {
    // Keeps the scaled fonts in step with the ribbon's font before the base class handles the
    // event.
    if (e->type() == QEvent::FontChange) ApplySmallFonts();
    TPanel::changeEvent(e);
}

// ---------------------------------------------------------------- scroller

TRibbonScroller::TRibbonScroller(TRibbon* ribbon) {
    setFrameShape(QFrame::NoFrame);
    // The ribbon is resized to fill a wider scroller. A horizontal bar appears only when needed,
    // never a vertical one, and the height stays fixed.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QPalette pal = palette();
    // The area around the ribbon takes the ribbon's colour.
    pal.setColor(QPalette::Window, QColorOf(TRibbon::kColor));
    setPalette(pal);
    setWidget(ribbon);
    // Lets eventFilter see the ribbon's layout requests.
    ribbon->installEventFilter(this);
}

bool TRibbonScroller::NeedsBar() const {
    return widget() && widget()->minimumSizeHint().width() > width();
}

QSize TRibbonScroller::sizeHint() const {
    if (!widget()) return QScrollArea::sizeHint();
    QSize hint = widget()->sizeHint();
    // The bar's height is added to the hint so the bar sits below the buttons rather than over
    // them.
    if (NeedsBar()) hint.rheight() += horizontalScrollBar()->sizeHint().height();
    return hint;
}

QSize TRibbonScroller::minimumSizeHint() const {
    // Width 0 lets the window get narrower than the ribbon, which then scrolls; the height is the
    // hint's.
    return QSize(0, sizeHint().height());
}

void TRibbonScroller::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    // The scroll bar comes or goes: the strip's height changes with it.
    if (sizeHint().height() != height()) updateGeometry();
}

bool TRibbonScroller::eventFilter(QObject* watched, QEvent* event) {
    // The ribbon's size changed (groups or captions), so the parent layout is asked again; the
    // event is still passed on.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
