// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDRemoteLabel.h"

#include "instruments/uQDKind.h"

#include <algorithm>

namespace uqdremotelabel {
TText stitle{"uqdremotelabel.stitle", "Fernanzeige"};
TText sdescription{
    "uqdremotelabel.sdescription",
    "Zeigt eine Zeichenkette (\"S\") an, die auf dem als Signaleingang angegebenen Kanal "
    "eintrifft.\n"
    "Beispiel: Eingang #5, der Befehl #5SEins; zeigt Eins an."};
TText sempty{"uqdremotelabel.sempty", "leer"};
} // namespace uqdremotelabel

// ---------------------------------------------------------------- life

TQDRemoteLabel::TQDRemoteLabel(TInstrumentHost* owner)
    : TQDElement(owner, ikRemoteLabel), Label(new QLabel(this)) {
    // Marks the element as taking text; UpdateDisplay ignores numbers.
    IOKind = ioTextInput;
    // A device's text is shown as it came, never read as markup.
    Label->setTextFormat(Qt::PlainText);
    Label->setAlignment(Qt::AlignCenter);
    Label->setWordWrap(true);
    Font.Set(TFontLook::OfSize(kFontSize));
    Font.Show(Label);
    Label->show();
    resize(kDefaultWidth, kDefaultHeight);
    HasDisplay = true;
    // Starts out holding the translated placeholder as a text value.
    TextValue = uqdremotelabel::sempty.StdString();
    ValueIsNumber = false;
    PanelResize();
    UpdateDisplay();
}

void TQDRemoteLabel::PanelResize() {
    const int f = FrameWidth;
    // The label fills the area inside the frame, clamped to zero when the frame is too wide. For
    // example, 200x50 with frame 2 gives 196x46 at (2,2).
    Label->setGeometry(f, f, std::max(0, width() - 2 * f), std::max(0, height() - 2 * f));
}

// ---------------------------------------------------------------- values

void TQDRemoteLabel::UpdateDisplay() {
    const TValueCopy v = TakeValue();
    // A numeric value leaves the last text on the label.
    if (!v.ValueIsNumber) Label->setText(QString::fromStdString(v.TextValue));
}

void TQDRemoteLabel::ResetDisplay() {
    ShowText(uqdremotelabel::sempty.StdString());
}

// ---------------------------------------------------------------- the kind

void TQDRemoteLabel::Describe(TSchemaOf<TQDRemoteLabel>& s) {
    s.Title = "uqdremotelabel.stitle";
    s.Description = "uqdremotelabel.sdescription";
    s.DescriptionHeight = kDescriptionHeight;
    AddNameSetting(s, 1);
    AddSourceSetting(s, 1);
    // The second argument is the settings row; name and source share row 1, and font and frame
    // share row 3.
    AddPlacementSettings(s, 2);
    AddFontSetting(s, 3);
    AddFrameSettings(s, 3);
}
