#include "app/uMain.h"

#include "app/IconButton.h"
#include "app/uAbout.h"
#include "app/uConsoleSheet.h"
#include "app/uEditPage.h"
#include "app/uFileHandling.h"
#include "app/uHubGui.h"
#include "app/uInterfacePage.h"
#include "app/uLangUpdate.h"
#include "app/uProjectFiles.h"
#include "app/uRunPage.h"
#include "app/uSettings.h"
#include "app/uTabBar.h"
#include "app/uTermSheet.h"
#include "app/uViewMode.h"
#include "app/ulangstrings.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDControls.h"
#include "ui/uColor.h"
#include "ui/uPropertyEditor.h"
#include "ui/uPropertyForm.h"
#include "workspace/uChannelTable.h"
#include "workspace/uCopyPaste.h"

#include <QApplication>
#include <QCloseEvent>

namespace umain {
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
constexpr std::uint32_t kSilver = 0xC0C0C0;

TIconButton* MakeIconButton(QWidget* parent, const char* picture, int x) {
    auto* b = new TIconButton(parent);
    b->setGeometry(x, 0, 29, 29);
    b->SetPicture(PictureOf(picture));
    b->SetAlpha(QColor(0xC0, 0xC0, 0xC0));
    return b;
}
} // namespace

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
    Menue = new TPanel(this, kSilver);
    Menue->setGeometry(0, 0, kClientWidth, kHeaderHeight);

    IconButtonNeu = MakeIconButton(Menue, "neu", 0);
    IconButtonOeffnen = MakeIconButton(Menue, "oeffnen", 30);
    IconButtonSaveAs = MakeIconButton(Menue, "speichernunter", 60);
    IconButtonSave = MakeIconButton(Menue, "speichern", 90);
    IconButtonExtras = MakeIconButton(Menue, "extras", 0);
    const std::pair<TIconButton*, const TText*> hints[] = {{IconButtonNeu, &snew},
                                                           {IconButtonOeffnen, &sopen},
                                                           {IconButtonSaveAs, &ssaveas},
                                                           {IconButtonSave, &ssave},
                                                           {IconButtonExtras, &sextras}};
    for (const auto& [button, hint] : hints)
        captions_.Bind(button, *hint, &QWidget::setToolTip);
    for (int x : {29, 59, 89, 119})
        (new TLine(Menue, 0xACACAC))->setGeometry(x, 0, 1, 29);
    headerLine_ = new TLine(Menue, 0x8F8F8F);

    ConnectStatus3 = new TPanel(Menue, kSilver);
    ConnectStatus3->SetFrame(0x5A5A5A);
    StatusLabel = new QLabel(ulangstrings::sterdiscon, ConnectStatus3);
    StatusLabel->setGeometry(1, 1, 98, 20);
    StatusLabel->setAlignment(Qt::AlignCenter);
    StatusLabel->setTextFormat(Qt::PlainText);
    QPalette lp = StatusLabel->palette();
    lp.setColor(QPalette::WindowText, QColorOf(0x626262));
    StatusLabel->setPalette(lp);

    Alive = new TPanel(Menue, 0xFFFFFF);
    Alive->resize(4, 4);
    Alive->hide();

    MenueBar = new QStackedWidget(Menue);
    MenueBar->setGeometry(0, 30, kClientWidth, 90);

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
}

void TMainForm::BuildViews() {
    Panel1 = new QWidget(this);
    PanelProperties = new TPanel(this, 0xF0F0F0);
    PanelProperties->hide();
    PanelChannelArea = new TPanel(this, 0xF0F0F0);
    PanelChannelArea->hide();
    ScrollBox1 = new QScrollArea(PanelChannelArea);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = ScrollBox1->palette();
    pal.setColor(QPalette::Window, QColorOf(0xF0F0F0));
    ScrollBox1->setPalette(pal);
    ChannelTable = new TChannelTable(PanelChannelArea, ScrollBox1);
    ChannelTable->setParent(this);
}

void TMainForm::BuildPages() {
    RunPage = new TRunPage(*this);
    EditPage = new TEditPage(*this);
    ConsolePage = new TConsolePage(*this);
    TermPage = new TTermPage(*this);
    InterfacePage = new TInterfacePage(*this);
    pages_ = {RunPage, EditPage, ConsolePage, TermPage, InterfacePage};
    for (TPage* page : pages_) {
        page->setParent(this);
        MenueBar->addWidget(page->Ribbon());
    }
}

void TMainForm::BuildStrips() {
    using namespace ulangstrings;
    FullWindowMenu = new TPanel(this, kSilver);
    FullWindowMenu->resize(90, 29);
    FullWindowMenu->hide();
    ButtonFWConnect = MakeIconButton(FullWindowMenu, "verbinden_klein", 0);
    ButtonFWDisconnect = MakeIconButton(FullWindowMenu, "trennen_klein", 30);
    ButtonStopFullWindow = MakeIconButton(FullWindowMenu, "vollfenster_ende", 60);

    FullScreenMenu = new TPanel(this, kSilver);
    FullScreenMenu->resize(119, 29);
    FullScreenMenu->hide();
    ButtonFSConnect = MakeIconButton(FullScreenMenu, "verbinden_klein", 0);
    ButtonFSDisconnect = MakeIconButton(FullScreenMenu, "trennen_klein", 30);
    ButtonStopFullScreen = MakeIconButton(FullScreenMenu, "vollbild_ende", 60);
    ButtonFSClose = MakeIconButton(FullScreenMenu, "schliessen", 90);
    for (TIconButton* b : {ButtonFWConnect, ButtonFSConnect})
        captions_.Bind(b, sbuttonconnect, &QWidget::setToolTip);
    for (TIconButton* b : {ButtonFWDisconnect, ButtonFSDisconnect})
        captions_.Bind(b, sbuttondisconnect, &QWidget::setToolTip);

    connect(ButtonFWConnect, &TIconButton::clicked, this, &TMainForm::ButtonFWConnectClick);
    connect(ButtonFSConnect, &TIconButton::clicked, this, &TMainForm::ButtonFWConnectClick);
    connect(ButtonFWDisconnect, &TIconButton::clicked, Hub, &THubGui::Disconnect);
    connect(ButtonFSDisconnect, &TIconButton::clicked, Hub, &THubGui::Disconnect);
    connect(ButtonStopFullWindow, &TIconButton::clicked, this, [] { TViewMode::StopFullWindow(); });
    connect(ButtonStopFullScreen, &TIconButton::clicked, this, [] { TViewMode::StopFullScreen(); });
    connect(ButtonFSClose, &TIconButton::clicked, this, &TMainForm::ButtonFSCloseClick);
}

void TMainForm::BuildExtras() {
    using namespace umain;
    Popup_Extras = new QMenu(this);
    MenuSprache = Popup_Extras->addMenu(QString());
    captions_.Bind(MenuSprache, slanguage, &QMenu::setTitle);
    auto lang = [this](const char* flag, const TText& caption, const char* code) {
        QAction* a = MenuSprache->addAction(
            QIcon(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(flag))), QString(), this,
            [code] { TLanguage::SetLanguage(QString::fromLatin1(code)); });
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
    RunSheet = new TRunSheet(Panel1);
    RunSheet->setGeometry(Panel1->rect());
    RunSheet->show();
    RunSheet->SetEditHost(this);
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
    TabBar = new TTabBar(Menue, 5);
    TabBar->SetCaptions({stabrun, stabedit, stabconsole, stabterminal, stabinterface});
    TabBar->SetWidths({100, 100, 100, 100, 100});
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
    if (current_) current_->Leave();
    current_ = pages_[std::size_t(index)];
    MenueBar->setCurrentIndex(index);
    current_->Enter();
}

void TMainForm::SelectPage(int index) {
    if (TabBar) TabBar->Select(index);
}

void TMainForm::ShowView(QWidget* view) {
    for (TPage* page : pages_)
        if (QWidget* w = page->View(); w && w != view) w->hide();
    if (view) view->show();
}

void TMainForm::HidePropertyPanel() {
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
    TCopyPaste::PasteAction();
}

// ---------------------------------------------------------------- layout

void TMainForm::PlaceAliveOnMenue() {
    Alive->setParent(Menue);
    Alive->move(Menue->width() - 36, 6);
    if (Terminal->Connected()) Alive->show();
    Alive->raise();
}

void TMainForm::Arrange() {
    const int w = width(), h = height();
    const bool menueShown = !Menue->isHidden();
    Menue->setGeometry(0, 0, w, kHeaderHeight);
    MenueBar->setGeometry(0, 30, w, 90);
    if (TabBar) TabBar->setGeometry(120, 0, std::max(0, w - 255), 30);
    headerLine_->setGeometry(0, 29, w, 1);
    headerLine_->lower();
    ConnectStatus3->setGeometry(w - 140, 4, 100, 22);
    IconButtonExtras->move(w - 29, 0);
    if (Alive->parentWidget() == Menue) Alive->move(w - 36, 6);
    ConnectStatus3->raise();

    const int top = menueShown ? kHeaderHeight : 0;
    Panel1->setGeometry(0, top, w, std::max(0, h - top));
    for (QWidget* view : Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        view->setGeometry(Panel1->rect());
    PanelChannelArea->setGeometry(w - kPanelWidth, top, kPanelWidth, std::max(0, h - top));
    ScrollBox1->setGeometry(PanelChannelArea->rect());
    if (PanelProperties->x() == 0 && PanelProperties->width() == kPanelWidth)
        PanelProperties->setGeometry(0, top, kPanelWidth, std::max(0, h - top));
    else
        PanelProperties->setGeometry(w - kPanelWidth, top, kPanelWidth, std::max(0, h - top));
    FullWindowMenu->move(w - FullWindowMenu->width(), 0);
    FullScreenMenu->move(w - FullScreenMenu->width(), 0);
    FullWindowMenu->raise();
    FullScreenMenu->raise();
}

void TMainForm::resizeEvent(QResizeEvent*) {
    Arrange();
}

// ---------------------------------------------------------------- handlers

void TMainForm::ButtonFWConnectClick() {
    if (TabBar && TabBar->ActiveIndex() != piRun) TabBar->Select(piRun);
    Hub->Connect();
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
