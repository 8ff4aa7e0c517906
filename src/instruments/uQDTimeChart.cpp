// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDTimeChart.h"

#include "instruments/uQDKind.h"

namespace uqdtimechart {
// Each text pairs a lookup key with its German default. The description's key, "stchdescr", is
// also the one Describe names.
TText stitle{"uqdtimechart.stitle", "Zeitdiagramm"};
TText sdescription{
    "uqdtimechart.stchdescr",
    "Zeichnet numerische Werte (\"F\") auf, die aus der als Eingang angegebenen Formel "
    "berechnet werden.\n"
    "Die Aufzeichnung erfolgt im Abstand der \"Abtastperiode\" (in Sekunden) aus dem internen "
    "Speicher, der Eingang muss also nicht im selben Takt aktualisiert werden.\n"
    "Mit \"Aufzeichnung: Jeder Wert\" wird jeder Wert der Formel zu seiner Ankunftszeit "
    "aufgezeichnet.\n"
    "Im Betrieb hält die Pause-Taste (oder die Leertaste) die Ansicht an, während weiter "
    "aufgezeichnet wird; \"A|B\" zeigt Messcursor mit ihren Werten.\n"
    "Beispiel: Eingang \"#5\", mit dem Befehl \"#5F12,3;\" wird 12,3 aufgezeichnet."};
TText scurvecolor{"uqdtimechart.scurvecolor", "Farbe Messkurve"};
} // namespace uqdtimechart

TQDTimeChart::TQDTimeChart(TInstrumentHost* owner) : TQDChartBase(owner, ikTimeChart, 1) {
    // The chart is its own only input, so values it receives feed curve 0.
    Inputs = {this};
    // Curve 0's default colour is set before the captions are laid out.
    SetDefaultCurveColor(0, kCurveColor);
    UpdateCaptions();
}

void TQDTimeChart::SetValue(double v) {
    // The base stores the value first, and then the value is handed to the chart as a sample for
    // curve 0.
    TQDElement::SetValue(v);
    ValueArrived(0, v);
}

std::optional<std::string> TQDTimeChart::CaptionText() const {
    // Returning nullopt, rather than an empty string, when no flag is set lets the base tell "no
    // caption" apart from an empty one.
    if (!ShowName && !ShowUnit && !ShowSource) return std::nullopt;
    std::string caption = NameAndUnit();
    // Whatever NameAndUnit gives is followed by " =" and the source, so for source "#5" the
    // caption ends in " =#5".
    if (ShowSource) caption += " =" + Source;
    return caption;
}

// ---------------------------------------------------------------- the kind

void TQDTimeChart::Describe(TSchemaOf<TQDTimeChart>& s) {
    using D = TQDTimeChart;
    s.Title = "uqdtimechart.stitle";
    s.Description = "uqdtimechart.stchdescr";
    s.DescriptionHeight = kDescriptionHeight;
    AddNameSetting(s, 1);
    AddSourceSetting(s, 1);
    // The unit text is saved under "unit" and edited in group 1 beside the name and source.
    s.String("unit", &D::UnitText, &D::SetUnitText).Row(srText, "uqdcontrols.sunit", 1);
    AddPlacementSettings(s, 2);
    // Both flags pass the field itself as getter and setter, then re-lay the caption through
    // CaptionChanged.
    s.Bool("showName", &D::ShowName, &D::ShowName)
        .Then(&D::CaptionChanged)
        .Beside("denom", "uqdcontrols.sshow");
    s.Bool("showSource", &D::ShowSource).Then(&D::CaptionChanged).Beside("source");
    s.Bool("showUnit", &D::ShowUnit, &D::ShowUnit)
        .Then(&D::CaptionChanged)
        .Beside("unit", "uqdcontrols.sshow");
    // The chart's shared settings start at group 3. This kind's curve colour and frame go in group
    // 6.
    AddChartSettings(s, 3);
    // The one curve is curve 0.
    s.Color("curveColor", &D::CurveColor, &D::SetCurveColor)
        .Row(srColor, "uqdtimechart.scurvecolor", 6)
        .Order(-2);
    AddFrameSettings(s, 6, false);
}
