/*
 * An LED whose numeric input picks one of ColorQty + 1 colours, shown as the fill of its frame: 0
 * and below give the night colour, and a value over i - 1 up to i gives light colour i, up to the
 * last one. The colour table always holds kMaxColors + 1 entries, but only the first ColorQty + 1
 * are used. UseColors passes ColorQty with EntrySet to one "ledColor" family shared by all LEDs,
 * which the file entries and property rows are tied to. The light-colour accessors take their
 * index from TFileLoad::EntryIndex, so one pair serves all ten entries. Each setter redraws
 * through ShowCurrentValue and then reports PropertyChanged.
 */
#include "instruments/uQDled.h"

#include "instruments/uQDControlsStrings.h"
#include "instruments/uQDKind.h"

#include <algorithm>

namespace uqdled {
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

// Light colours are indices 1 to kMaxColors. Index 0 is the night colour, which has its own
// accessors.
bool ValidLight(int i) {
    return i >= 1 && i <= TQDled::kMaxColors;
}
} // namespace

// ---------------------------------------------------------------- life

TQDled::TQDled(TInstrumentHost* owner)
    : TQDElement(owner, ikLed), CaptionLabel(new QLabel(this)), LedColors(kDefaultColors) {
    // The LED reads a number on its input and sends nothing.
    IOKind = ioNumericInput;
    // Names and formulas are the user's text, never markup.
    CaptionLabel->setTextFormat(Qt::PlainText);
    CaptionLabel->setAlignment(Qt::AlignCenter);
    // A default font spec, recoloured to the caption colour, becomes the instrument's font, which
    // the label then shows.
    TFontSpec font;
    font.Color = kCaptionColor;
    Font.Set(font);
    Font.Show(CaptionLabel);
    CaptionLabel->show();
    resize(kDefaultSize, kDefaultSize);
    HasDisplay = true;
    // Before any value arrives, the LED shows the night colour.
    Frame->SetFill(LedColors[0]);
    UpdateCaptions();
}

std::uint32_t TQDled::ColorOf(double v) const {
    // The step is checked after subtracting the tolerance, so with two colours, 0 gives colour 0,
    // both 0.4 and 1 give colour 1, and 1.6 or 7 give colour 2. A value just above an integer, by
    // less than the tolerance, keeps that integer's colour.
    v -= kTolerance;
    for (int i = 0; i < ColorQty; ++i)
        if (v < i) return LedColors[std::size_t(i)];
    // Also a value that is no number: it is below no step.
    return LedColors[std::size_t(ColorQty)];
}

void TQDled::UpdateDisplay() {
    const TValueCopy v = TakeValue();
    // A value that is not a number leaves the current fill unchanged.
    if (v.ValueIsNumber) Frame->SetFill(ColorOf(v.Value));
}

void TQDled::UpdateCaptions() {
    std::string caption;
    // Denom "Lamp" with source "#3" gives "Lamp=#3", and with only the source flag the caption is
    // "=#3".
    if (ShowDenom) caption = Denom;
    if (ShowSource) caption += "=" + Source;
    CaptionLabel->setText(QString::fromStdString(caption));
}

void TQDled::PanelResize() {
    const int f = FrameWidth;
    // The label covers the whole area inside the frame, so the centred caption sits over the lit
    // surface.
    CaptionLabel->setGeometry(f, f, std::max(0, width() - 2 * f), std::max(0, height() - 2 * f));
}

// ---------------------------------------------------------------- accessors

TQDFamily& TQDled::Family() {
    // A function-local static, made on first use and shared by every LED.
    static TQDFamily family("ledColor");
    return family;
}

void TQDled::UseColors() {
    Family().Use(EntrySet, ColorQty);
}

void TQDled::GetColorQty(int& n) {
    n = ColorQty;
    // Reading the count also updates the family. Since a save reads colorQty before the colours,
    // only the colours in use are written.
    UseColors();
}

void TQDled::SetColorQty(int& n) {
    // Values are clamped to 1 to kMaxColors, and an unchanged count does nothing.
    const int qty = std::clamp(n, 1, kMaxColors);
    if (qty == ColorQty) return;
    ColorQty = qty;
    UseColors();
    // The mapping from value to colour changed, so the current value is shown again.
    ShowCurrentValue();
    PropertyChanged();
}

void TQDled::SetNightColor(std::uint32_t& c) {
    LedColors[0] = c;
    ShowCurrentValue();
    PropertyChanged();
}

void TQDled::GetLightColor(std::uint32_t& c) {
    // An index outside 1 to kMaxColors leaves c as the caller passed it.
    const int i = TFileLoad::EntryIndex;
    if (ValidLight(i)) c = LedColors[std::size_t(i)];
}

void TQDled::SetLightColor(std::uint32_t& c) {
    const int i = TFileLoad::EntryIndex;
    // An index outside 1 to kMaxColors stores nothing and reports no change.
    if (!ValidLight(i)) return;
    LedColors[std::size_t(i)] = c;
    ShowCurrentValue();
    PropertyChanged();
}

void TQDled::SetShowDenom(bool& b) {
    ShowDenom = b;
    UpdateCaptions();
    PropertyChanged();
}

void TQDled::SetShowSource(bool& b) {
    ShowSource = b;
    UpdateCaptions();
    PropertyChanged();
}

// ---------------------------------------------------------------- the kind

void TQDled::DeclareEntries(TFLSetOf<TQDled>& set) {
    using D = TQDled;
    set.String("denom", &D::GetDenom, &D::SetDenom);
    set.String("source", &D::GetSourceText, &D::SetSourceText);
    set.Bool("showDenom", &D::GetShowDenom, &D::SetShowDenom);
    set.Bool("showSource", &D::GetShowSource, &D::SetShowSource);
    AddPlacementEntries(set);
    // Read before the colours, so that saving writes exactly the colours in use.
    set.Integer("colorQty", &D::GetColorQty, &D::SetColorQty);
    set.Color("ledOff", &D::GetNightColor, &D::SetNightColor);
    for (int i = 1; i <= kMaxColors; ++i) {
        // Each light colour's key comes from the family, and the entry carries the index that the
        // accessors read back. Only colour 1 starts active; UseColors sets this for the actual
        // count.
        TFLEColor& entry = set.Color(Family().Key(i), &D::GetLightColor, &D::SetLightColor);
        entry.Index = i;
        entry.Active = i == 1;
    }
    set.Font("font", &D::GetFont, &D::SetFont);
    set.Color("frameColor", &D::GetFrameColor, &D::SetFrameColor);
    set.Integer("framewidth", &D::GetFrameWidth, &D::SetFrameWidth);
}

void TQDled::AddPropertyRows() {
    using namespace uqdcontrols;
    using D = TQDled;
    TEEETitel::Add(uqdled::stitle);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add<D>(sname, sshow, &D::GetDenom, &D::SetDenom, &D::GetShowDenom,
                                &D::SetShowDenom);
    TEEEEingangUAuswahl::Add<D>(&D::GetSourceText, &D::SetSourceText, &D::GetShowSource,
                                &D::SetShowSource);
    TEEELinie::Add();
    AddPlacementRows();
    TEEELinie::Add();
    TEEEIntFeld::Add<D>(uqdled::scolorqty, &D::GetColorQty, &D::SetColorQty);
    // The "(=0)" and "(=1)" to "(=10)" suffixes show which input value selects each colour.
    TEEEFarbe::Add<D>(uqdled::snightcolor + QStringLiteral(" (=0)"), &D::GetNightColor,
                      &D::SetNightColor);
    for (int i = 1; i <= kMaxColors; ++i) {
        const QString caption = uqdled::slightcolor + QStringLiteral(" (=%1)").arg(i);
        // Each light-colour row is handed to the family, which shows or hides it according to the
        // count.
        Family().Row(i, TEEEFarbe::Add<D>(caption, &D::GetLightColor, &D::SetLightColor));
    }
    TEEELinie::Add();
    AddFontRow();
    TEEEFarbe::Add<TQDElement>(sframecolor, &TQDElement::GetFrameColor, &TQDElement::SetFrameColor);
    TEEEIntFeld::Add<TQDElement>(sframewidth, &TQDElement::GetFrameWidth,
                                 &TQDElement::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(kDescriptionHeight, uqdled::sdescription);
    TEEELinie::Add();
    // The hidden colour rows leave no gap.
    TPropertyEditor::ArrangeRows();
}
