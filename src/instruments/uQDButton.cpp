// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDButton.h"

#include "instruments/uQDKind.h"
#include "project/uFileLoaderText.h"

#include <QMouseEvent>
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
// A button caption shows "&" as it is, not as a shortcut mark.
QString ButtonCaption(const std::string& text) {
    // QPushButton reads a single "&" as a shortcut mark, so each one is doubled to show it
    // literally: "A&B" becomes "A&&B" and is shown as "A&B" with no underlined B.
    return QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

// ---------------------------------------------------------------- control

void TButtonControl::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first so the button keeps its pressed look. The event is then accepted
    // even when the base handler ignored it for a button other than the left one, and the signal
    // fires for any mouse button.
    QPushButton::mousePressEvent(event);
    event->accept();
    emit MousePressed();
}

void TButtonControl::mouseReleaseEvent(QMouseEvent* event) {
    // The base release handler is what emits clicked, so the clicked slot runs before
    // MouseReleased.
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
    // Every event is wired to a handler, and each handler checks ButtonMode itself. In standard
    // and free modes only the click sends; in the on-off mode only press and release send.
    connect(Button, &QPushButton::clicked, this, [this] { Clicked(); });
    connect(Button, &TButtonControl::MousePressed, this, [this] { Pressed(); });
    connect(Button, &TButtonControl::MouseReleased, this, [this] { Released(); });
    // PanelResize comes after the resize so the button is fitted to the default size.
    resize(kDefaultWidth, kDefaultHeight);
    HasDisplay = false;
    PanelResize();
}

// ---------------------------------------------------------------- sending

int TQDButton::Clicked() {
    // bmDoubleNotify falls to the default and sends nothing on click, because Pressed and Released
    // already sent its 1 and 0.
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
    // A negative zero compares equal to 0, so it is written as plain 0.0 rather than as a signed
    // zero.
    fltext::WriteReal(text, FreeNumber == 0 ? 0.0 : FreeNumber);
    return SendNumberText(this, text);
}

// ---------------------------------------------------------------- look

void TQDButton::UpdateCaptions() {
    std::string caption;
    // With Denom "Pump" and Source "#5": both flags give "Pump =>#5", only the source flag gives
    // "=>#5", and no flag gives an empty caption that replaces the "Start" text set in the
    // constructor.
    if (ShowDenom && ShowSource)
        caption = Denom + " =>" + Source;
    else if (ShowDenom)
        caption = Denom;
    else if (ShowSource)
        caption = "=>" + Source;
    Button->setText(ButtonCaption(caption));
}

void TQDButton::PanelResize() {
    // With FrameWidth 2 and width 100: x is 1 and the width is 100 - 4 + 2 = 98. std::max keeps
    // the size at 0 when the panel is narrower than its frames.
    const int f = FrameWidth;
    // The button covers the frame's inner edge by one pixel on each side.
    Button->setGeometry(f - 1, f - 1, std::max(0, width() - 2 * f + 2),
                        std::max(0, height() - 2 * f + 2));
}

// ---------------------------------------------------------------- accessors

void TQDButton::CaptionChanged() {
    UpdateCaptions();
    PropertyChanged();
}

void TQDButton::SetButtonMode(std::int32_t& m) {
    // An out-of-range mode leaves ButtonMode and the property page as they were.
    if (m < 0 || m >= bmModeCount) return;
    ButtonMode = m;
    // The row of the new mode's free value appears with this button's value.
    if (TPropertyEditor::EditedElement() == this) TPropertyEditor::RefreshProperties();
}

// ---------------------------------------------------------------- the kind

void TQDButton::Describe(TSchemaOf<TQDButton>& s) {
    using D = TQDButton;
    // These keys are the ids of the TText objects at the top of this file.
    s.Title = "uqdbutton.stitle";
    s.Description = "uqdbutton.sdescription";
    s.DescriptionHeight = kDescriptionHeight;
    AddNameSetting(s, 1);
    AddSourceSetting(s, 1);
    // The source row is amended to an output row, since the button only sends.
    s.Amend("source").Row(srOutput, "", 1);
    AddShowFlagSettings(s);
    AddPlacementSettings(s, 2);
    // The stored names follow the TButtonMode order, and the item texts follow the names.
    s.Enum("mode", {"standard", "doubleNotify", "freeText", "freeNumber"}, &D::ButtonMode,
           &D::SetButtonMode)
        .Row(srChoice, "uqdbutton.smode", 3)
        .Items({"uqdbutton.smodestandard", "uqdbutton.smodedouble", "uqdbutton.smodefreetext",
                "uqdbutton.smodefreenumber"});
    // Only the free value of the button's mode is written and shown.
    s.String("freeText", &D::FreeText)
        .Row(srText, "uqdbutton.sfreetext", 3)
        .When([](const D& d, int) { return d.ButtonMode == bmFreeText; });
    s.Real("freeNumber", &D::FreeNumber)
        .Row(srReal, "uqdbutton.sfreenumber", 3)
        .When([](const D& d, int) { return d.ButtonMode == bmFreeNumber; });
    // Font and frame share group 4, after the mode and its free value in group 3.
    AddFontSetting(s, 4);
    AddFrameSettings(s, 4, false);
}
