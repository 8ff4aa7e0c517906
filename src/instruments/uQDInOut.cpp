// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDInOut.h"

#include "datapath/uCommand.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDKind.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <algorithm>

namespace uqdinout {
TText stitle{"uqdinout.stitle", "Eingabe/Ausgabe"};
TText sdescription{
    "uqdinout.sdescription",
    "Eingehende Werte werden berechnet und sofort an den Ausgang weitergesendet. So kann die "
    "Gegenseite Berechnungen im Programm auslösen, oder Werte werden von einer Schnittstelle "
    "an die nächste weitergereicht.\n"
    "Ohne Ausgang wird der Eingang trotzdem berechnet."};
TText sdenom{"uqdinout.sdenom", "E/A-Kanal"};
TText sinrun{"uqdinout.sinrun", "Beim Ausführen"};
TText shide{"uqdinout.shide", "ausblenden"};
} // namespace uqdinout

namespace {
constexpr int kLabelHeight = 20;

// Names and formulas are the user's text, drawn as they are.
std::unique_ptr<TDrawnText> Caption(QWidget* owner) {
    return std::make_unique<TDrawnText>(owner, Qt::AlignLeft | Qt::AlignVCenter);
}

// One picture for all relays. Found under a key of its own: loading by file name would
// ask the resource for its time stamp each time.
QPixmap ArrowPicture() {
    static const QString key = QStringLiteral("uqdinout.forward");
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture.load(QStringLiteral(":/pictures/forward.png"));
        QPixmapCache::insert(key, picture);
    }
    return picture;
}
} // namespace

// ---------------------------------------------------------------- life

TQDInOut::TQDInOut(TInstrumentHost* owner)
    : TQDElement(owner, ikInOut), NameLabel(Caption(this)), InputLabel(Caption(this)),
      OutputLabel(Caption(this)), OutputPart(new TQDElement(this)) {
    IOKind = ioInputOutput;
    FrameWidth = kFrameWidth;
    FrameColor = kColor;
    Frame->SetOutlineWidth(kFrameWidth);
    Frame->SetOutline(kColor);
    Frame->SetFill(kColor);
    Denom = uqdinout::sdenom.StdString();
    HideInRun = true;
    HasDisplay = false;
    resize(kDefaultWidth, kDefaultHeight);
    UpdateCaptions();
}

TQDInOut::~TQDInOut() {
    // The output part leaves the sheet's element list (and the channel lists) before
    // the relay itself does.
    delete OutputPart;
    OutputPart = nullptr;
}

// ---------------------------------------------------------------- forwarding

bool TQDInOut::ForwardReady() const {
    return Terminal->Connected() && OutputPart && OutputPart->InputOk;
}

void TQDInOut::SetValue(double v) {
    TQDElement::SetValue(v);
    if (!ForwardReady()) return;
    // NaN and infinity have no number text: nothing is sent for them.
    if (!BuildNumberCommand(OutputPart->OutChannel, v, command_)) return;
    Terminal->SendCommandUnlocked(command_, OutputPart->OutChannel);
}

void TQDInOut::SetText(const std::string& s) {
    TQDElement::SetText(s);
    if (!ForwardReady()) return;
    // A "#" in the text would start another command at the receiver, on a channel past
    // this output's filter: such a text is not passed on.
    if (!IsSendableStringPayload(s)) return;
    // A longer output channel can push a text of full length past what any receiver
    // frames; such a command would only be dropped there.
    if (!BuildStringCommand(OutputPart->OutChannel, s, command_)) return;
    Terminal->SendCommandUnlocked(command_, OutputPart->OutChannel);
}

// ---------------------------------------------------------------- look

void TQDInOut::UpdateCaptions() {
    NameLabel->SetText(ShowDenom ? QString::fromStdString(Denom) : QStringLiteral(" "));
    InputLabel->SetText(QString::fromStdString(Source));
    OutputLabel->SetText(OutputPart ? QString::fromStdString(OutputPart->Source) : QString());
    PanelResize();
}

void TQDInOut::PanelResize() {
    const int w = std::max(0, width() - 3);
    NameLabel->setGeometry(3, 0, w, kLabelHeight);
    InputLabel->setGeometry(28, 20, w, kLabelHeight);
    OutputLabel->setGeometry(28, 40, w, kLabelHeight);
}

void TQDInOut::PaintContent(QPainter& p) {
    const QPixmap arrow = ArrowPicture();
    // Placed in its bounds as a label would place it: at the left, centred in height.
    p.drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter,
                                     arrow.deviceIndependentSize().toSize(), kArrowBounds),
                 arrow);
    NameLabel->Paint(p);
    InputLabel->Paint(p);
    OutputLabel->Paint(p);
}

void TQDInOut::ShowCompileColor() {
    const bool outOk = OutputPart && OutputPart->InputOk;
    const bool outEmpty = !OutputPart || OutputPart->InputEmpty;
    Frame->SetOutline(InputEmpty && outEmpty           ? kCompileEmptyColor
                      : InputOk && (outOk || outEmpty) ? kCompileOkColor
                                                       : kCompileErrorColor);
    ShowFormulaProblem();
}

// ---------------------------------------------------------------- accessors

void TQDInOut::GetOutSource(std::string& s) {
    s = OutputPart ? OutputPart->Source : std::string();
}

void TQDInOut::SetOutSource(std::string& s) {
    if (OutputPart) OutputPart->SetSource(s);
    SourceChanged();
    PropertyChanged();
}

void TQDInOut::CaptionChanged() {
    UpdateCaptions();
    PropertyChanged();
}

// ---------------------------------------------------------------- the kind

void TQDInOut::Describe(TSchemaOf<TQDInOut>& s) {
    using D = TQDInOut;
    using E = TQDElement;
    s.Title = "uqdinout.stitle";
    s.Description = "uqdinout.sdescription";
    s.DescriptionHeight = kDescriptionHeight;
    AddNameSetting(s, 1);
    s.String("inSource", &E::GetSourceText, &E::SetSourceText).Row(srInput, "", 1);
    s.String("outSource", &D::GetOutSource, &D::SetOutSource).Row(srOutput, "", 1);
    s.Bool("showDenom", &D::ShowDenom)
        .Then(&D::CaptionChanged)
        .Beside("denom", "uqdcontrols.sshow");
    AddPlacementSettings(s, 2);
    // The three caption lines fill the height; only the width is the user's to choose.
    s.Amend("size").EditableWhen([](const D&) { return 1; });
    // Takes effect at the next show or hide of the hidden elements.
    s.Bool("hideInRun", &E::HideInRun, &E::HideInRun)
        .Row(srCheck, "uqdinout.sinrun", 3)
        .Items({"uqdinout.shide"});
}
