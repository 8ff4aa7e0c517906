// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uRunPage.h"

#include "app/uHubGui.h"
#include "app/uLangStrings.h"
#include "app/uQuickView.h"
#include "app/uRibbonButton.h"
#include "app/uViewMode.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDChartBase.h"
#include "instruments/uQDElement.h"
#include "instruments/uSendAnim.h"
#include "ports/uPorts.h"
#include "workspace/uRunSheet.h"
#include "workspace/uTabLeiste.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

namespace urunpage {
// Each caption pairs a translation key with its German text.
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
    // The glyph is 8 px smaller than the button each way, e.g. 30×30 gives 22×22; the image has no
    // alpha, so the grey fill shows wherever the scaled picture is transparent.
    QImage glyph(size - QSize(8, 8), QImage::Format_RGB32);
    glyph.fill(QColor(0xDD, 0xDD, 0xDD));
    QPainter p(&glyph);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(glyph.rect(), PictureOf(name));
    return glyph;
}
// A command field a little narrower than a line edit's usual width: a command is short.
class TCommandField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QSize sizeHint() const override {
        QSize hint = QLineEdit::sizeHint();
        // Seven tenths of the usual width, e.g. a 200 px hint becomes 140 px.
        hint.setWidth(hint.width() * 7 / 10);
        return hint;
    }
};
} // namespace

TRunPage::TRunPage(TPageHost& host) : TPage(host) {
    using namespace ulangstrings;
    using namespace urunpage;
    // Controls go into the group most recently started with Group, so each Group call must come
    // before its controls.
    TRibbon* r = Ribbon();
    r->Group(sgroupports);
    ButtonConnect = r->Small(&sbuttonconnect, "verbinden", 0);
    ButtonDisconnect = r->Small(&sbuttondisconnect, "trennen", 1);

    r->Group(sgroupvalues);
    ButtonValReset = r->Small(&sbuttonresetvalues, "werteloeschen", 0);
    ButtonQuickView = r->Small(&uquickview::squickview, "kind_multitimechart", 1);
    quickView_ = std::make_unique<TQuickView>(host);

    r->Group(sgroupcommands);
    // A field, its button and the strip on which the button's feedback runs; the strip
    // follows the field (see eventFilter).
    auto field = [r](const TText& caption, const char* text, int row, const char* glyph,
                     QLineEdit*& edit, TRibbonButton*& button, TPanel*& strip) {
        r->Label(caption, row, 0);
        // Each field starts with the given text; its length is limited to 255, the same bound
        // SimulateRecv applies to what it passes on.
        edit = r->Place(new TCommandField(QString::fromLatin1(text), r), row, 1);
        edit->setMaxLength(255);
        // Neither caption nor picture name: the picture is set right after from the simulation
        // glyph, sized for a 30×30 button.
        button = r->Small(nullptr, nullptr, row, 2);
        button->SetPicture(SimulationGlyph(glyph, QSize(30, 30)));
        // The strip is a child of the field's parent, not of the field, so it can lie over the
        // field's upper edge; its geometry is set only when PlaceStrips runs from the event
        // filter.
        strip = new TPanel(edit->parentWidget(), TRibbon::kColor);
    };
    field(slabelrecv, "#1F10;", 0, "eingang", EditSimulateRecv, ButtonRecvSimu, PanelRecvSimu);
    field(slabelsend, "#25STest;", 1, "ausgang4", EditSimulateSend, ButtonSendSimu, PanelSendSimu);

    r->Group(sgroupdisplay);
    // One framed panel spanning both rows holds the two check boxes, stacked with no spacing so
    // they fit the height of the two ribbon rows.
    auto* box = r->Place(new TPanel(r, TRibbon::kColor), 0, 0, 2, 1);
    box->SetFrame(0xB4B4B4);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* options = new QVBoxLayout(box);
    options->setContentsMargins(8, 1, 4, 1);
    options->setSpacing(0);
    CheckBoxCompileState = new QCheckBox(box);
    CheckBoxSmoothCharts = new QCheckBox(box);
    for (auto [check, caption] : {std::pair{CheckBoxCompileState, &scompilestate},
                                  std::pair{CheckBoxSmoothCharts, &ssmoothcharts}}) {
        check->setMinimumHeight(24);
        options->addWidget(Captions.Bind(check, *caption, &QCheckBox::setText));
    }
    // Checked before the toggled signal is connected, so CheckBoxCompileStateChange does not run
    // here.
    CheckBoxCompileState->setChecked(true);

    r->Group(sgroupview);
    ButtonFullWindow = r->Small(&sbuttonfullwindow, "vollfenster", 0);
    ButtonFullScreen = r->Small(&sbuttonfullscreen, "vollbild", 1);

    connect(ButtonConnect, &TRibbonButton::clicked, this, &TRunPage::ButtonConnectClick);
    connect(ButtonDisconnect, &TRibbonButton::clicked, this, &TRunPage::ButtonDisconnectClick);
    connect(ButtonValReset, &TRibbonButton::clicked, this, &TRunPage::ButtonValResetClick);
    connect(ButtonQuickView, &TRibbonButton::clicked, this, [this] { quickView_->Request(); });
    connect(ButtonRecvSimu, &TRibbonButton::clicked, this, &TRunPage::SimulateRecv);
    connect(ButtonSendSimu, &TRibbonButton::clicked, this, &TRunPage::SimulateSend);
    connect(CheckBoxCompileState, &QCheckBox::toggled, this, &TRunPage::CheckBoxCompileStateChange);
    connect(CheckBoxSmoothCharts, &QCheckBox::toggled, this,
            [](bool on) { TQDChartBase::SetSmoothCharts(on); });
    connect(ButtonFullWindow, &TRibbonButton::clicked, this, [] { TViewMode::FullWindow(); });
    connect(ButtonFullScreen, &TRibbonButton::clicked, this, [] { TViewMode::FullScreen(); });
    // Fields and buttons are watched for moves and resizes so the strips follow them; the fields
    // are also watched for the Enter key.
    EditSimulateRecv->installEventFilter(this);
    EditSimulateSend->installEventFilter(this);
    ButtonRecvSimu->installEventFilter(this);
    ButtonSendSimu->installEventFilter(this);
}

void TRunPage::PlaceStrips() {
    // On the field's upper edge, from just inside it to just inside its button's end.
    const auto place = [](TPanel* strip, QLineEdit* edit, QWidget* button) {
        const int left = edit->x() + 2;
        // Example: a field at x 100, y 40 and a button whose right edge is at 300 give a strip at
        // (102, 35), 300 - 3 - 102 = 195 px wide and 4 px tall; raise draws it over the field.
        strip->setGeometry(left, edit->y() - 5, button->geometry().right() - 3 - left, 4);
        strip->raise();
    };
    place(PanelRecvSimu, EditSimulateRecv, ButtonRecvSimu);
    place(PanelSendSimu, EditSimulateSend, ButtonSendSimu);
}

QWidget* TRunPage::View() const {
    return Host.Worksheets();
}

void TRunPage::Enter() {
    // The view is shown and the sheets put in run mode before the elements are compiled;
    // Worksheets can return null, so both sheet calls are guarded.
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

TRunPage::~TRunPage() = default;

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
    // Runs from the check box's toggled signal, so setting the box from the settings lands here
    // too.
    TQDElement::CompileStateOption = CheckBoxCompileState->isChecked();
    if (TQDElement::CompileStateOption)
        TQDElement::ShowCompileState();
    else
        TQDElement::HideCompileState();
}

void TRunPage::SimulateRecv() {
    const std::string text = EditSimulateRecv->text().left(255).toStdString();
    // The command is fed in whether or not a port is connected; the answer picks which animation
    // the strip plays.
    const bool handled = Terminal->SimulateReceive(text);
    new TAnim(PanelRecvSimu, PanelRecvSimu->width(), PanelRecvSimu->height(),
              handled ? ssSent : ssRefused);
}

void TRunPage::SimulateSend() {
    bool sent = false;
    // While not connected nothing is sent, and the strip plays the not-sent animation.
    if (Terminal->Connected())
        sent = Terminal->SimulateSend(EditSimulateSend->text().toStdString());
    new TAnim(PanelSendSimu, PanelSendSimu->width(), PanelSendSimu->height(),
              sent ? ssSent : ssNotSent);
}

bool TRunPage::eventFilter(QObject* watched, QEvent* event) {
    // A move or resize of any watched widget re-places both strips.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) PlaceStrips();
    // Enter in a simulation field presses its button and inserts nothing.
    if (event->type() == QEvent::KeyPress &&
        (watched == EditSimulateRecv || watched == EditSimulateSend)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == EditSimulateRecv)
                SimulateRecv();
            else
                SimulateSend();
            // Returning true consumes the key, so the line edit does not also handle it.
            return true;
        }
    }
    return TPage::eventFilter(watched, event);
}
