#include "app/uMain.h"

#include "app/IconButton.h"
#include "app/uAbout.h"
#include "app/uHubGui.h"
#include "app/uProjectFiles.h"
#include "app/uRibbonButton.h"
#include "app/uTabBar.h"
#include "app/uViewMode.h"
#include "app/ulangstrings.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDControls.h"
#include "ui/uColor.h"
#include "instruments/uQDInOut.h"
#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDRemoteLabel.h"
#include "instruments/uSendAnim.h"
#include "app/uFileHandling.h"
#include "workspace/uEditMode.h"
#include "workspace/uPropertyEditor.h"
#include "workspace/uPropertyForm.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// ---------------------------------------------------------------- panel

TPanel::TPanel(QWidget* parent, std::uint32_t fill) : QWidget(parent), fill_(fill) {}

void TPanel::SetFill(std::uint32_t c) {
    if (c == fill_) return;
    fill_ = c;
    update();
}

void TPanel::SetFrame(std::uint32_t c) {
    frame_ = c;
    framed_ = true;
    update();
}

void TPanel::SetNoFrame() {
    framed_ = false;
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColorOf(fill_));
    if (framed_) {
        p.setPen(QColorOf(frame_));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TPanel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void TPanel::enterEvent(QEnterEvent* e) {
    emit entered();
    QWidget::enterEvent(e);
}

void TPanel::leaveEvent(QEvent* e) {
    emit left();
    QWidget::leaveEvent(e);
}

// ---------------------------------------------------------------- window

namespace {
constexpr std::uint32_t kSilver = 0xC0C0C0;
constexpr std::uint32_t kRibbonColor = 0xE4E4E4;
constexpr std::uint32_t kSwatchFrame = 0xB4B4B4;
constexpr std::uint32_t kSwatchHoverFrame = 0xD0A886;
constexpr std::uint32_t kLampOff = 0xB4B4B4;

QImage Picture(const char* name) {
    return QImage(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name)));
}

TIconButton* MakeIconButton(QWidget* parent, const char* picture, const QString& hint, int x) {
    auto* b = new TIconButton(parent);
    b->setGeometry(x, 0, 29, 29);
    b->SetPicture(Picture(picture));
    b->SetAlpha(QColor(0xC0, 0xC0, 0xC0));
    b->setToolTip(hint);
    return b;
}

// A one-pixel line of the header.
class TLine : public QWidget {
public:
    TLine(QWidget* parent, std::uint32_t color) : QWidget(parent), color_(color) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColorOf(color_));
    }

private:
    std::uint32_t color_;
};

// A page view that a later module fills.
QWidget* MakeView(QWidget* parent, std::uint32_t color) {
    auto* view = new TPanel(parent, color);
    view->hide();
    return view;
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
    BuildRibbon();
    BuildViews();
    BuildStrips();
    BuildPopups();
    Arrange();
}

TMainForm::~TMainForm() {
    if (TFileHandling* files = FileHandling(); files && &files->Form() == this) delete files;
    // The hub must not report to a window that is going away.
    delete Hub;
    Hub = nullptr;
    // Sheets and instruments before the rest of the window.
    delete RunSheet;
    RunSheet = nullptr;
}

void TMainForm::BuildHeader() {
    Menue = new TPanel(this, kSilver);
    Menue->setGeometry(0, 0, kClientWidth, kHeaderHeight);

    IconButtonNeu = MakeIconButton(Menue, "neu", QStringLiteral("Neu"), 0);
    IconButtonOeffnen = MakeIconButton(Menue, "oeffnen", QStringLiteral("Öffnen"), 30);
    IconButtonSaveAs =
        MakeIconButton(Menue, "speichernunter", QStringLiteral("Speichern unter..."), 60);
    IconButtonSave = MakeIconButton(Menue, "speichern", QStringLiteral("Speichern"), 90);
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

    IconButtonExtras = MakeIconButton(Menue, "extras", QStringLiteral("Extras"), 0);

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

void TMainForm::Group(QWidget* page, const QString& caption, int x, int width) {
    auto* label = new QLabel(caption, page);
    QFont f = label->font();
    f.setPixelSize(12);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColorOf(0x686868));
    label->setPalette(pal);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(x, 1, width, 16);
    (new TLine(page, kSilver))->setGeometry(x + width, 8, 1, 73);
}

TRibbonButton* TMainForm::Small(QWidget* page, const QString& caption, const char* picture, int x,
                                int y, int w) {
    auto* b = new TRibbonButton(page);
    b->setGeometry(x, y, w, 30);
    b->SetCaption(caption);
    if (picture) b->SetPicture(Picture(picture));
    b->SetPicLeft(4);
    b->SetPicTop(3);
    b->SetTextLeft(caption.isEmpty() ? 0 : 34);
    return b;
}

TRibbonButton* TMainForm::Large(QWidget* page, const QString& caption, const char* picture, int x,
                                int w) {
    auto* b = new TRibbonButton(page);
    b->setGeometry(x, 18, w, 64);
    b->SetCaption(caption);
    b->SetPicture(Picture(picture));
    b->SetAlignHorz(false);
    b->SetPicTop(7);
    b->SetTextTop(43);
    return b;
}

QPlainTextEdit* TMainForm::HelpMemo(QWidget* page, int x) {
    auto* memo = new QPlainTextEdit(page);
    memo->setReadOnly(true);
    memo->setEnabled(false);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setGeometry(x, 16, 400, 68);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette pal = memo->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, QColorOf(kRibbonColor));
        pal.setColor(group, QPalette::Text, QColorOf(0x505050));
    }
    memo->setPalette(pal);
    memos_.push_back(memo);
    return memo;
}

void TMainForm::BuildRibbon() {
    MenueBar = new QStackedWidget(Menue);
    MenueBar->setGeometry(0, 30, kClientWidth, 90);
    PageRun = new TPanel(nullptr, kRibbonColor);
    PageEdit = new TPanel(nullptr, kRibbonColor);
    PageConsole = new TPanel(nullptr, kRibbonColor);
    PageTerm = new TPanel(nullptr, kRibbonColor);
    PageInterface = new TPanel(nullptr, kRibbonColor);
    for (QWidget* page : {PageRun, PageEdit, PageConsole, PageTerm, PageInterface})
        MenueBar->addWidget(page);
    BuildRunPage();
    BuildEditPage();
    BuildConsolePage();
    BuildTermPage();
    BuildInterfacePage();
}

void TMainForm::BuildRunPage() {
    using namespace ulangstrings;
    QWidget* p = PageRun;
    Group(p, QStringLiteral("Schnittstelle"), 0, 137);
    ButtonConnect = Small(p, sbuttonconnect, "verbinden", 8, 18, 121);
    ButtonDisconnect = Small(p, sbuttondisconnect, "trennen", 8, 52, 121);

    Group(p, QStringLiteral("Instrumente"), 137, 152);
    ButtonValReset = Small(p, sbuttonvalreset, "werteloeschen", 144, 18, 137);

    Group(p, QStringLiteral("Manuelle Befehle"), 289, 219);
    auto* recvLabel = new QLabel(QStringLiteral("Eingang"), p);
    recvLabel->setGeometry(298, 19, 68, 26);
    EditSimulateRecv = new QLineEdit(QStringLiteral("#1F10;"), p);
    EditSimulateRecv->setGeometry(368, 19, 99, 26);
    EditSimulateRecv->setMaxLength(255);
    BitBtnRecvSimu = Small(p, QString(), nullptr, 469, 18, 30);
    PanelRecvSimu = new TPanel(p, kRibbonColor);
    PanelRecvSimu->setGeometry(370, 14, 125, 4);

    auto* sendLabel = new QLabel(QStringLiteral("Ausgang"), p);
    sendLabel->setGeometry(298, 53, 68, 26);
    EditSimulateSend = new QLineEdit(QStringLiteral("#25STest;"), p);
    EditSimulateSend->setGeometry(368, 53, 99, 26);
    EditSimulateSend->setMaxLength(255);
    BitBtnSendSimu = Small(p, QString(), nullptr, 469, 52, 30);
    PanelSendSimu = new TPanel(p, kRibbonColor);
    PanelSendSimu->setGeometry(370, 48, 125, 4);

    Group(p, QStringLiteral("Anzeige"), 508, 154);
    auto* box = new TPanel(p, kRibbonColor);
    box->SetFrame(0xB4B4B4);
    box->setGeometry(516, 24, 138, 50);
    CheckBoxCompileState = new QCheckBox(QStringLiteral("Kompilierstatus"), box);
    CheckBoxCompileState->setGeometry(8, 12, 126, 26);
    CheckBoxCompileState->setChecked(true);

    Group(p, QStringLiteral("Ansicht"), 662, 139);
    ButtonFullWindow = Small(p, sbuttonfullwindow, "vollfenster", 672, 18, 121);
    ButtonFullScreen = Small(p, sbuttonfullscreen, "vollbild", 672, 52, 121);

    connect(ButtonConnect, &TRibbonButton::clicked, this, &TMainForm::ButtonConnectClick);
    connect(ButtonDisconnect, &TRibbonButton::clicked, this, &TMainForm::ButtonDisconnectClick);
    connect(ButtonValReset, &TRibbonButton::clicked, this, &TMainForm::ButtonValResetClick);
    connect(BitBtnRecvSimu, &TRibbonButton::clicked, this, &TMainForm::SimulateRecv);
    connect(BitBtnSendSimu, &TRibbonButton::clicked, this, &TMainForm::SimulateSend);
    connect(CheckBoxCompileState, &QCheckBox::toggled, this,
            &TMainForm::CheckBoxCompileStateChange);
    connect(ButtonFullWindow, &TRibbonButton::clicked, this, [] { TViewMode::FullWindow(); });
    connect(ButtonFullScreen, &TRibbonButton::clicked, this, [] { TViewMode::FullScreen(); });
    EditSimulateRecv->installEventFilter(this);
    EditSimulateSend->installEventFilter(this);
}

void TMainForm::BuildEditPage() {
    using namespace ulangstrings;
    QWidget* p = PageEdit;
    Group(p, QStringLiteral("Bearbeiten"), 0, 97);
    ButtonDelete = Large(p, sbuttondelete, "entfernen", 8, 81);

    Group(p, QStringLiteral("Instrumente Hinzufügen"), 97, 488);
    ButtonInstAD = Small(p, sbuttoninstad, "inst_ad", 104, 18, 153);
    ButtonInstChart = Small(p, sbuttoninstchart, "inst_chart", 104, 52, 153);
    ButtonInstText = Small(p, sbuttoninsttext, "inst_text", 264, 18, 153);
    ButtonInstSwitches = Small(p, sbuttoninstswitches, "inst_switch", 264, 52, 153);
    ButtonInstOpt = Small(p, sbuttoninstopt, "inst_opt", 424, 18, 153);
    ButtonInstExt = Small(p, sbuttoninstext, "inst_ext", 424, 52, 153);

    Group(p, QStringLiteral("Hilfsmittel"), 585, 152);
    ButtonKanalliste = Small(p, sbuttonkanalliste, "kanalliste", 592, 18, 137);
    ButtonHintergrund = Small(p, sbuttonhintergrund, "hintergrund", 592, 52, 137);
}

TPanel* TMainForm::Lamp(QWidget* page, int x, int y) {
    auto* lamp = new TPanel(page, kLampOff);
    lamp->SetFrame(0x808080);
    lamp->setGeometry(x, y, 12, 12);
    return lamp;
}

void TMainForm::ActionGroups(QWidget* page, const QString& activeCaption, QCheckBox*& active,
                             TPanel*& lamp, TRibbonButton*& clear, TRibbonButton*& connectButton,
                             TRibbonButton*& disconnectButton) {
    using namespace ulangstrings;
    Group(page, QStringLiteral("Aktion"), 0, 160);
    active = new QCheckBox(activeCaption, page);
    active->setGeometry(10, 20, 126, 26);
    lamp = Lamp(page, 140, 27);
    clear = Small(page, sbuttonclear, "anzeigeloeschen", 8, 52, 145);

    Group(page, QStringLiteral("Schnittstelle"), 160, 137);
    connectButton = Small(page, sbuttonconnect, "verbinden", 168, 18, 121);
    disconnectButton = Small(page, sbuttondisconnect, "trennen", 168, 52, 121);
    connect(connectButton, &TRibbonButton::clicked, this, &TMainForm::ButtonConnectClick);
    connect(disconnectButton, &TRibbonButton::clicked, this, &TMainForm::ButtonDisconnectClick);
}

void TMainForm::BuildConsolePage() {
    using namespace ulangstrings;
    QWidget* p = PageConsole;
    ActionGroups(p, QStringLiteral("Konsole aktiv"), CheckBoxConsActive, StatusFrame1,
                 ButtonClear1, ButtonConnect2, ButtonDisconnect2);

    Group(p, QStringLiteral("Optionen"), 297, 220);
    auto* fontLabel = new QLabel(QStringLiteral("Schriftart"), p);
    fontLabel->setGeometry(305, 20, 66, 26);
    ConsFontColor = new TPanel(p, 0xECFFFF);
    ConsFontColor->setGeometry(376, 18, 30, 30);
    ConsBackColor = new TPanel(p, 0x474747);
    ConsBackColor->setGeometry(410, 18, 30, 30);
    for (TPanel* swatch : {ConsFontColor, ConsBackColor}) {
        swatch->SetFrame(kSwatchFrame);
        swatch->setCursor(Qt::PointingHandCursor);
        connect(swatch, &TPanel::entered, swatch,
                [swatch] { swatch->SetFrame(kSwatchHoverFrame); });
        connect(swatch, &TPanel::left, swatch, [swatch] { swatch->SetFrame(kSwatchFrame); });
    }
    RibbonButton1 = Small(p, QString(), "schriftart", 444, 18, 30);
    CheckBoxConsRec = new QCheckBox(QStringLiteral("Dateiaufzeichnung"), p);
    CheckBoxConsRec->setGeometry(305, 54, 150, 26);
    StatusFrameConsRec = Lamp(p, 458, 61);
    RibbonButton2 = Small(p, QString(), "datei", 478, 52, 30);

    Group(p, QStringLiteral("Hilfe"), 517, 420);
    MemoHelpCons = HelpMemo(p, 525);
    MemoHelpCons->setPlainText(shelpcons);
}

void TMainForm::BuildTermPage() {
    using namespace ulangstrings;
    QWidget* p = PageTerm;
    ActionGroups(p, QStringLiteral("Terminal aktiv"), CheckBox1, StatusFrame, ButtonClear,
                 ButtonConnect3, ButtonDisconnect3);

    Group(p, QStringLiteral("Auswahl"), 297, 220);
    auto* label = new QLabel(QStringLiteral("Terminalschnittstelle:"), p);
    label->setGeometry(305, 20, 204, 24);
    ComboPortChoice = new QComboBox(p);
    ComboPortChoice->setGeometry(305, 50, 204, 28);

    Group(p, QStringLiteral("Hilfe"), 517, 420);
    MemoHelpTerm = HelpMemo(p, 525);
    MemoHelpTerm->setPlainText(shelpterm);
}

void TMainForm::BuildInterfacePage() {
    using namespace ulangstrings;
    QWidget* p = PageInterface;
    Group(p, QStringLiteral("Bearbeiten"), 0, 97);
    BitBtnEntf = Large(p, sbuttonentf, "entfernen", 8, 81);

    Group(p, QStringLiteral("Schnittstelle Hinzufügen"), 97, 220);
    BitBtnCom = Large(p, sbuttoncom, "seriell", 105, 96);
    BitBtnUDP = Large(p, sbuttonudp, "udp", 207, 104);

    Group(p, QStringLiteral("Hilfsmittel"), 317, 152);
    ButtonTest = Small(p, sbuttontest, "verbindungstest", 324, 18, 137);

    Group(p, QStringLiteral("Hilfe"), 469, 468);
    MemoHelpInterf = HelpMemo(p, 477);
    MemoHelpInterf->setPlainText(shelpinterf);
}

void TMainForm::BuildViews() {
    Panel1 = new QWidget(this);
    ConsoleView = MakeView(Panel1, 0x474747);
    TerminalView = MakeView(Panel1, 0xF0F0F0);
    InterfaceView = MakeView(Panel1, 0xF0F0F0);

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
}

void TMainForm::BuildStrips() {
    FullWindowMenu = new TPanel(this, kSilver);
    FullWindowMenu->resize(90, 29);
    FullWindowMenu->hide();
    ButtonFWConnect =
        MakeIconButton(FullWindowMenu, "verbinden_klein", ulangstrings::sbuttonconnect, 0);
    ButtonFWDisconnect =
        MakeIconButton(FullWindowMenu, "trennen_klein", ulangstrings::sbuttondisconnect, 30);
    ButtonStopFullWindow = MakeIconButton(FullWindowMenu, "vollfenster_ende", QString(), 60);

    FullScreenMenu = new TPanel(this, kSilver);
    FullScreenMenu->resize(119, 29);
    FullScreenMenu->hide();
    ButtonFSConnect =
        MakeIconButton(FullScreenMenu, "verbinden_klein", ulangstrings::sbuttonconnect, 0);
    ButtonFSDisconnect =
        MakeIconButton(FullScreenMenu, "trennen_klein", ulangstrings::sbuttondisconnect, 30);
    ButtonStopFullScreen = MakeIconButton(FullScreenMenu, "vollbild_ende", QString(), 60);
    ButtonFSClose = MakeIconButton(FullScreenMenu, "schliessen", QString(), 90);

    connect(ButtonFWConnect, &TIconButton::clicked, this, &TMainForm::ButtonFWConnectClick);
    connect(ButtonFSConnect, &TIconButton::clicked, this, &TMainForm::ButtonFWConnectClick);
    connect(ButtonFWDisconnect, &TIconButton::clicked, this, &TMainForm::ButtonDisconnectClick);
    connect(ButtonFSDisconnect, &TIconButton::clicked, this, &TMainForm::ButtonDisconnectClick);
    connect(ButtonStopFullWindow, &TIconButton::clicked, this, [] { TViewMode::StopFullWindow(); });
    connect(ButtonStopFullScreen, &TIconButton::clicked, this, [] { TViewMode::StopFullScreen(); });
    connect(ButtonFSClose, &TIconButton::clicked, this, &TMainForm::ButtonFSCloseClick);
}

QMenu* TMainForm::Palette(TRibbonButton* button,
                          std::initializer_list<std::pair<QString, int>> items) {
    auto* menu = new QMenu(this);
    std::vector<int> kinds;
    for (const auto& [caption, kind] : items) {
        kinds.push_back(kind);
        QAction* a = menu->addAction(caption, this, [this, kind] {
            if (TSheet* sheet = TSheet::Current())
                TQDElement::CreateKind(TInstrumentKind(kind), sheet);
        });
        palette_[kind] = a;
    }
    // Kinds that are not built into this program are offered, but disabled.
    connect(menu, &QMenu::aboutToShow, menu, [this, kinds] {
        for (int kind : kinds)
            palette_[kind]->setEnabled(TQDElement::KindAvailable(TInstrumentKind(kind)));
    });
    connect(button, &TRibbonButton::clicked, menu,
            [menu, button] { menu->popup(PopupPoint(button)); });
    return menu;
}

void TMainForm::BuildPopups() {
    Popup_AnalogDigital =
        Palette(ButtonInstAD, {{QStringLiteral("Numerische Anzeige"), ikNumericDisp},
                               {QStringLiteral("Numerische Ausgabe"), ikNumericOut},
                               {QStringLiteral("Analogeanzeige/-schieber"), ikAnalogDisp},
                               {QStringLiteral("Balkenanzeige"), ikBargraph}});
    Popup_Diagramme =
        Palette(ButtonInstChart, {{QStringLiteral("Zeitdiagramm"), ikTimeChart},
                                  {QStringLiteral("Mehrfachzeitdiagramm"), ikMultiTimeChart}});
    Popup_Textinstrum = Palette(ButtonInstText, {{QStringLiteral("Fernanzeige"), ikRemoteLabel},
                                                 {QStringLiteral("Zeichenausgabe"), ikStringSend}});
    Popup_Schaltinstrum = Palette(ButtonInstSwitches, {{QStringLiteral("Taster"), ikButton},
                                                       {QStringLiteral("Schaltleiste"), ikSwitch}});
    Popup_Optische = Palette(ButtonInstOpt, {{QStringLiteral("LED-Anzeige"), ikLed},
                                             {QStringLiteral("Bildanzeige"), ikPicture}});
    Popup_Erweitert = Palette(ButtonInstExt, {{QStringLiteral("E/A-Kanal"), ikInOut},
                                              {QStringLiteral("Dateirekorder"), ikFileRec}});
    for (QAction* a : palette_)
        a->setEnabled(false);

    Popup_Extras = new QMenu(this);
    MenuSprache = Popup_Extras->addMenu(QStringLiteral("Sprache"));
    auto lang = [this](const char* flag, const QString& caption, const char* code) {
        return MenuSprache->addAction(
            QIcon(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(flag))), caption, this,
            [this, code] {
                if (SetLanguage) SetLanguage(QString::fromLatin1(code));
            });
    };
    MenuItem_de = lang("flag_de", QStringLiteral("Deutsch"), "de");
    MenuItem_en = lang("flag_en", QStringLiteral("English"), "en");
    MenuItem_zh = lang("flag_zh", QStringLiteral("中文"), "zh");
    MenuItem_About = Popup_Extras->addAction(QStringLiteral("Über Quandor"), this,
                                             &TMainForm::MenuItem_AboutClick);
}

QAction* TMainForm::PaletteAction(int kind) const {
    return kind >= 0 && kind < ikKindCount ? palette_[kind] : nullptr;
}

QPoint TMainForm::PopupPoint(const QWidget* button) {
    const QPoint local(button->x(), button->y() + button->height() + 2);
    return button->parentWidget() ? button->parentWidget()->mapToGlobal(local) : local;
}

// ---------------------------------------------------------------- start-up pieces

void TMainForm::CreateRunSheet() {
    RunSheet = new TRunSheet(Panel1);
    RunSheet->setGeometry(Panel1->rect());
    RunSheet->show();
    connect(RunSheet, &TRunSheet::SaveKey, this, [this] {
        if (Files) Files->Save();
    });
    connect(RunSheet, &TRunSheet::OpenKey, this, [this] {
        if (Files) Files->Open();
    });
    // Edit mode hides the panels beside the worksheet when a drag or a click needs it.
    RunSheet->HideProperties = [this] { HidePropertyPanel(); };
    RunSheet->HideChannelTable = [this] { HideChannelTable(); };
    connect(ButtonDelete, &TRibbonButton::clicked, this, [] { TEditPanel::DeleteMarked(); });
}

void TMainForm::CreatePropertyEditor() {
    TPropertyEditor::InitPropertyEditor(new TPropertyForm(PanelProperties));
    HidePropertiesHook = [] { TPropertyEditor::HideProperties(); };
    if (RunSheet) RunSheet->ShowProperties = [](TQDElement* e) { TPropertyEditor::ShowElement(e); };
    TQDElement::RefreshPropertiesHook = [] { TPropertyEditor::RefreshProperties(); };
}

void TMainForm::RegisterInstrumentKinds() {
    TQDNumericDisp::Register();
    TQDRemoteLabel::Register();
    TQDInOut::Register();
}

void TMainForm::CreateTabBar() {
    using namespace ulangstrings;
    TabBar = new TTabBar(Menue, 5);
    TabBar->SetCaptions({stabrun, stabedit, stabconsole, stabterminal, stabinterface});
    TabBar->SetWidths({100, 100, 100, 100, 100});
    SheetSelect = std::make_unique<TSheetSelect>(*this);
    connect(TabBar, &TTabBar::Changed, this, [this](int index) { SheetSelect->TabChange(index); });
    TabBar->show();
    Arrange();
}

void TMainForm::UpdateCaptions() {
    using namespace ulangstrings;
    if (TabBar) TabBar->SetCaptions({stabrun, stabedit, stabconsole, stabterminal, stabinterface});
    const std::pair<TRibbonButton*, const QString*> captions[] = {
        {ButtonConnect, &sbuttonconnect},
        {ButtonDisconnect, &sbuttondisconnect},
        {ButtonValReset, &sbuttonvalreset},
        {ButtonFullWindow, &sbuttonfullwindow},
        {ButtonFullScreen, &sbuttonfullscreen},
        {ButtonDelete, &sbuttondelete},
        {ButtonInstAD, &sbuttoninstad},
        {ButtonInstChart, &sbuttoninstchart},
        {ButtonInstText, &sbuttoninsttext},
        {ButtonInstSwitches, &sbuttoninstswitches},
        {ButtonInstOpt, &sbuttoninstopt},
        {ButtonInstExt, &sbuttoninstext},
        {ButtonKanalliste, &sbuttonkanalliste},
        {ButtonHintergrund, &sbuttonhintergrund},
        {ButtonClear1, &sbuttonclear},
        {ButtonConnect2, &sbuttonconnect},
        {ButtonDisconnect2, &sbuttondisconnect},
        {ButtonClear, &sbuttonclear},
        {ButtonConnect3, &sbuttonconnect},
        {ButtonDisconnect3, &sbuttondisconnect},
        {BitBtnEntf, &sbuttonentf},
        {BitBtnCom, &sbuttoncom},
        {BitBtnUDP, &sbuttonudp},
        {ButtonTest, &sbuttontest}};
    for (const auto& [button, text] : captions)
        button->SetCaption(*text);
    MemoHelpCons->setPlainText(shelpcons);
    MemoHelpTerm->setPlainText(shelpterm);
    MemoHelpInterf->setPlainText(shelpinterf);
    update();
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
    for (QPlainTextEdit* memo : memos_)
        memo->resize(std::max(120, w - memo->x() - 8), memo->height());
}

void TMainForm::resizeEvent(QResizeEvent*) {
    Arrange();
}

// ---------------------------------------------------------------- page host

void TMainForm::SetRibbonPage(int index) {
    if (index >= 0 && index < MenueBar->count()) MenueBar->setCurrentIndex(index);
}

void TMainForm::ShowPageView(TPageView view) {
    QWidget* shown = view == pvConsole     ? ConsoleView
                     : view == pvTerminal  ? TerminalView
                     : view == pvInterface ? InterfaceView
                                           : static_cast<QWidget*>(RunSheet);
    for (QWidget* w : {static_cast<QWidget*>(RunSheet), ConsoleView, TerminalView, InterfaceView})
        if (w && w != shown) w->hide();
    if (shown) shown->show();
}

void TMainForm::HidePropertyPanel() {
    if (HidePropertiesHook)
        HidePropertiesHook();
    else
        PanelProperties->hide();
}

void TMainForm::HideChannelTable() {
    if (HideChannelTableHook)
        HideChannelTableHook();
    else
        PanelChannelArea->hide();
}

// ---------------------------------------------------------------- handlers

void TMainForm::ButtonConnectClick() {
    if (Hub) Hub->Connect();
}

void TMainForm::ButtonDisconnectClick() {
    if (Hub) Hub->Disconnect();
}

void TMainForm::ButtonFWConnectClick() {
    if (TabBar && TabBar->ActiveIndex() != piRun) TabBar->Select(piRun);
    ButtonConnectClick();
}

void TMainForm::ButtonValResetClick() {
    TQDElement::ForEachElement([](TQDElement* e) { e->ResetDisplay(); });
}

void TMainForm::CheckBoxCompileStateChange() {
    TQDElement::CompileStateOption = CheckBoxCompileState->isChecked();
    if (TQDElement::CompileStateOption)
        TQDElement::ShowCompileState();
    else
        TQDElement::HideCompileState();
}

void TMainForm::SimulateRecv() {
    const std::string text = EditSimulateRecv->text().left(255).toStdString();
    const bool handled = Terminal->SimulateReceive(text);
    new TAnim(PanelRecvSimu, PanelRecvSimu->width(), PanelRecvSimu->height(),
              handled ? ssSent : ssRefused);
}

void TMainForm::SimulateSend() {
    bool sent = false;
    if (Terminal->Connected())
        sent = Terminal->SimulateSend(EditSimulateSend->text().toStdString());
    new TAnim(PanelSendSimu, PanelSendSimu->width(), PanelSendSimu->height(),
              sent ? ssSent : ssNotSent);
}

void TMainForm::IconButtonExtrasClick() {
    Popup_Extras->popup(PopupPoint(IconButtonExtras));
}

void TMainForm::MenuItem_AboutClick() {
    if (About) About->exec();
}

void TMainForm::ButtonFSCloseClick() {
    close();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter in a simulation field presses its button and inserts nothing.
    if (event->type() == QEvent::KeyPress &&
        (watched == EditSimulateRecv || watched == EditSimulateSend)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == EditSimulateRecv)
                SimulateRecv();
            else
                SimulateSend();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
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
