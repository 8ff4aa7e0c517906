#include "instruments/uQDMultiTimeChart.h"
#include "instruments/uQDControlsStrings.h"

#include "instruments/uQDKind.h"

namespace uqdmultitimechart {
TText stitle{"uqdmultitimechart.stitle", "Mehrfach-Zeitdiagramm"};
TText sdescription{
    "uqdmultitimechart.sdescription",
    "Zeichnet wie das Zeitdiagramm auf, jedoch vier Kurven, die durch ihre jeweilige Formel "
    "bestimmt werden.\n"
    "Die Aufzeichnung erfolgt im Abstand der \"Abtastperiode\" (in Sekunden).\n"
    "Beispiel: Eingang \"#5\", mit dem Befehl \"#5F12,3;\" wird 12,3 aufgezeichnet."};
TText sinput{"uqdmultitimechart.sinput", "Eingang Kanal %1"};
TText sactive{"uqdmultitimechart.sactive", "Aktiv"};
TText scurvecolor{"uqdmultitimechart.scurvecolor", "Farbe Messkurve %1"};
} // namespace uqdmultitimechart

namespace {
constexpr std::array<const char*, TQDChartBase::kMaxCurves> kDefaultFormulas{"#5", "#5+2", "#5+4",
                                                                             "#5+6"};
} // namespace

// The input of curves 2 to 4: a value of any curve makes the chart draw.
class TQDMultiTimeChart::TCurveInput : public TQDElement {
public:
    explicit TCurveInput(TQDMultiTimeChart* chart) : TQDElement(chart), chart_(chart) {
        IOKind = ioNumericInput;
        hide();
    }
    void SetValue(double v) override {
        TQDElement::SetValue(v);
        chart_->MarkSeen();
    }

private:
    TQDMultiTimeChart* chart_;
};

TQDMultiTimeChart::TQDMultiTimeChart(TInstrumentHost* owner)
    : TQDChartBase(owner, ikMultiTimeChart, kMaxCurves) {
    SetSource(kDefaultFormulas[0]);
    Inputs = {this};
    for (std::size_t k = 0; k < CurveInputs.size(); ++k) {
        CurveInputs[k] = new TCurveInput(this);
        CurveInputs[k]->SetSource(kDefaultFormulas[k + 1]);
        Inputs.push_back(CurveInputs[k]);
    }
    for (int k = 0; k < kMaxCurves; ++k)
        SetDefaultCurveColor(k, kCurveColors[std::size_t(k)]);
    UpdateCaptions();
}

TQDMultiTimeChart::~TQDMultiTimeChart() {
    // The sampler reads the inner parts; they leave the sheet and the channel lists
    // before the chart does.
    StopSampling();
    for (TQDElement*& input : CurveInputs) {
        delete input;
        input = nullptr;
    }
}

void TQDMultiTimeChart::SetValue(double v) {
    TQDElement::SetValue(v);
    MarkSeen();
}

std::optional<std::string> TQDMultiTimeChart::CaptionText() const {
    if (!ShowName && !ShowUnit) return std::nullopt;
    return NameAndUnit();
}

void TQDMultiTimeChart::ShowCompileColor() {
    bool allEmpty = InputEmpty, eachUsable = InputOk || InputEmpty;
    for (const TQDElement* input : CurveInputs) {
        allEmpty = allEmpty && input->InputEmpty;
        eachUsable = eachUsable && (input->InputOk || input->InputEmpty);
    }
    Frame->SetOutline(allEmpty     ? kCompileEmptyColor
                      : eachUsable ? kCompileOkColor
                                   : kCompileErrorColor);
}

// ---------------------------------------------------------------- the kind

void TQDMultiTimeChart::DeclareEntries(TFLSetOf<TQDMultiTimeChart>& set) {
    using D = TQDMultiTimeChart;
    set.String("denom", &D::GetDenom, &D::SetDenom);
    set.String("source1", &D::GetSourceText, &D::SetSourceText);
    set.String("source2", &D::GetCurveSource<1>, &D::SetCurveSource<1>);
    set.String("source3", &D::GetCurveSource<2>, &D::SetCurveSource<2>);
    set.String("source4", &D::GetCurveSource<3>, &D::SetCurveSource<3>);
    set.String("unit", &D::GetUnitText, &D::SetUnitText);
    AddPlacementEntries(set);
    set.Bool("showName", &D::GetShowName, &D::SetShowName);
    set.Bool("showUnit", &D::GetShowUnit, &D::SetShowUnit);
    set.Bool("source1Active", &D::GetSourceActive<0>, &D::SetSourceActive<0>);
    set.Bool("source2Active", &D::GetSourceActive<1>, &D::SetSourceActive<1>);
    set.Bool("source3Active", &D::GetSourceActive<2>, &D::SetSourceActive<2>);
    set.Bool("source4Active", &D::GetSourceActive<3>, &D::SetSourceActive<3>);
    AddChartEntries(set);
    set.Color("curve1Color", &D::GetCurveColor<0>, &D::SetCurveColor<0>);
    set.Color("curve2Color", &D::GetCurveColor<1>, &D::SetCurveColor<1>);
    set.Color("curve3Color", &D::GetCurveColor<2>, &D::SetCurveColor<2>);
    set.Color("curve4Color", &D::GetCurveColor<3>, &D::SetCurveColor<3>);
    set.Color("frameColor", &D::GetFrameColor, &D::SetFrameColor);
    set.Integer("framewidth", &D::GetFrameWidth, &D::SetFrameWidth);
}

namespace {
// An input row of the page, captioned for its curve.
template <class G, class S, class GA, class SA>
void AddCurveRow(int curve, G get, S set, GA getActive, SA setActive) {
    using namespace uqdmultitimechart;
    TEEEEingangUAuswahl* row =
        TEEEEingangUAuswahl::Add<TQDMultiTimeChart>(get, set, getActive, setActive);
    row->Label->setText(sinput.Text().arg(curve));
    row->Check->setText(sactive);
}
} // namespace

void TQDMultiTimeChart::AddPropertyRows() {
    using namespace uqdcontrols;
    using namespace uqdmultitimechart;
    using D = TQDMultiTimeChart;
    TEEETitel::Add(stitle);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add<D>(sname, sshow, &D::GetDenom, &D::SetDenom, &D::GetShowName,
                                &D::SetShowName);
    AddCurveRow(1, &D::GetSourceText, &D::SetSourceText, &D::GetSourceActive<0>,
                &D::SetSourceActive<0>);
    AddCurveRow(2, &D::GetCurveSource<1>, &D::SetCurveSource<1>, &D::GetSourceActive<1>,
                &D::SetSourceActive<1>);
    AddCurveRow(3, &D::GetCurveSource<2>, &D::SetCurveSource<2>, &D::GetSourceActive<2>,
                &D::SetSourceActive<2>);
    AddCurveRow(4, &D::GetCurveSource<3>, &D::SetCurveSource<3>, &D::GetSourceActive<3>,
                &D::SetSourceActive<3>);
    TEEEZeichenUAuswahl::Add<D>(sunit, sshow, &D::GetUnitText, &D::SetUnitText, &D::GetShowUnit,
                                &D::SetShowUnit);
    TEEELinie::Add();
    AddPlacementRows();
    TEEELinie::Add();
    AddChartScaleRows<D>();
    TEEEFarbe::Add<D>(scurvecolor.Text().arg(1), &D::GetCurveColor<0>, &D::SetCurveColor<0>);
    TEEEFarbe::Add<D>(scurvecolor.Text().arg(2), &D::GetCurveColor<1>, &D::SetCurveColor<1>);
    TEEEFarbe::Add<D>(scurvecolor.Text().arg(3), &D::GetCurveColor<2>, &D::SetCurveColor<2>);
    TEEEFarbe::Add<D>(scurvecolor.Text().arg(4), &D::GetCurveColor<3>, &D::SetCurveColor<3>);
    TEEEFont::Add<D>(sfont, &D::GetFont, &D::SetChartFont);
    TEEEFarbe::Add<D>(uqdchart::splotcolor, &D::GetPlotColor, &D::SetPlotColor);
    AddFrameRows();
    TEEELinie::Add();
    TEEEBeschreibung::Add(kDescriptionHeight, sdescription);
    TEEELinie::Add();
}
