#include "app/uRunPage.h"

#include "app/uHubGui.h"
#include "app/uRibbonButton.h"
#include "app/uViewMode.h"
#include "app/ulangstrings.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDChartBase.h"
#include "instruments/uQDControls.h"
#include "instruments/uSendAnim.h"
#include "ports/uPorts.h"
#include "workspace/uRunSheet.h"
#include "workspace/uTabLeiste.h"

#include <QKeyEvent>
#include <QPainter>

namespace urunpage {
TText sgroupports{"tmainform.grouprunports.caption", "Schnittstelle"};
TText sgroupvalues{"tmainform.grouprunvalues.caption", "Instrumente"};
TText sgroupcommands{"tmainform.groupruncommands.caption", "Manuelle Befehle"};
TText slabelrecv{"tmainform.labelsimulaterecv.caption", "Eingang"};
TText slabelsend{"tmainform.labelsimulatesend.caption", "Ausgang"};
TText sgroupdisplay{"tmainform.grouprundisplay.caption", "Anzeige"};
TText scompilestate{"tmainform.checkboxcompilestate.caption", "Kompilierstatus"};
TText ssmoothcharts{"tmainform.checkboxsmoothcharts.caption", "Diagramme flüssig"};
TText sgroupview{"tmainform.grouprunview.caption", "Ansicht"};
} // namespace urunpage

namespace {
// The glyph of a simulation button: the picture scaled into the button on light grey.
QImage SimulationGlyph(const char* name, QSize size) {
    QImage glyph(size - QSize(8, 8), QImage::Format_RGB32);
    glyph.fill(QColor(0xDD, 0xDD, 0xDD));
    QPainter p(&glyph);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(glyph.rect(), PictureOf(name));
    return glyph;
}
} // namespace

TRunPage::TRunPage(TPageHost& host) : TPage(host) {
    using namespace ulangstrings;
    using namespace urunpage;
    TRibbon* r = Ribbon();
    r->Group(sgroupports, 0, 137);
    ButtonConnect = r->Small(&sbuttonconnect, "verbinden", 8, 18, 121);
    ButtonDisconnect = r->Small(&sbuttondisconnect, "trennen", 8, 52, 121);

    r->Group(sgroupvalues, 137, 152);
    ButtonValReset = r->Small(&sbuttonvalreset, "werteloeschen", 144, 18, 137);

    r->Group(sgroupcommands, 289, 219);
    // A field, its button and the strip on which the button's feedback runs.
    auto field = [r](const TText& caption, const char* text, int y, const char* glyph,
                     QLineEdit*& edit, TRibbonButton*& button, TPanel*& strip) {
        r->Label(caption, QRect(298, y + 1, 68, 26));
        edit = new QLineEdit(QString::fromLatin1(text), r);
        edit->setGeometry(368, y + 1, 99, 26);
        edit->setMaxLength(255);
        button = r->Small(nullptr, nullptr, 469, y, 30);
        button->SetPicture(SimulationGlyph(glyph, button->size()));
        strip = new TPanel(r, TRibbon::kColor);
        strip->setGeometry(370, y - 4, 125, 4);
    };
    field(slabelrecv, "#1F10;", 18, "eingang", EditSimulateRecv, BitBtnRecvSimu, PanelRecvSimu);
    field(slabelsend, "#25STest;", 52, "ausgang4", EditSimulateSend, BitBtnSendSimu, PanelSendSimu);

    r->Group(sgroupdisplay, 508, 174);
    auto* box = new TPanel(r, TRibbon::kColor);
    box->SetFrame(0xB4B4B4);
    box->setGeometry(516, 24, 158, 50);
    CheckBoxCompileState = r->CheckBox(scompilestate, QRect(8, 1, 146, 24), box);
    CheckBoxCompileState->setChecked(true);
    CheckBoxSmoothCharts = r->CheckBox(ssmoothcharts, QRect(8, 25, 146, 24), box);

    r->Group(sgroupview, 682, 139);
    ButtonFullWindow = r->Small(&sbuttonfullwindow, "vollfenster", 692, 18, 121);
    ButtonFullScreen = r->Small(&sbuttonfullscreen, "vollbild", 692, 52, 121);

    connect(ButtonConnect, &TRibbonButton::clicked, this, &TRunPage::ButtonConnectClick);
    connect(ButtonDisconnect, &TRibbonButton::clicked, this, &TRunPage::ButtonDisconnectClick);
    connect(ButtonValReset, &TRibbonButton::clicked, this, &TRunPage::ButtonValResetClick);
    connect(BitBtnRecvSimu, &TRibbonButton::clicked, this, &TRunPage::SimulateRecv);
    connect(BitBtnSendSimu, &TRibbonButton::clicked, this, &TRunPage::SimulateSend);
    connect(CheckBoxCompileState, &QCheckBox::toggled, this, &TRunPage::CheckBoxCompileStateChange);
    connect(CheckBoxSmoothCharts, &QCheckBox::toggled, this,
            [](bool on) { TQDChartBase::SetSmoothCharts(on); });
    connect(ButtonFullWindow, &TRibbonButton::clicked, this, [] { TViewMode::FullWindow(); });
    connect(ButtonFullScreen, &TRibbonButton::clicked, this, [] { TViewMode::FullScreen(); });
    EditSimulateRecv->installEventFilter(this);
    EditSimulateSend->installEventFilter(this);
}

QWidget* TRunPage::View() const {
    return Host.Worksheets();
}

void TRunPage::Enter() {
    HidePanels();
    Host.ShowView(View());
    TRunSheet* sheets = Host.Worksheets();
    if (sheets) sheets->RunMode();
    TQDElement::SetHiddenVisible(false);
    TQDElement::CompileAll();
    TQDElement::ShowCompileState();
    ProgramPorts().HideIndicators();
    if (sheets) sheets->Strip()->SetEditAllowed(false);
}

void TRunPage::ButtonConnectClick() {
    Host.HubGui().Connect();
}

void TRunPage::ButtonDisconnectClick() {
    Host.HubGui().Disconnect();
}

void TRunPage::ButtonValResetClick() {
    TQDElement::ForEachElement([](TQDElement* e) { e->ResetDisplay(); });
}

void TRunPage::CheckBoxCompileStateChange() {
    TQDElement::CompileStateOption = CheckBoxCompileState->isChecked();
    if (TQDElement::CompileStateOption)
        TQDElement::ShowCompileState();
    else
        TQDElement::HideCompileState();
}

void TRunPage::SimulateRecv() {
    const std::string text = EditSimulateRecv->text().left(255).toStdString();
    const bool handled = Terminal->SimulateReceive(text);
    new TAnim(PanelRecvSimu, PanelRecvSimu->width(), PanelRecvSimu->height(),
              handled ? ssSent : ssRefused);
}

void TRunPage::SimulateSend() {
    bool sent = false;
    if (Terminal->Connected())
        sent = Terminal->SimulateSend(EditSimulateSend->text().toStdString());
    new TAnim(PanelSendSimu, PanelSendSimu->width(), PanelSendSimu->height(),
              sent ? ssSent : ssNotSent);
}

bool TRunPage::eventFilter(QObject* watched, QEvent* event) {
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
    return TPage::eventFilter(watched, event);
}
