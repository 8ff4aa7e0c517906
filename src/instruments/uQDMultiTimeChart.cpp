// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDMultiTimeChart.h"

#include "instruments/uQDKind.h"

namespace uqdmultitimechart {
// The %1 in sinput and scurvecolor is where the curve number goes; Describe passes k + 1 through
// CaptionNumber.
TText stitle{"uqdmultitimechart.stitle", "Mehrfach-Zeitdiagramm"};
TText sdescription{
    "uqdmultitimechart.sdescription",
    "Zeichnet wie das Zeitdiagramm auf, jedoch vier Kurven, die durch ihre jeweilige Formel "
    "bestimmt werden.\n"
    "Die Aufzeichnung erfolgt im Abstand der \"Abtastperiode\" (in Sekunden).\n"
    "Mit \"Aufzeichnung: Jeder Wert\" wird jeder Wert der Formel zu seiner Ankunftszeit "
    "aufgezeichnet.\n"
    "Im Betrieb hält die Pause-Taste (oder die Leertaste) die Ansicht an, während weiter "
    "aufgezeichnet wird; \"A|B\" zeigt Messcursor mit ihren Werten.\n"
    "Beispiel: Eingang \"#5\", mit dem Befehl \"#5F12,3;\" wird 12,3 aufgezeichnet."};
TText sinput{"uqdmultitimechart.sinput", "Eingang Kanal %1"};
TText sactive{"uqdmultitimechart.sactive", "Aktiv"};
TText scurvecolor{"uqdmultitimechart.scurvecolor", "Farbe Messkurve %1"};
TText slegend{"uqdmultitimechart.slegend", "Legende"};
} // namespace uqdmultitimechart

namespace {
// Curve 1 starts with "#5", and each further curve adds 2 to it, so four new curves show at
// different heights.
constexpr std::array<const char*, TQDChartBase::kMaxCurves> kDefaultFormulas{"#5", "#5+2", "#5+4",
                                                                             "#5+6"};
} // namespace

// The input of curves 2 to 4: a value of any curve makes the chart draw.
class TQDMultiTimeChart::TCurveInput : public TQDElement {
public:
    // A hidden numeric input belonging to the chart; curve is 1, 2 or 3, its index among the
    // chart's curves.
    TCurveInput(TQDMultiTimeChart* chart, int curve)
        : TQDElement(chart), chart_(chart), curve_(curve) {
        IOKind = ioNumericInput;
        hide();
    }
    // The value is stored like any element's, then handed to the chart under this input's curve
    // index.
    void SetValue(double v) override {
        TQDElement::SetValue(v);
        chart_->ValueArrived(curve_, v);
    }

private:
    TQDMultiTimeChart* chart_;
    int curve_;
};

TQDMultiTimeChart::TQDMultiTimeChart(TInstrumentHost* owner)
    : TQDChartBase(owner, ikMultiTimeChart, kMaxCurves) {
    SetSource(kDefaultFormulas[0]);
    // Inputs lists the chart first and then the three curve inputs in order, so Inputs[k] feeds
    // curve k.
    Inputs = {this};
    for (std::size_t k = 0; k < CurveInputs.size(); ++k) {
        CurveInputs[k] = new TCurveInput(this, int(k) + 1);
        CurveInputs[k]->SetSource(kDefaultFormulas[k + 1]);
        Inputs.push_back(CurveInputs[k]);
    }
    for (int k = 0; k < kMaxCurves; ++k)
        SetDefaultCurveColor(k, kCurveColors[std::size_t(k)]);
    Chart->ShowLegend(ShowLegend);
    UpdateCaptions();
    // Runs after all four formulas are set, so the first legend captions include every curve's
    // formula.
    SourceChanged();
}

TQDMultiTimeChart::~TQDMultiTimeChart() {
    // The sampler reads the inner parts; they leave the sheet and the channel lists
    // before the chart does.
    StopSampling();
    // Each curve input is deleted and its slot cleared, only after sampling has stopped.
    for (TQDElement*& input : CurveInputs) {
        delete input;
        input = nullptr;
    }
}

void TQDMultiTimeChart::SetValue(double v) {
    TQDElement::SetValue(v);
    // The chart's own input is curve 0.
    ValueArrived(0, v);
}

void TQDMultiTimeChart::SourceChanged() {
    TQDChartBase::SourceChanged();
    // The legend names each curve by its formula.
    for (int k = 0; k < kMaxCurves; ++k)
        Chart->SetSeriesCaption(k, QString::fromStdString(CurveSource(k)));
}

void TQDMultiTimeChart::LegendChanged() {
    Chart->ShowLegend(ShowLegend);
}

std::optional<std::string> TQDMultiTimeChart::CaptionText() const {
    // With neither the name nor the unit shown, there is no caption at all.
    if (!ShowName && !ShowUnit) return std::nullopt;
    return NameAndUnit();
}

void TQDMultiTimeChart::ShowCompileColor() {
    // All four formulas empty gives the empty colour, any formula that is neither usable nor empty
    // gives the error colour, and otherwise the OK colour; for example curve 1 usable, curve 2
    // empty and curve 3 failing gives the error colour.
    bool allEmpty = InputEmpty, eachUsable = InputOk || InputEmpty;
    for (const TQDElement* input : CurveInputs) {
        allEmpty = allEmpty && input->InputEmpty;
        eachUsable = eachUsable && (input->InputOk || input->InputEmpty);
    }
    Frame->SetOutline(allEmpty     ? kCompileEmptyColor
                      : eachUsable ? kCompileOkColor
                                   : kCompileErrorColor);
    ShowFormulaProblem();
}

std::string TQDMultiTimeChart::CurveSource(int k) const {
    // k must be 0 to kMaxCurves - 1: 0 reads the chart's own Source, and k = 2 reads
    // CurveInputs[1].
    return k == 0 ? Source : CurveInputs[std::size_t(k - 1)]->Source;
}

void TQDMultiTimeChart::SetCurveSource(int k, std::string& s) {
    if (k == 0) {
        // Curve 0 goes through the chart's own source setter and skips the legend refresh and
        // change signal below.
        SetSourceText(s);
        return;
    }
    // Formulas of curves 2 to 4 are cut to kMaxFormulaLength characters before the inner input
    // takes them.
    CurveInputs[std::size_t(k - 1)]->SetSource(s.substr(0, kMaxFormulaLength));
    // Refreshes the legend so it names the curve by its new formula.
    SourceChanged();
    PropertyChanged();
}

void TQDMultiTimeChart::SetSourceActive(int k, bool& b) {
    // Only hides or shows the series; the curve's value still reaches the chart through its input.
    SourceActive[std::size_t(k)] = b;
    Chart->SetSeriesVisible(k, b);
    PropertyChanged();
}

// ---------------------------------------------------------------- the kind

void TQDMultiTimeChart::Describe(TSchemaOf<TQDMultiTimeChart>& s) {
    using D = TQDMultiTimeChart;
    s.Title = "uqdmultitimechart.stitle";
    s.Description = "uqdmultitimechart.sdescription";
    s.DescriptionHeight = kDescriptionHeight;
    // File keys and captions count curves from 1, so k = 0 gives "source1", "source1Active" and
    // "curve1Color".
    auto number = [](int k) { return std::to_string(k + 1); };
    AddNameSetting(s, 1);
    for (int k = 0; k < kMaxCurves; ++k)
        s.String(
             "source" + number(k), [k](const D& d) { return d.CurveSource(k); },
             [k](D& d, std::string& v) { d.SetCurveSource(k, v); })
            .Row(srInput, "uqdmultitimechart.sinput", 1)
            .CaptionNumber(k + 1);
    s.String("unit", &D::UnitText, &D::SetUnitText).Row(srText, "uqdcontrols.sunit", 1);
    AddPlacementSettings(s, 2);
    // The same member serves as getter and setter; CaptionChanged runs after a change so the
    // caption follows the flag.
    s.Bool("showName", &D::ShowName, &D::ShowName)
        .Then(&D::CaptionChanged)
        .Beside("denom", "uqdcontrols.sshow");
    s.Bool("showUnit", &D::ShowUnit, &D::ShowUnit)
        .Then(&D::CaptionChanged)
        .Beside("unit", "uqdcontrols.sshow");
    for (int k = 0; k < kMaxCurves; ++k)
        s.Bool(
             "source" + number(k) + "Active", [k](const D& d) { return d.GetSourceActive(k); },
             [k](D& d, bool& b) { d.SetSourceActive(k, b); })
            .Beside("source" + number(k), "uqdmultitimechart.sactive");
    AddChartSettings(s, 3);
    // A stored chart without the "legend" key loads with ShowLegend false, whereas a new chart
    // starts with it true.
    s.Bool("legend", &D::ShowLegend)
        .Then(&D::LegendChanged)
        .Row(srCheck, "uqdmultitimechart.slegend", 6)
        .AbsentMeans("false");
    for (int k = 0; k < kMaxCurves; ++k)
        s.Color(
             "curve" + number(k) + "Color", [k](const D& d) { return d.CurveColor(k); },
             [k](D& d, std::uint32_t& c) { d.SetCurveColor(k, c); })
            .Row(srColor, "uqdmultitimechart.scurvecolor", 6)
            .CaptionNumber(k + 1)
            .Order(-2);
    AddFrameSettings(s, 6, false);
}
