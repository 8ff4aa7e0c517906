#include "instruments/uQDTimeChart.h"
#include "instruments/uQDControlsStrings.h"

#include "instruments/uQDKind.h"

namespace uqdtimechart {
TText stitle{"uqdtimechart.stitle", "Zeitdiagramm"};
TText sdescription{
    "uqdtimechart.stchdescr",
    "Zeichnet numerische Werte (\"F\") auf, die aus der als Eingang angegebenen Formel "
    "berechnet werden.\n"
    "Die Aufzeichnung erfolgt im Abstand der \"Abtastperiode\" (in Sekunden) aus dem internen "
    "Speicher, der Eingang muss also nicht im selben Takt aktualisiert werden.\n"
    "Beispiel: Eingang \"#5\", mit dem Befehl \"#5F12,3;\" wird 12,3 aufgezeichnet."};
TText scurvecolor{"uqdtimechart.scurvecolor", "Farbe Messkurve"};
} // namespace uqdtimechart

TQDTimeChart::TQDTimeChart(TInstrumentHost* owner) : TQDChartBase(owner, ikTimeChart, 1) {
    Inputs = {this};
    SetDefaultCurveColor(0, kCurveColor);
    UpdateCaptions();
}

void TQDTimeChart::SetValue(double v) {
    TQDElement::SetValue(v);
    MarkSeen();
}

std::optional<std::string> TQDTimeChart::CaptionText() const {
    if (!ShowName && !ShowUnit && !ShowSource) return std::nullopt;
    std::string caption = NameAndUnit();
    if (ShowSource) caption += " =" + Source;
    return caption;
}

void TQDTimeChart::SetShowSource(bool& b) {
    ShowSource = b;
    UpdateCaptions();
    PropertyChanged();
}

// ---------------------------------------------------------------- the kind

void TQDTimeChart::DeclareEntries(TFLSetOf<TQDTimeChart>& set) {
    using D = TQDTimeChart;
    set.String("denom", &D::GetDenom, &D::SetDenom);
    set.String("source", &D::GetSourceText, &D::SetSourceText);
    set.String("unit", &D::GetUnitText, &D::SetUnitText);
    AddPlacementEntries(set);
    set.Bool("showName", &D::GetShowName, &D::SetShowName);
    set.Bool("showSource", &D::GetShowSource, &D::SetShowSource);
    set.Bool("showUnit", &D::GetShowUnit, &D::SetShowUnit);
    AddChartEntries(set);
    set.Color("curveColor", &D::GetCurveColor<0>, &D::SetCurveColor<0>);
    set.Color("frameColor", &D::GetFrameColor, &D::SetFrameColor);
    set.Integer("framewidth", &D::GetFrameWidth, &D::SetFrameWidth);
}

void TQDTimeChart::AddPropertyRows() {
    using namespace uqdcontrols;
    using namespace uqdtimechart;
    using D = TQDTimeChart;
    TEEETitel::Add(stitle);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add<D>(sname, sshow, &D::GetDenom, &D::SetDenom, &D::GetShowName,
                                &D::SetShowName);
    TEEEEingangUAuswahl::Add<D>(&D::GetSourceText, &D::SetSourceText, &D::GetShowSource,
                                &D::SetShowSource);
    TEEEZeichenUAuswahl::Add<D>(sunit, sshow, &D::GetUnitText, &D::SetUnitText, &D::GetShowUnit,
                                &D::SetShowUnit);
    TEEELinie::Add();
    AddPlacementRows();
    TEEELinie::Add();
    AddChartScaleRows<D>();
    TEEEFarbe::Add<D>(scurvecolor, &D::GetCurveColor<0>, &D::SetCurveColor<0>);
    TEEEFont::Add<D>(sfont, &D::GetFont, &D::SetChartFont);
    TEEEFarbe::Add<D>(uqdchart::splotcolor, &D::GetPlotColor, &D::SetPlotColor);
    AddFrameRows();
    TEEELinie::Add();
    TEEEBeschreibung::Add(kDescriptionHeight, sdescription);
    TEEELinie::Add();
}
