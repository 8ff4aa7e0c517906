// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDStringSend.h"

#include "instruments/uQDKind.h"
#include "instruments/uSendField.h"
#include "ui/uColor.h"

#include <QFontMetrics>
#include <algorithm>

namespace uqdstringsend {
// Each text pairs a lookup key with its German default, and Describe names these same keys for the
// page title and description.
TText stitle{"uqdstringsend.stitle", "Zeichenausgabe"};
TText sdescription{"uqdstringsend.sdescription",
                   "Sendet eine beliebige Zeichenkette, die in das Textfeld eingegeben wird, an "
                   "den als Ausgang angegebenen Kanal.\n"
                   "Beispiel: Die Zeichenkette Test12 und Ausgang #5 ergeben den Befehl "
                   "#5STest12;\n"
                   "Ein Text mit \";\" oder \"#\" wird nicht gesendet."};
TText seditcolor{"uqdstringsend.seditcolor", "Farbe Schriftfeld"};
} // namespace uqdstringsend

// ---------------------------------------------------------------- life

TQDStringSend::TQDStringSend(TInstrumentHost* owner)
    : TQDElement(owner, ikStringSend), TextField(new TFramedField(this)), Edit(new TSendEdit(this)),
      SendButton(new TSendButton(this)), NameLabel(new QLabel(this)) {
    // The instrument only sends on its channel and never takes a value in.
    IOKind = ioOutput;
    // Fill and outline share one colour, so the field reads as a single grey block around the edit
    // and the button.
    TextField->SetFill(kFieldColor);
    TextField->SetOutline(kFieldColor);
    TextField->SetOutlineWidth(1);
    TextField->show();
    // Without a frame and with its background filled, the edit shows the Base and Window colours
    // that ApplyEditColor sets in its palette.
    Edit->setFrame(false);
    Edit->setAutoFillBackground(true);
    // editColor_ already holds its default here, because member initializers run before the
    // constructor body.
    ApplyEditColor();
    // Enter in the edit and a click on the button both go through Send, and the send state they
    // return is dropped.
    connect(Edit, &TSendEdit::EnterPressed, this, [this] { Send(); });
    connect(SendButton, &QToolButton::clicked, this, [this] { Send(); });
    Edit->show();
    SendButton->show();
    Font.Show(Edit);
    // A name is the user's text, never markup.
    NameLabel->setTextFormat(Qt::PlainText);
    NameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    NameLabel->hide();
    // UpdateCaptions ends in PanelResize, so the children are laid out for the default size set
    // just before it.
    resize(kDefaultWidth, kDefaultHeight);
    HasDisplay = false;
    UpdateCaptions();
}

int TQDStringSend::Send() {
    // The edit's text goes to SendText as UTF-8 and is not cleared, so the same text can be sent
    // again.
    return SendText(this, Edit->text().toStdString());
}

// ---------------------------------------------------------------- look

void TQDStringSend::UpdateCaptions() {
    std::string caption;
    // With both flags, Denom "Pump" and Source "#5" give "Pump => #5"; with only the source flag
    // the result is "=> #5". An empty part is left out.
    if (ShowName && !Denom.empty()) caption += Denom + " ";
    if (ShowSource && !Source.empty()) caption += "=> " + Source;
    NameLabel->setText(QString::fromStdString(caption));
    const bool shown = ShowName || ShowSource;
    // Room is kept whenever either flag is set, even when both parts are empty and the caption has
    // no text.
    CaptionHeight = shown ? QFontMetrics(NameLabel->font()).height() : 0;
    NameLabel->setVisible(shown);
    PanelResize();
}

void TQDStringSend::PanelResize() {
    const int w = width(), h = height(), f = FrameWidth;
    // The caption sits 6 px in from the left and 3 px down inside the frame.
    NameLabel->setGeometry(f + 6, f + 3, std::max(0, w - 2 * f - 6), CaptionHeight);
    // With a caption, the field starts 5 px below it; without one, it starts right at the frame.
    const int fieldTop = CaptionHeight != 0 ? f + CaptionHeight + 5 : f;
    const int fieldWidth = std::max(0, w - 2 * f);
    const int fieldHeight = std::max(0, h - fieldTop - f);
    TextField->setGeometry(f, fieldTop, fieldWidth, fieldHeight);
    // A square one pixel wider than the field's height is kept at the right for the button. For
    // example, at 200x50 with frame 1 and no caption, the field is 198x48, the edit is 149 wide
    // and the button is 50x50 at (150, 0).
    const int editWidth = std::max(0, fieldWidth - fieldHeight - 1);
    Edit->setGeometry(f + 1, fieldTop + 1, editWidth, std::max(0, fieldHeight - 2));
    // The button is 2 px larger than the field and starts 1 px above it, so it covers the field's
    // outline on three sides.
    const int button = fieldHeight + 2;
    SendButton->setGeometry(editWidth + f, fieldTop - 1, button, button);
}

// ---------------------------------------------------------------- accessors

void TQDStringSend::CaptionChanged() {
    // The layout changes first, because the caption height moves the field. Only then is the
    // change reported.
    UpdateCaptions();
    PropertyChanged();
}

void TQDStringSend::SetEditColor(std::uint32_t& c) {
    editColor_ = c;
    ApplyEditColor();
    PropertyChanged();
}

void TQDStringSend::ApplyEditColor() {
    QPalette pal = Edit->palette();
    // A line edit paints its text area with Base, and with auto-fill its background comes from
    // Window, so both are set.
    pal.setColor(QPalette::Base, QColorOf(editColor_));
    pal.setColor(QPalette::Window, QColorOf(editColor_));
    Edit->setPalette(pal);
}

void TQDStringSend::GetEditText(std::string& s) {
    // The text as it stands now is what the getter reports, including unsent typing.
    s = Edit->text().toStdString();
}

void TQDStringSend::SetEditText(std::string& s) {
    Edit->setText(QString::fromStdString(s));
    PropertyChanged();
}

// ---------------------------------------------------------------- the kind

void TQDStringSend::Describe(TSchemaOf<TQDStringSend>& s) {
    using D = TQDStringSend;
    // Group 1 holds the name and the output channel, group 2 placement, and group 3 font, colours
    // and frame.
    s.Title = "uqdstringsend.stitle";
    s.Description = "uqdstringsend.sdescription";
    s.DescriptionHeight = kDescriptionHeight;
    AddNameSetting(s, 1);
    AddSourceSetting(s, 1);
    // The shared source setting is re-rowed as an output row, since this kind only sends.
    s.Amend("source").Row(srOutput, "", 1);
    // The two flags are not rows of their own: each sits beside the row it governs. Both re-run
    // the caption layout when changed.
    s.Bool("showName", &D::ShowName).Then(&D::CaptionChanged).Beside("denom", "uqdcontrols.sshow");
    s.Bool("showSource", &D::ShowSource).Then(&D::CaptionChanged).Beside("source");
    AddPlacementSettings(s, 2);
    AddFontSetting(s, 3);
    s.Color("bckGndColor", &D::GetBckGndColor, &D::SetBckGndColor)
        .Row(srColor, "uqdcontrols.sbckgndcolor", 3);
    s.Color("editBackColor", &D::GetEditColor, &D::SetEditColor)
        .Row(srColor, "uqdstringsend.seditcolor", 3);
    AddFrameSettings(s, 3, false);
    // The edit text is declared with no page row, only its key and accessors.
    s.String("edittext", &D::GetEditText, &D::SetEditText);
}
