#include "instruments/uQDButton.h"

#include "instruments/uQDControlsStrings.h"
#include "instruments/uQDKind.h"
#include "project/uFileLoaderText.h"

#include <QMouseEvent>
#include <QPointer>
#include <algorithm>

namespace uqdbutton {
TText stitle{"uqdbutton.stitle", "Taster"};
TText sdescription{"uqdbutton.sdescription",
                   "Beim Drücken des Tasters wird der Wert 1 als numerischer Befehl (\"F\") "
                   "gesendet. Im Modus \"Ein-Aus-Signal\" wird beim Herunterdrücken der Wert 1 "
                   "und beim Loslassen der Wert 0 gesendet.\n"
                   "Beispiel: Ausgang \"#5\", ein Druck ergibt den Befehl #5F1;\n"
                   "Ein Freitext mit \";\" oder \"#\" wird nicht gesendet."};
TText sstart{"uqdbutton.sstart", "Start"};
TText smode{"uqdbutton.smode", "Modus"};
TText smodestandard{"uqdbutton.smodestandard", "Standard (F1)"};
TText smodedouble{"uqdbutton.smodedouble", "Ein-Aus-Signal (F1+F0)"};
TText smodefreetext{"uqdbutton.smodefreetext", "Freitext Zeichen (S)"};
TText smodefreenumber{"uqdbutton.smodefreenumber", "Freitext Zahl (F)"};
TText sfreetext{"uqdbutton.sfreetext", "Ausgabetext (S):"};
TText sfreenumber{"uqdbutton.sfreenumber", "Ausgabewert (F):"};
} // namespace uqdbutton

namespace {
// Declared once for the kind; the mode decides which of them a button writes.
TFLEintrag* freeTextEntry = nullptr;
TFLEintrag* freeNumberEntry = nullptr;
// Rows of the kind's page, rebuilt with the page.
QPointer<TEEEintrag> freeTextRow;
QPointer<TEEEintrag> freeNumberRow;

// A button caption shows "&" as it is, not as a shortcut mark.
QString ButtonCaption(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

// ---------------------------------------------------------------- control

void TButtonControl::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    event->accept();
    emit MousePressed();
}

void TButtonControl::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event);
    event->accept();
    emit MouseReleased();
}

// ---------------------------------------------------------------- life

TQDButton::TQDButton(TInstrumentHost* owner)
    : TQDElement(owner, ikButton), Button(new TButtonControl(this)) {
    IOKind = ioOutput;
    Frame->SetFill(kBackground);
    Button->setText(uqdbutton::sstart);
    Button->show();
    Font.Show(Button);
    connect(Button, &QPushButton::clicked, this, [this] { Clicked(); });
    connect(Button, &TButtonControl::MousePressed, this, [this] { Pressed(); });
    connect(Button, &TButtonControl::MouseReleased, this, [this] { Released(); });
    resize(kDefaultWidth, kDefaultHeight);
    HasDisplay = false;
    PanelResize();
}

// ---------------------------------------------------------------- sending

int TQDButton::Clicked() {
    switch (ButtonMode) {
    case bmStandard:
        return SendNumberText(this, "1");
    case bmFreeText:
        return SendText(this, FreeText);
    case bmFreeNumber:
        return SendFreeNumber();
    default:
        return 0;
    }
}

int TQDButton::Pressed() {
    return ButtonMode == bmDoubleNotify ? SendNumberText(this, "1") : 0;
}

int TQDButton::Released() {
    return ButtonMode == bmDoubleNotify ? SendNumberText(this, "0") : 0;
}

int TQDButton::SendFreeNumber() {
    // The number as the project file writes it; a value without number text is refused.
    std::string text;
    fltext::WriteReal(text, FreeNumber == 0 ? 0.0 : FreeNumber);
    return SendNumberText(this, text);
}

// ---------------------------------------------------------------- look

void TQDButton::UpdateCaptions() {
    std::string caption;
    if (ShowDenom && ShowSource)
        caption = Denom + " =>" + Source;
    else if (ShowDenom)
        caption = Denom;
    else if (ShowSource)
        caption = "=>" + Source;
    Button->setText(ButtonCaption(caption));
}

void TQDButton::PanelResize() {
    const int f = FrameWidth;
    // The button covers the frame's inner edge by one pixel on each side.
    Button->setGeometry(f - 1, f - 1, std::max(0, width() - 2 * f + 2),
                        std::max(0, height() - 2 * f + 2));
}

// ---------------------------------------------------------------- accessors

void TQDButton::SetShowDenom(bool& b) {
    ShowDenom = b;
    UpdateCaptions();
    PropertyChanged();
}

void TQDButton::SetShowSource(bool& b) {
    ShowSource = b;
    UpdateCaptions();
    PropertyChanged();
}

void TQDButton::GetButtonMode(std::int32_t& m) {
    m = ButtonMode;
    ApplyMode();
}

void TQDButton::SetButtonMode(std::int32_t& m) {
    if (m < 0 || m >= bmModeCount) return;
    ButtonMode = m;
    ApplyMode();
    // The row that just appeared shows this button's value.
    if (TPropertyEditor::EditedElement() == this) TPropertyEditor::RefreshProperties();
}

void TQDButton::ApplyMode() {
    const bool text = ButtonMode == bmFreeText;
    const bool number = ButtonMode == bmFreeNumber;
    if (freeTextEntry) freeTextEntry->Active = text;
    if (freeNumberEntry) freeNumberEntry->Active = number;
    // The page shows the rows of the button being edited, not of one being saved.
    if (TPropertyEditor::EditedElement() != this) return;
    if (freeTextRow) freeTextRow->setVisible(text);
    if (freeNumberRow) freeNumberRow->setVisible(number);
    TPropertyEditor::ArrangeRows();
}

// ---------------------------------------------------------------- the kind

void TQDButton::DeclareEntries(TFLSetOf<TQDButton>& set) {
    using D = TQDButton;
    set.String("denom", &D::GetDenom, &D::SetDenom);
    set.String("source", &D::GetSourceText, &D::SetSourceText);
    set.Bool("showDenom", &D::GetShowDenom, &D::SetShowDenom);
    set.Bool("showSource", &D::GetShowSource, &D::SetShowSource);
    AddPlacementEntries(set);
    set.Enum("mode", {"standard", "doubleNotify", "freeText", "freeNumber"}, &D::GetButtonMode,
             &D::SetButtonMode);
    freeTextEntry = &set.String("freeText", &D::GetFreeText, &D::SetFreeText);
    freeNumberEntry = &set.Real("freeNumber", &D::GetFreeNumber, &D::SetFreeNumber);
    freeTextEntry->Active = false;
    freeNumberEntry->Active = false;
    set.Font("font", &D::GetFont, &D::SetFont);
    set.Color("frameColor", &D::GetFrameColor, &D::SetFrameColor);
    set.Integer("framewidth", &D::GetFrameWidth, &D::SetFrameWidth);
}

void TQDButton::AddPropertyRows() {
    using namespace uqdcontrols;
    using namespace uqdbutton;
    using D = TQDButton;
    TEEETitel::Add(stitle);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add<D>(sname, sshow, &D::GetDenom, &D::SetDenom, &D::GetShowDenom,
                                &D::SetShowDenom);
    TEEEAusgangUAuswahl::Add<D>(&D::GetSourceText, &D::SetSourceText, &D::GetShowSource,
                                &D::SetShowSource);
    TEEELinie::Add();
    AddPlacementRows();
    TEEELinie::Add();
    TEEEAuswahlbox::Add<D>(
        smode,
        {smodestandard.Text(), smodedouble.Text(), smodefreetext.Text(), smodefreenumber.Text()},
        &D::GetButtonMode, &D::SetButtonMode);
    freeTextRow = TEEEZeichenfeld::Add<D>(sfreetext, &D::GetFreeText, &D::SetFreeText);
    freeNumberRow = TEEERealFeld::Add<D>(sfreenumber, &D::GetFreeNumber, &D::SetFreeNumber);
    TEEELinie::Add();
    AddFontRow();
    TEEEFarbe::Add<D>(sframecolor, &D::GetFrameColor, &D::SetFrameColor);
    TEEEIntFeld::Add<D>(sframewidth, &D::GetFrameWidth, &D::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(kDescriptionHeight, sdescription);
    TEEELinie::Add();
}
