// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uMain.h"

#include "app/uAbout.h"
#include "app/uConsolePage.h"
#include "app/uEditPage.h"
#include "app/uFileHandling.h"
#include "app/uHubGui.h"
#include "app/uIconButton.h"
#include "app/uInterfacePage.h"
#include "app/uLangStrings.h"
#include "app/uLangUpdate.h"
#include "app/uMessageLine.h"
#include "app/uProjectFiles.h"
#include "app/uRunPage.h"
#include "app/uSettings.h"
#include "app/uStartPanel.h"
#include "app/uTabBar.h"
#include "app/uTermPage.h"
#include "app/uUserSettings.h"
#include "app/uViewMode.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDElement.h"
#include "ui/uColor.h"
#include "ui/uPropertyEditor.h"
#include "ui/uPropertyForm.h"
#include "workspace/uChannelTable.h"
#include "workspace/uCopyPaste.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <initializer_list>

namespace umain {
// These are the hints of the header's icon buttons and the captions of the Extras menu; each is
// bound to its widget, so a language switch sets it again.
TText snew{"tmainform.iconbuttonneu.hint", "Neu"};
TText sopen{"tmainform.iconbuttonoeffnen.hint", "Öffnen"};
TText ssaveas{"tmainform.iconbuttonsaveas.hint", "Speichern unter..."};
TText ssave{"tmainform.iconbuttonsave.hint", "Speichern"};
TText sextras{"tmainform.iconbuttonextras.hint", "Extras"};
TText slanguage{"tmainform.menusprache.caption", "Sprache"};
TText sgerman{"tmainform.menuitem_de.caption", "Deutsch"};
TText senglish{"tmainform.menuitem_en.caption", "English"};
TText schinese{"tmainform.menuitem_zh.caption", "中文"};
TText sabout{"tmainform.menuitem_about.caption", "Über Quandor"};
} // namespace umain

namespace {
// This is the background of the window, the header and both strips; MakeIconButton uses the same
// grey as its alpha colour.
constexpr std::uint32_t kSilver = 0xC0C0C0;
// The work area keeps at least this height, so that a page view stays usable in the
// smallest window.
constexpr int kMinViewHeight = 240;

// Every icon button is 29 by 29 pixels; the separator lines of the header row are made 29 tall to
// match.
TIconButton* MakeIconButton(QWidget* parent, const char* picture) {
    auto* b = new TIconButton(parent);
    b->setFixedSize(29, 29);
    b->SetPicture(PictureOf(picture));
    b->SetAlpha(QColor(0xC0, 0xC0, 0xC0));
    return b;
}

// A row of icon buttons one pixel apart, at the top of its strip.
QHBoxLayout* IconRow(QWidget* strip, std::initializer_list<TIconButton*> buttons) {
    // The layout sits on the strip itself with no margins, so the strip's size hint is the buttons
    // plus one pixel between each; BuildStrips sizes the strips by that hint.
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (TIconButton* b : buttons)
        row->addWidget(b, 0, Qt::AlignTop);
    return row;
}

// The ribbons of the pages, one shown at a time; the header is as tall as the ribbon on
// show, scroll bar included.
class TRibbonStack : public QStackedWidget {
public:
    // With a fixed vertical policy, the header layout gives the stack exactly its size hint. Each
    // page change calls updateGeometry, so the header grows or shrinks to the new ribbon.
    explicit TRibbonStack(QWidget* parent) : QStackedWidget(parent) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }
    // QStackedWidget's own hint would cover the largest ribbon; taking only the current one's hint
    // lets the header follow the ribbon on show.
    QSize sizeHint() const override {
        return currentWidget() ? currentWidget()->sizeHint() : QStackedWidget::sizeHint();
    }
    QSize minimumSizeHint() const override {
        return currentWidget() ? currentWidget()->minimumSizeHint()
                               : QStackedWidget::minimumSizeHint();
    }
};
} // namespace

// The build steps depend on their order. The views put the header into the window's column, and
// the strips connect their disconnect buttons to the hub. Arrange places the header line, the
// Alive dot and the strips.
TMainForm::TMainForm() {
    // Before any child exists, so that the captions with a size of their own keep
    // the program's font family.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setWindowTitle(QStringLiteral("Quandor"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/quandor.png")));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColorOf(kSilver));
    setPalette(pal);
    resize(kClientWidth, kClientHeight);

    BuildHeader();
    BuildViews();
    Hub = new THubGui(*this);
    BuildPages();
    BuildStrips();
    BuildExtras();
    Arrange();
    connect(&TTexts::Notifier(), &TLanguageNotifier::Changed, this, &TMainForm::UpdateCaptions);
}

TMainForm::~TMainForm() {
    // The file handling object is deleted only when it is bound to this window; one that belongs
    // to another form is left alone.
    if (TFileHandling* files = FileHandling(); files && &files->Form() == this) delete files;
    Settings.reset();
    // The hub must not report to a window that is going away.
    delete Hub;
    Hub = nullptr;
    // Sheets and instruments before the rest of the window.
    delete RunSheet;
    RunSheet = nullptr;
}

void TMainForm::BuildHeader() {
    using namespace umain;
    Header = new TPanel(this, kSilver);
    Header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    IconButtonNeu = MakeIconButton(Header, "neu");
    IconButtonOeffnen = MakeIconButton(Header, "oeffnen");
    IconButtonSaveAs = MakeIconButton(Header, "speichernunter");
    IconButtonSave = MakeIconButton(Header, "speichern");
    IconButtonExtras = MakeIconButton(Header, "extras");
    // These are bound rather than set once, so captions_.Apply in UpdateCaptions writes each
    // tooltip again in the current language.
    const std::pair<TIconButton*, const TText*> hints[] = {{IconButtonNeu, &snew},
                                                           {IconButtonOeffnen, &sopen},
                                                           {IconButtonSaveAs, &ssaveas},
                                                           {IconButtonSave, &ssave},
                                                           {IconButtonExtras, &sextras}};
    for (const auto& [button, hint] : hints)
        captions_.Bind(button, *hint, &QWidget::setToolTip);
    headerLine_ = new TLine(Header, 0x8F8F8F);

    StatusField = new TPanel(Header, kSilver);
    StatusField->SetFrame(0x5A5A5A);
    // A field of its own size: the hub sets a longer status text smaller to fit it, and
    // start-up settles the text two pixels lower.
    StatusField->setFixedSize(100, 22);
    StatusLabel = new QLabel(ulangstrings::sstatusdisconnected, StatusField);
    // The label sits one pixel inside the field on every side, leaving room for its frame: 1 + 98
    // + 1 = 100 wide and 1 + 20 + 1 = 22 high.
    StatusLabel->setGeometry(1, 1, 98, 20);
    StatusLabel->setAlignment(Qt::AlignCenter);
    StatusLabel->setTextFormat(Qt::PlainText);
    QPalette lp = StatusLabel->palette();
    lp.setColor(QPalette::WindowText, QColorOf(0x626262));
    StatusLabel->setPalette(lp);

    // Over the header, left of the status field; not in the row, so that it moves nothing.
    NoteLabel = new QLabel(Header);
    NoteLabel->setTextFormat(Qt::PlainText);
    NoteLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NoteLabel->hide();
    // The timer is single-shot and each ShowNote restarts it, so the note stays up until kNoteMs
    // after the last call.
    noteTimer_.setSingleShot(true);
    connect(&noteTimer_, &QTimer::timeout, NoteLabel, &QWidget::hide);

    // This is a 4 by 4 white dot outside any layout, placed at x = width - 36. The Extras button
    // takes the last 29 pixels and the 11-pixel gap before it starts at width - 40, so the dot
    // lies in that gap.
    Alive = new TPanel(Header, 0xFFFFFF);
    Alive->resize(4, 4);
    Alive->hide();

    Ribbons = new TRibbonStack(Header);

    // File buttons with a line after each, the page tabs (placed at start-up), the
    // connection status, room for the Alive dot, the Extras button.
    topRow_ = new QHBoxLayout;
    topRow_->setContentsMargins(0, 0, 0, 0);
    topRow_->setSpacing(0);
    // Each file button is followed by a line, so the row alternates button and line; CreateTabBar
    // counts on this when it counts from the Save button.
    for (TIconButton* b : {IconButtonNeu, IconButtonOeffnen, IconButtonSaveAs, IconButtonSave}) {
        topRow_->addWidget(b, 0, Qt::AlignTop);
        auto* line = new TLine(Header, 0xACACAC);
        line->setFixedSize(1, 29);
        topRow_->addWidget(line, 0, Qt::AlignTop);
    }
    // The stretch keeps the status field and the Extras button at the right until CreateTabBar
    // puts the tab bar in its place.
    topRow_->addStretch(1);
    topRow_->addWidget(StatusField, 0, Qt::AlignVCenter);
    topRow_->addSpacing(11);
    topRow_->addWidget(IconButtonExtras, 0, Qt::AlignTop);
    auto* header = new QVBoxLayout(Header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    header->addLayout(topRow_);
    header->addWidget(Ribbons);

    // Files is empty until start-up provides it; until then these buttons and the shortcuts below
    // do nothing.
    connect(IconButtonNeu, &TIconButton::clicked, this, [this] {
        if (Files) Files->New();
    });
    connect(IconButtonOeffnen, &TIconButton::clicked, this, [this] {
        if (Files) Files->Open();
    });
    connect(IconButtonSaveAs, &TIconButton::clicked, this, [this] {
        if (Files) Files->SaveAs();
    });
    connect(IconButtonSave, &TIconButton::clicked, this, [this] {
        if (Files) Files->Save();
    });
    connect(IconButtonExtras, &TIconButton::clicked, this, &TMainForm::IconButtonExtrasClick);

    // Wherever the focus is in the window, not only on the sheet.
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, [this] {
        if (Files) Files->Save();
    });
    auto* open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this, [this] {
        if (Files) Files->Open();
    });
}

void TMainForm::BuildViews() {
    WorkArea = new QWidget(this);
    // The filter lets eventFilter fit the page views and side panels again whenever the work area
    // is resized or moved.
    WorkArea->setMinimumHeight(kMinViewHeight);
    WorkArea->installEventFilter(this);
    // The header above the work area; the smallest window is what both need.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MessageLine = new TMessageLine(this);
    column->addWidget(Header);
    column->addWidget(MessageLine);
    column->addWidget(WorkArea, 1);
    // Both side panels are outside the column layout and start hidden; ArrangeWorkArea lays them
    // over the work area.
    PanelProperties = new TPanel(this, 0xF0F0F0);
    PanelProperties->hide();
    PanelChannelArea = new TPanel(this, 0xF0F0F0);
    PanelChannelArea->hide();
    ChannelScroll = new QScrollArea(PanelChannelArea);
    ChannelScroll->setFrameShape(QFrame::NoFrame);
    ChannelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = ChannelScroll->palette();
    pal.setColor(QPalette::Window, QColorOf(0xF0F0F0));
    ChannelScroll->setPalette(pal);
    ChannelTable = new TChannelTable(PanelChannelArea, ChannelScroll);
    ChannelTable->setParent(this);
}

void TMainForm::BuildPages() {
    RunPage = new TRunPage(*this);
    EditPage = new TEditPage(*this);
    ConsolePage = new TConsolePage(*this);
    TermPage = new TTermPage(*this);
    InterfacePage = new TInterfacePage(*this);
    // This order is the index order used everywhere: the ribbons are added in it, PageChanged
    // picks page and ribbon by the same index, and the tab captions follow it.
    pages_ = {RunPage, EditPage, ConsolePage, TermPage, InterfacePage};
    for (TPage* page : pages_) {
        page->setParent(this);
        Ribbons->addWidget(new TRibbonScroller(page->Ribbon()));
    }
}

void TMainForm::BuildStrips() {
    using namespace ulangstrings;
    FullWindowMenu = new TPanel(this, kSilver);
    FullWindowMenu->hide();
    ButtonFWConnect = MakeIconButton(FullWindowMenu, "verbinden_klein");
    ButtonFWDisconnect = MakeIconButton(FullWindowMenu, "trennen_klein");
    ButtonStopFullWindow = MakeIconButton(FullWindowMenu, "vollfenster_ende");
    IconRow(FullWindowMenu, {ButtonFWConnect, ButtonFWDisconnect, ButtonStopFullWindow});
    // The strips are in no layout of the window, so they take their row's size hint here, and
    // Arrange only moves them to the top right corner.
    FullWindowMenu->resize(FullWindowMenu->sizeHint());

    FullScreenMenu = new TPanel(this, kSilver);
    FullScreenMenu->hide();
    ButtonFSConnect = MakeIconButton(FullScreenMenu, "verbinden_klein");
    ButtonFSDisconnect = MakeIconButton(FullScreenMenu, "trennen_klein");
    ButtonStopFullScreen = MakeIconButton(FullScreenMenu, "vollbild_ende");
    ButtonFSClose = MakeIconButton(FullScreenMenu, "schliessen");
    IconRow(FullScreenMenu,
            {ButtonFSConnect, ButtonFSDisconnect, ButtonStopFullScreen, ButtonFSClose});
    FullScreenMenu->resize(FullScreenMenu->sizeHint());
    for (TIconButton* b : {ButtonFWConnect, ButtonFSConnect})
        captions_.Bind(b, sbuttonconnect, &QWidget::setToolTip);
    for (TIconButton* b : {ButtonFWDisconnect, ButtonFSDisconnect})
        captions_.Bind(b, sbuttondisconnect, &QWidget::setToolTip);

    connect(ButtonFWConnect, &TIconButton::clicked, this, &TMainForm::ButtonFWConnectClick);
    connect(ButtonFSConnect, &TIconButton::clicked, this, &TMainForm::ButtonFWConnectClick);
    // Disconnecting goes straight to the hub, while connecting passes through
    // ButtonFWConnectClick, which first switches to the run page.
    connect(ButtonFWDisconnect, &TIconButton::clicked, Hub, &THubGui::Disconnect);
    connect(ButtonFSDisconnect, &TIconButton::clicked, Hub, &THubGui::Disconnect);
    connect(ButtonStopFullWindow, &TIconButton::clicked, this, [] { TViewMode::StopFullWindow(); });
    connect(ButtonStopFullScreen, &TIconButton::clicked, this, [] { TViewMode::StopFullScreen(); });
    connect(ButtonFSClose, &TIconButton::clicked, this, &TMainForm::ButtonFSCloseClick);

    // Escape leaves full window and full screen; only then, so that it means nothing new
    // elsewhere.
    EscapeViewMode = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    EscapeViewMode->setEnabled(false);
    connect(EscapeViewMode, &QShortcut::activated, this, [] {
        // In full screen mode Escape leaves full screen; in any other mode it stops full window.
        if (TViewMode::Mode() == vmFullScreen)
            TViewMode::StopFullScreen();
        else
            TViewMode::StopFullWindow();
    });
}

void TMainForm::BuildExtras() {
    using namespace umain;
    Popup_Extras = new QMenu(this);
    MenuSprache = Popup_Extras->addMenu(QString());
    captions_.Bind(MenuSprache, slanguage, &QMenu::setTitle);
    // Each entry gets its flag icon and an empty text, and the binding fills in the text. The code
    // comes from a string literal, so the click handler may keep the pointer.
    auto lang = [this](const char* flag, const TText& caption, const char* code) {
        QAction* a = MenuSprache->addAction(
            QIcon(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(flag))), QString(), this,
            [code] {
                TLanguage::SetLanguage(QString::fromLatin1(code));
                // Chosen here, it is the language of the next start too.
                TUserSettings::SetLanguage(QString::fromLatin1(code));
            });
        return captions_.Bind(a, caption, &QAction::setText);
    };
    MenuItem_de = lang("flag_de", sgerman, "de");
    MenuItem_en = lang("flag_en", senglish, "en");
    MenuItem_zh = lang("flag_zh", schinese, "zh");
    MenuItem_About = Popup_Extras->addAction(QString(), this, &TMainForm::MenuItem_AboutClick);
    captions_.Bind(MenuItem_About, sabout, &QAction::setText);
}

// ---------------------------------------------------------------- start-up pieces

void TMainForm::CreateRunSheet() {
    // The sheet fills the work area; as a direct child of it, ArrangeWorkArea keeps it fitted on
    // every later resize.
    RunSheet = new TRunSheet(WorkArea);
    RunSheet->setGeometry(WorkArea->rect());
    RunSheet->show();
    RunSheet->SetEditHost(this);
    // The sheet's own save and open keys take the same path as the header buttons.
    connect(RunSheet, &TRunSheet::SaveKey, this, [this] {
        if (Files) Files->Save();
    });
    connect(RunSheet, &TRunSheet::OpenKey, this, [this] {
        if (Files) Files->Open();
    });
}

void TMainForm::CreatePropertyEditor() {
    TPropertyEditor::InitPropertyEditor(new TPropertyForm(PanelProperties));
}

void TMainForm::CreateTabBar() {
    using namespace ulangstrings;
    // There are five tabs, one per entry of pages_, and the captions and widths are given in that
    // order.
    TabBar = new TTabBar(Header, 5);
    TabBar->SetCaptions({stabrun, stabedit, stabconsole, stabterminal, stabinterface});
    TabBar->SetWidths({100, 100, 100, 100, 100});
    // In the place kept for it between the file buttons and the status.
    const int slot = topRow_->indexOf(IconButtonSave) + 2;
    // takeAt hands the removed layout item over to the caller, so it is deleted here.
    delete topRow_->takeAt(slot);
    topRow_->insertWidget(slot, TabBar, 1);
    connect(TabBar, &TTabBar::Changed, this, &TMainForm::PageChanged);
    TabBar->show();
    Arrange();
}

void TMainForm::UpdateCaptions() {
    using namespace ulangstrings;
    if (TabBar) TabBar->SetCaptions({stabrun, stabedit, stabconsole, stabterminal, stabinterface});
    captions_.Apply();
    for (TPage* page : pages_)
        page->UpdateCaptions();
    update();
}

// ---------------------------------------------------------------- pages

void TMainForm::PageChanged(int index) {
    if (index < 0 || index >= int(pages_.size())) return;
    // Another page chosen: the start panel has been answered.
    if (current_ && StartPanel) StartPanel->hide();
    if (current_) current_->Leave();
    current_ = pages_[std::size_t(index)];
    Ribbons->setCurrentIndex(index);
    current_->Enter();
}

void TMainForm::SelectPage(int index) {
    if (TabBar) TabBar->Select(index);
}

// Every page view other than view is hidden; with a null view all of them are hidden.
void TMainForm::ShowView(QWidget* view) {
    for (TPage* page : pages_)
        if (QWidget* w = page->View(); w && w != view) w->hide();
    if (view) view->show();
}

void TMainForm::HidePropertyPanel() {
    // Once the property editor has its form, hiding goes through the editor; before that only the
    // bare panel is hidden.
    if (TPropertyEditor::Form())
        TPropertyEditor::HideProperties();
    else
        PanelProperties->hide();
}

void TMainForm::HideChannelTable() {
    ChannelTable->HideTable();
}

void TMainForm::ShowChannelTable() {
    ChannelTable->ShowTable();
}

void TMainForm::ShowProperties(TQDElement* e) {
    TQDElement::ShowPropertyPage(e);
}

void TMainForm::CopyElements(const std::vector<TQDElement*>& elements) {
    TCopyPaste::Copy(elements);
}

void TMainForm::PasteElement() {
    // PasteAction counts the elements it refused. A notice is shown only when there were some and
    // the file handling offers a notice function.
    int refused = 0;
    TCopyPaste::PasteAction(&refused);
    TFileHandling* files = FileHandling();
    if (refused > 0 && files && files->ShowNotice) files->ShowNotice(RefusedText(refused));
}

// ---------------------------------------------------------------- layout

void TMainForm::PlaceAliveOnMenue() {
    // The dot goes back into the header at the spot Arrange also uses. It is shown only while the
    // terminal is connected and is raised above the header's other widgets.
    Alive->setParent(Header);
    Alive->move(Header->width() - 36, 6);
    if (Terminal->Connected()) Alive->show();
    Alive->raise();
}

void TMainForm::Arrange() {
    // Hiding or showing the header changes the work area at once, not at the next turn
    // of the event loop.
    layout()->activate();
    const int w = width();
    headerLine_->setGeometry(0, topRow_->geometry().bottom(), w, 1);
    headerLine_->lower();
    if (Alive->parentWidget() == Header) Alive->move(w - 36, 6);
    StatusField->raise();
    const QRect status = StatusField->geometry();
    NoteLabel->adjustSize();
    // The note ends 8 pixels left of the status field, at the field's height. With the field at x
    // = 400 and a note 120 wide, the note covers 272 to 391.
    NoteLabel->setGeometry(status.left() - NoteLabel->width() - 8, status.top(), NoteLabel->width(),
                           status.height());
    NoteLabel->raise();
    ArrangeWorkArea();
    // The strips sit in the top right corner over the header and are raised so that nothing in the
    // header covers them.
    FullWindowMenu->move(w - FullWindowMenu->width(), 0);
    FullScreenMenu->move(w - FullScreenMenu->width(), 0);
    FullWindowMenu->raise();
    FullScreenMenu->raise();
}

void TMainForm::ArrangeWorkArea() {
    // The page views fill the work area; the side panels lie over it at the left or
    // right edge.
    for (QWidget* view : WorkArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        view->setGeometry(WorkArea->rect());
    // QRect::right is the last pixel inside, so right + 1 is the outer edge. For an area starting
    // at x 0 and 1000 wide, a panel starts at 1000 - kPanelWidth.
    const QRect area = WorkArea->geometry();
    const QRect right(area.right() + 1 - kPanelWidth, area.top(), kPanelWidth, area.height());
    PanelChannelArea->setGeometry(right);
    ChannelScroll->setGeometry(PanelChannelArea->rect());
    // The property panel keeps the left edge only when it already stands there at full panel
    // width; in every other case it joins the right edge with the channel table.
    if (PanelProperties->x() == 0 && PanelProperties->width() == kPanelWidth)
        PanelProperties->setGeometry(0, area.top(), kPanelWidth, area.height());
    else
        PanelProperties->setGeometry(right);
}

// boundedTo only shrinks. On an available area of 1920 by 1040, the window becomes at most 1728 by
// 936, and a smaller window keeps its size.
void TMainForm::FitToScreen() {
    // A tenth of the screen is left for the window frame, which is not known before the
    // window is shown; the window never goes below its smallest size.
    if (QScreen* s = screen()) resize(size().boundedTo(s->availableGeometry().size() * 9 / 10));
}

void TMainForm::resizeEvent(QResizeEvent*) {
    Arrange();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == WorkArea && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        ArrangeWorkArea();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- handlers

void TMainForm::ButtonFWConnectClick() {
    // Connecting from a strip also brings the run page forward, unless it is already the active
    // tab.
    if (TabBar && TabBar->ActiveIndex() != piRun) TabBar->Select(piRun);
    Hub->Connect();
}

void TMainForm::ShowNote(const QString& text) {
    NoteLabel->setText(text);
    NoteLabel->show();
    // Arrange is needed because the note label sizes itself to the new text and is placed from its
    // width.
    Arrange();
    noteTimer_.start(kNoteMs);
}

void TMainForm::IconButtonExtrasClick() {
    Popup_Extras->popup(TEditPage::PopupPoint(IconButtonExtras));
}

void TMainForm::MenuItem_AboutClick() {
    if (About) About->exec();
}

void TMainForm::ButtonFSCloseClick() {
    close();
}

void TMainForm::closeEvent(QCloseEvent* e) {
    // A changed project is offered for saving; cancelling keeps the window open.
    if (!CloseWithoutAsking && Files && !Files->ConfirmDiscard()) {
        e->ignore();
        return;
    }
    // The interfaces are disconnected before the window goes.
    Terminal->Disconnect();
    e->accept();
}
