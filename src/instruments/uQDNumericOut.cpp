/*
 * A numeric output instrument: the user types a number into an edit line and sends it on the
 * output channel named as its source, either with Enter or with the send button, both of which go
 * through SendNumberText. Each typed character passes Accepts, which admits digits and minus and,
 * unless IntOnly is set, also decimal separators and exponent letters. UpdateCaptions sets the
 * name-and-formula caption on the left and the unit on the right, and PanelResize then lays the
 * caption, edit, unit and button out along the row. The typed text is itself a stored setting, so
 * it is saved with the instrument and restored through SetEditText.
 */
#include "instruments/uQDNumericOut.h"

#include "datapath/uDisplayText.h"
#include "instruments/uQDKind.h"
#include "instruments/uSendField.h"

#include <QFontMetrics>
#include <algorithm>

namespace uqdnumericout {
// Texts of the output's property page; the description's example shows input 12,3 becoming command
// #5F12,3;.
TText stitle{"uqdnumericout.stitle", "Numerische Ausgabe"};
TText sdescription{"uqdnumericout.sdescription",
                   "Gibt Zahlen auf dem als Ausgang angegebenen Kanal aus, formatiert als "
                   "numerischer Befehl (\"F\").\n"
                   "Beispiel: Ausgang #5, die Eingabe 12,3 ergibt den Befehl #5F12,3;"};
TText sintonly{"uqdnumericout.sintonly", "Nur Ganzzahlen"};
} // namespace uqdnumericout

namespace {
QLabel* PlainLabel(QWidget* parent, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    // Names and units are the user's text, never markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->show();
    return label;
}
} // namespace

// ---------------------------------------------------------------- life

TQDNumericOut::TQDNumericOut(TInstrumentHost* owner)
    : TQDElement(owner, ikNumericOut), Edit(new TSendEdit(this)), SendButton(new TSendButton(this)),
      UnitLabel(PlainLabel(this, Qt::AlignRight | Qt::AlignTop)),
      NameLabel(PlainLabel(this, Qt::AlignLeft | Qt::AlignTop)) {
    // The instrument only sends, and it shows no incoming value, as HasDisplay false below also
    // states.
    IOKind = ioOutput;
    Frame->SetFill(kBackground);
    Edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit->setText(QStringLiteral("0"));
    // Every typed character is checked against Accepts, which reads IntOnly at that moment.
    Edit->Accepts = [this](QChar c) { return Accepts(c); };
    // Enter in the edit and a click on the button take the same path.
    connect(Edit, &TSendEdit::EnterPressed, this, [this] { Send(); });
    connect(SendButton, &QToolButton::clicked, this, [this] { Send(); });
    Edit->show();
    SendButton->show();
    Font.Set(TFontLook::OfSize(kFontSize));
    Font.Show(Edit);
    Font.Show(UnitLabel);
    Font.Show(NameLabel);
    resize(kDefaultWidth, kDefaultHeight);
    HasDisplay = false;
    Value = 0;
    ValueIsNumber = true;
    UpdateCaptions();
}

// ---------------------------------------------------------------- sending

bool TQDNumericOut::Accepts(QChar c) const {
    // With IntOnly set, ",", ".", "e" and "E" are refused, so "1e3" or "2,5" cannot be typed;
    // digits and minus are accepted in any position.
    if ((c >= u'0' && c <= u'9') || c == u'-') return true;
    return !IntOnly && (c == u',' || c == u'.' || c == u'e' || c == u'E');
}

int TQDNumericOut::Send() {
    // Returns SendNumberText's result unchanged.
    return SendNumberText(this, Edit->text().toStdString());
}

// ---------------------------------------------------------------- look

void TQDNumericOut::UpdateCaptions() {
    std::string caption;
    if (ShowName && !Denom.empty()) caption += Denom + "=";
    if (ShowSource && !Source.empty()) caption += Source + "=";
    NameLabel->setText(QString::fromStdString(caption));
    // With ShowUnit off the unit label is emptied, and PanelResize then gives it no width.
    UnitLabel->setText(ShowUnit ? QString::fromStdString(UnitText) : QString());
    PanelResize();
}

void TQDNumericOut::PanelResize() {
    const int w = width(), h = height(), f = FrameWidth;
    // Measured here, so that a new font takes its room at once.
    UnitWidth = ShowUnit ? QFontMetrics(UnitLabel->font()).horizontalAdvance(UnitLabel->text()) : 0;
    const int tc = QFontMetrics(NameLabel->font()).horizontalAdvance(NameLabel->text());
    const int labelHeight = std::max(0, h - 2 * f - 3);
    NameLabel->setGeometry(f + 3, f + 3, tc, labelHeight);
    // The button is a square as high as the inside of the frame, placed at the right edge.
    const int button = std::max(0, h - 2 * f);
    SendButton->setGeometry(w - f - button, f, button, button);
    const int unitLeft = w - f - 3 - UnitWidth - button;
    UnitLabel->setGeometry(unitLeft, f + 3, UnitWidth, labelHeight);
    // With width 200, height 40, frame 2, no caption and a 20-pixel unit: button 36 at x 162, unit
    // at 139, edit from 2 and 132 wide; without the unit, the edit is 160 wide and ends where the
    // button begins; a 50-pixel caption moves the edit's start to 60.
    const int editLeft = tc > 0 ? f + 3 + tc + 5 : f;
    const int editWidth = UnitWidth > 0 ? unitLeft - editLeft - 5 : w - f - button - editLeft;
    Edit->setGeometry(editLeft, f, std::max(0, editWidth), button);
}

// ---------------------------------------------------------------- accessors

void TQDNumericOut::SetUnitText(std::string& s) {
    // The unit is cut to kMaxUnitLength characters; UpdateCaptions also redoes the layout for its
    // new width.
    UnitText = FirstCharacters(s, kMaxUnitLength);
    UpdateCaptions();
    PropertyChanged();
}

// Runs after any of the three show flags changes, through the Then calls in Describe.
void TQDNumericOut::CaptionChanged() {
    UpdateCaptions();
    PropertyChanged();
}

void TQDNumericOut::GetEditText(std::string& s) {
    s = Edit->text().toStdString();
}

// Loading the "edittext" setting puts the stored text back into the edit, whether or not Accepts
// would have let it be typed.
void TQDNumericOut::SetEditText(std::string& s) {
    Edit->setText(QString::fromStdString(s));
    PropertyChanged();
}

// ---------------------------------------------------------------- the kind

void TQDNumericOut::Describe(TSchemaOf<TQDNumericOut>& s) {
    using D = TQDNumericOut;
    s.Title = "uqdnumericout.stitle";
    s.Description = "uqdnumericout.sdescription";
    s.DescriptionHeight = kDescriptionHeight;
    AddNameSetting(s, 1);
    AddSourceSetting(s, 1);
    // For this instrument the source row is an output row with no caption: the source names the
    // channel it sends to.
    s.Amend("source").Row(srOutput, "", 1);
    s.String("unit", &D::GetUnitText, &D::SetUnitText).Row(srText, "uqdcontrols.sunit", 1);
    AddPlacementSettings(s, 2);
    s.Bool("showName", &D::ShowName).Then(&D::CaptionChanged).Beside("denom", "uqdcontrols.sshow");
    s.Bool("showSource", &D::ShowSource).Then(&D::CaptionChanged).Beside("source");
    s.Bool("showUnit", &D::ShowUnit).Then(&D::CaptionChanged).Beside("unit", "uqdcontrols.sshow");
    // No Then here: changing IntOnly leaves the edit's current text as it is and only affects
    // characters typed afterwards.
    s.Bool("intOnly", &D::IntOnly).Row(srCheck, "uqdnumericout.sintonly", 3);
    AddFontSetting(s, 4);
    AddFrameSettings(s, 4);
    // The typed text is stored under "edittext" and restored through SetEditText.
    s.String("edittext", &D::GetEditText, &D::SetEditText);
}
