// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDLed.h"

#include "instruments/uQDKind.h"

#include <algorithm>

namespace uqdled {
// Texts of the LED's property page; the description's German default spells out the
// value-to-colour rule that ColorOf implements.
TText stitle{"uqdled.stitle", "LED-Anzeige"};
TText sdescription{
    "uqdled.sdescription",
    "Eine einzelne LED. Die Anzahl der Leuchtfarben lässt sich bis 10 einstellen. Jede Farbe "
    "hat einen Index (0, 1, 2, 3 ...), über den der Eingang sie auswählt: Ein Eingangswert von "
    "0 zeigt die Nachtfarbe, ein Wert von 1 die Leuchtfarbe 1 und so weiter.\n"
    "Zwischenwerte werden aufgerundet."};
TText scolorqty{"uqdled.scolorqty", "Anzahl Farben"};
TText snightcolor{"uqdled.snightcolor", "Nachtfarbe"};
TText slightcolor{"uqdled.slightcolor", "LeuchtFarbe"};
} // namespace uqdled

namespace {
// Night (nearly black), green, red, yellow, orange, blue, pink, cyan, olive, dark green,
// near white.
constexpr std::array<std::uint32_t, TQDled::kMaxColors + 1> kDefaultColors{
    0x001122, 0x07F113, 0x0000FF, 0x00FFFF, 0x0080FF, 0xFF5413,
    0x8000FF, 0xFFFF00, 0x008080, 0x008000, 0xF5F5F5};

// Indices 1 to kMaxColors are the light colours; index 0, the night colour, has its own accessors
// and is rejected here.
bool ValidLight(int i) {
    return i >= 1 && i <= TQDled::kMaxColors;
}
} // namespace

// ---------------------------------------------------------------- life

TQDled::TQDled(TInstrumentHost* owner)
    : TQDElement(owner, ikLed), CaptionLabel(new QLabel(this)), LedColors(kDefaultColors) {
    // The LED reads a formula and sends nothing.
    IOKind = ioNumericInput;
    // Names and formulas are the user's text, never markup.
    CaptionLabel->setTextFormat(Qt::PlainText);
    CaptionLabel->setAlignment(Qt::AlignCenter);
    // The caption is drawn in the grey kCaptionColor.
    TFontSpec font;
    font.Color = kCaptionColor;
    Font.Set(font);
    Font.Show(CaptionLabel);
    CaptionLabel->show();
    resize(kDefaultSize, kDefaultSize);
    HasDisplay = true;
    // Before any value arrives, the LED is filled with the night colour.
    Frame->SetFill(LedColors[0]);
    UpdateCaptions();
}

// With ColorQty 3: v 0 becomes -0.000001, below step 0, night colour; 0.4 becomes 0.399999, light
// colour 1; 1.0000005 becomes 0.9999995, still colour 1 thanks to kTolerance; 2.5 passes steps 0
// to 2 and yields LedColors[3]; so does 7, since every value above ColorQty - 1 takes the last
// colour in use.
std::uint32_t TQDled::ColorOf(double v) const {
    v -= kTolerance;
    for (int i = 0; i < ColorQty; ++i)
        if (v < i) return LedColors[std::size_t(i)];
    // Also a value that is no number: it is below no step.
    return LedColors[std::size_t(ColorQty)];
}

// Only a numeric value changes the fill; a text value leaves the LED in its last colour.
void TQDled::UpdateDisplay() {
    const TValueCopy v = TakeValue();
    if (v.ValueIsNumber) Frame->SetFill(ColorOf(v.Value));
}

// Name "Pump" and formula "#5" with both flags give "Pump=#5"; with only ShowSource the caption is
// "=#5".
void TQDled::UpdateCaptions() {
    std::string caption;
    if (ShowDenom) caption = Denom;
    if (ShowSource) caption += "=" + Source;
    CaptionLabel->setText(QString::fromStdString(caption));
}

void TQDled::PanelResize() {
    const int f = FrameWidth;
    // The label fills the area inside the frame; its sizes are held at 0 when the frame is wider
    // than half the instrument.
    CaptionLabel->setGeometry(f, f, std::max(0, width() - 2 * f), std::max(0, height() - 2 * f));
}

// ---------------------------------------------------------------- accessors

void TQDled::SetColorQty(int& n) {
    // Out-of-range counts are clamped, so 0 becomes 1 and 12 becomes 10; n itself is not written
    // back.
    const int qty = std::clamp(n, 1, kMaxColors);
    // An unchanged count returns early, so nothing is redrawn and no property change is signalled.
    if (qty == ColorQty) return;
    ColorQty = qty;
    ShowCurrentValue();
    PropertyChanged();
}

void TQDled::SetNightColor(std::uint32_t& c) {
    LedColors[0] = c;
    ShowCurrentValue();
    PropertyChanged();
}

std::uint32_t TQDled::LightColor(int i) const {
    // An index outside 1 to kMaxColors reads as 0.
    return ValidLight(i) ? LedColors[std::size_t(i)] : 0;
}

void TQDled::SetLightColor(int i, std::uint32_t& c) {
    // An index outside 1 to kMaxColors is dropped without any change being signalled.
    if (!ValidLight(i)) return;
    LedColors[std::size_t(i)] = c;
    ShowCurrentValue();
    PropertyChanged();
}

void TQDled::CaptionChanged() {
    UpdateCaptions();
    PropertyChanged();
}

// ---------------------------------------------------------------- the kind

void TQDled::Describe(TSchemaOf<TQDled>& s) {
    using D = TQDled;
    s.Title = "uqdled.stitle";
    s.Description = "uqdled.sdescription";
    s.DescriptionHeight = kDescriptionHeight;
    AddNameSetting(s, 1);
    AddSourceSetting(s, 1);
    AddShowFlagSettings(s);
    AddPlacementSettings(s, 2);
    // The default "1" matches ColorQty's initial value, and the limits match the clamp in
    // SetColorQty.
    s.Integer("colorQty", &D::GetColorQty, &D::SetColorQty)
        .Row(srInteger, "uqdled.scolorqty", 3)
        .Limits(1, kMaxColors)
        .Default("1");
    s.Color("ledOff", &D::GetNightColor, &D::SetNightColor)
        .Row(srColor, "uqdled.snightcolor", 3)
        .Suffix(" (=0)");
    // Only the colours in use are written and shown.
    s.Color("ledColor", &D::LightColor, &D::SetLightColor)
        .Row(srColor, "uqdled.slightcolor", 3)
        .Family(1, kMaxColors)
        .When([](const D& d, int i) { return i <= d.ColorQty; });
    AddFontSetting(s, 4);
    AddFrameSettings(s, 4, false);
}
