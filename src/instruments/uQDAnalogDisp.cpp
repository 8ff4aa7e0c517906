// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDAnalogDisp.h"

#include "datapath/uDisplayText.h"
#include "instruments/uQDKind.h"
#include "instruments/uQDNumericDisp.h"
#include "project/uFileLoaderText.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace uqdanalogdisp {
// Keys with their fallback texts; Describe names the title, description, output name, numeric,
// spacing, thickness, slider steps and colour rows by these same key strings, so a renamed key
// must change in both places.
TText stitle{"uqdanalogdisp.stitle", "Analoganzeige/-schieber"};
TText sdescription{
    "uqdanalogdisp.sdescription",
    "Zeigt den Wert, der aus der als Eingang angegebenen Formel berechnet wird, auf einer "
    "analogen Skala an (Modus \"Eingang\"). Das Instrument kann stattdessen als Schieberegler "
    "eingestellt werden (Modus \"Ausgang\") oder beides gemischt (Modus \"Ein- und Ausgang\"). "
    "Die Eingangswerte müssen numerische Befehle (\"F\") sein.\n"
    "Beispiel: Eingang #5, der Befehl #5F12; zeigt den Wert 12 auf der Skala an."};
TText soutname{"uqdanalogdisp.soutname", "Name Ausgang"};
// Between a name and its unit in a caption: "Pegel in m".
TText snumeric{"uqdanalogdisp.snumeric", "Numerischen Wert"};
TText sspacing{"uqdanalogdisp.sspacing", "Teilung"};
TText ssubspacing{"uqdanalogdisp.ssubspacing", "Feinteilung"};
TText sthickness{"uqdanalogdisp.sthickness", "Skalenstärke"};
TText ssubthickness{"uqdanalogdisp.ssubthickness", "Fein"};
TText sslidersteps{"uqdanalogdisp.sslidersteps", "Schritte Schieber"};
TText sneedlecolor{"uqdanalogdisp.sneedlecolor", "Zeigerfarbe"};
TText sscalecolor{"uqdanalogdisp.sscalecolor", "Skalenfarbe"};
TText sscaleback{"uqdanalogdisp.sscaleback", "Skalenhintergrund"};
} // namespace uqdanalogdisp

namespace {
using namespace scalemath;

// The knob: shades of grey across it, darker towards the end of the scale.
constexpr std::uint32_t kKnobShades[] = {0xC3C3C3, 0xB4B4B4, 0xA4A4A4, 0xA4A4A4, 0xA4A4A4,
                                         0xA4A4A4, 0xA4A4A4, 0x8C8C8C, 0x818181};
// kKnobLine colours the knob's centre column and kKnobTip the single pixel at each end of that
// column.
constexpr std::uint32_t kKnobLine = 0x606060;
constexpr std::uint32_t kKnobTip = 0x8C8C8C;

// The explicit length makes every byte count, so a zero byte inside the string does not end the
// text early.
QString QStringOf(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
} // namespace

// ---------------------------------------------------------------- scale

scalemath::TSpan TAnalogDisp::Run() const {
    // The span lies along the long axis of the scale: its height when vertical, its width
    // otherwise.
    return ScaleSpan(Vertical() ? height() : width());
}

void TAnalogDisp::SetNeedlePos(double p) {
    // The comparison is made after ClampPos, so two inputs that it maps to the same position cause
    // only one Invalidate.
    p = ClampPos(p);
    if (p == NeedlePos) return;
    NeedlePos = p;
    Invalidate();
}

void TAnalogDisp::SetSliderPos(double p) {
    p = ClampPos(p);
    if (p == SliderPos) return;
    SliderPos = p;
    Invalidate();
}

void TAnalogDisp::Draw(QImage& image) {
    // The raster takes the orientation once; everything below is written in along and across
    // coordinates, and apart from PixelOf no call tests Vertical again, so one drawing path serves
    // both orientations.
    TScaleRaster r(image, Vertical());
    const int along = r.Along(), across = r.Across();
    // The background goes first and the knob last: each fill paints over the ones before it, so in
    // the mixed mode the knob covers the needle where they overlap.
    r.Fill(0, along, 0, across, ScaleBackColor);

    const TSpan span = Run();
    // ticks_ is a member that is refilled on every draw.
    ScaleTicks(span, Spacing, SubSpacing, ticks_);
    const int major = PenWidth(Thickness, along), minor = PenWidth(SubThickness, along);
    for (const TTick& t : ticks_) {
        const int w = t.Major ? major : minor;
        // Major ticks stop 4 pixels short of each edge and minor ones 6, so minor ticks are
        // shorter: with across = 30 a major tick covers rows 4 to 25 and a minor one rows 6 to 23.
        const int inset = t.Major ? 4 : 6;
        const int a = PenStart(t.Pos, w);
        r.Fill(a, a + w, inset, across - inset, ScaleColor);
    }

    const int mode = owner_->Mode;
    // The needle is drawn in the input and mixed modes, and left out when only the slider is in
    // use.
    if (mode != TQDScale::mdOut) {
        // A band with a lighter stripe in the middle, so the tick beneath shows through.
        const int a = PixelOf(span, NeedlePos, Vertical());
        // With k = 2 and a = 50 the solid band covers columns 48, 49, 51 and 52; column 50 stays
        // solid only in rows 0 to 3 and in the last three rows, and it is blended in between.
        const int k = NeedleReach(Thickness, along);
        r.Fill(a - k, a, 0, across, NeedleColor);
        r.Fill(a + 1, a + 1 + k, 0, across, NeedleColor);
        r.Fill(a, a + 1, 0, 4, NeedleColor);
        r.Fill(a, a + 1, across - 3, across, NeedleColor);
        // This pixel is read halfway across, which the two end fills leave untouched whenever
        // across is at least 8, so it still holds the tick or background that lies beneath the
        // needle.
        const std::uint32_t under = r.Pixel(a, across / 2, ScaleBackColor);
        r.Fill(a, a + 1, 4, across - 3, BlendColor(NeedleColor, under, 0.4));
    }
    // The knob is drawn in the output and mixed modes; it comes after the needle, so it lies on
    // top of it.
    if (mode != TQDScale::mdIn) {
        const int a = PixelOf(span, SliderPos, Vertical());
        // Nine columns, d = -4 to 4, pick kKnobShades[0] to [8], so the knob is 9 pixels wide and
        // centred on a; each column stops 1 pixel short of both edges.
        for (int d = -4; d <= 4; ++d)
            r.Fill(a + d, a + d + 1, 1, across - 1, kKnobShades[d + 4]);
        r.Fill(a, a + 1, 4, across - 4, kKnobLine);
        r.SetPixel(a, 3, kKnobTip);
        r.SetPixel(a, across - 4, kKnobTip);
    }
}

// ---------------------------------------------------------------- instrument

TQDAnalogDisp::TQDAnalogDisp(TInstrumentHost* owner)
    : TQDScale(owner, ikAnalogDisp), Scale(new TAnalogDisp(this)),
      InCaption(new TDisplayLabel(this, Qt::AlignLeft | Qt::AlignVCenter)),
      OutCaption(new TDisplayLabel(this, Qt::AlignLeft | Qt::AlignVCenter)),
      InNumber(new TDisplayLabel(this, Qt::AlignRight | Qt::AlignVCenter)),
      OutNumber(new TDisplayLabel(this, Qt::AlignRight | Qt::AlignVCenter)) {
    View = Scale;
    Steps = kDefaultSteps;
    for (TDisplayLabel* label : {InCaption, OutCaption, InNumber, OutNumber})
        Font.Show(label);
    // Both numbers start as "0", so the first zero value matches the text already shown and
    // ShowNumber leaves it as it is.
    InNumber->SetText(QStringLiteral("0"));
    OutNumber->SetText(QStringLiteral("0"));
    Frame->SetFill(kBackground);
    Scale->show();
    // This must come before LayoutLabels and PanelResize, which read ScaleLabels.front(); it
    // creates Spacing + 1 labels, which is at least one whenever Spacing is not negative.
    RebuildScaleLabels();
    resize(kDefaultWidth, kDefaultHeight);
    HasDisplay = true;
    ValueIsNumber = true;
    // LayoutLabels sets textHeight_ and the caption heights that PanelResize then uses for
    // geometry, so these two calls keep this order wherever they appear.
    LayoutLabels();
    PanelResize();
}

// ---------------------------------------------------------------- values

QString TQDAnalogDisp::NumberText(double v) const {
    // An empty text is ignored by ShowNumber, so a value that is not finite leaves the last finite
    // number on show.
    if (!std::isfinite(v)) return QString();
    // -0 == 0 is true, so this assignment turns a negative zero into a positive one.
    if (v == 0) v = 0; // no "-0"
    std::string number, shown;
    fltext::WriteReal(number, v);
    FormatDecimals(number, Decimals, FixedDecimals, shown);
    // The unit is written straight after the number, with no space, and it goes there only when
    // ShowUnit is set.
    if (ShowUnit) shown += UnitText;
    return QStringOf(shown);
}

void TQDAnalogDisp::ShowNumbers() {
    // The input row shows the last value received (shownValue_) and the output row shows the
    // output part's current value.
    ShowNumber(InNumber, NumberText(shownValue_));
    ShowNumber(OutNumber, NumberText(OutputPart->Value));
}

void TQDAnalogDisp::ShowNumber(TDisplayLabel* number, const QString& text) {
    // The caption width depends on how wide its number is, so the caption is placed again only
    // when the number's text actually changes.
    if (text.isEmpty() || text == number->Text()) return;
    number->SetText(text);
    PlaceCaption(number);
}

void TQDAnalogDisp::PlaceCaption(TDisplayLabel* number) {
    // Any label other than InNumber is taken as the output row.
    TDisplayLabel* caption = number == InNumber ? InCaption : OutCaption;
    const int own = number == InNumber ? inCaptionWidth_ : outCaptionWidth_;
    const QRect row = number->geometry();
    // A hidden number takes no room, so its caption may use the whole row.
    const int numberWidth =
        !number->isHidden() ? number->fontMetrics().horizontalAdvance(number->Text()) : 0;
    // The caption keeps its own y and height. Example: row 200, caption 150 and number 80 give
    // clamp(200 - 80 - 2, 0, 150) = 118, so the caption is shortened; with a number of 30 it gets
    // its full 150.
    caption->setGeometry(row.x(), caption->y(), CaptionRoom(row.width(), own, numberWidth),
                         caption->height());
}

void TQDAnalogDisp::UpdateDisplay() {
    const TValueCopy v = TakeValue();
    // A value that is not a number leaves the needle, the number and shownValue_ as they were.
    if (!v.ValueIsNumber) return;
    // This is kept so that ShowNumbers can redraw the input number after a layout change, even if
    // it was hidden when the value came in.
    shownValue_ = v.Value;
    Scale->SetNeedlePos(ValueToPos(v.Value));
    if (ShowNumeric) ShowNumber(InNumber, NumberText(v.Value));
}

void TQDAnalogDisp::ResetDisplay() {
    ShowValue(0);
}

void TQDAnalogDisp::DragShown() {
    if (!ShowNumeric) return;
    // While dragging, the output number follows the slider's position, not the output's stored
    // value.
    ShowNumber(OutNumber, NumberText(PosToValue(Scale->SliderPos)));
}

// ---------------------------------------------------------------- layout

void TQDAnalogDisp::UpdateCaptions() {
    LayoutLabels();
    PanelResize();
}

void TQDAnalogDisp::SourceChanged() {
    LayoutLabels();
    PanelResize();
}

void TQDAnalogDisp::LayoutLabels() {
    // Refreshing both numbers here brings them up to date when ShowNumeric is switched on, since
    // UpdateDisplay skips them while it is off.
    ShowNumbers();
    const int mode = Mode;
    const std::string unitIn = uqdcontrols::sunitin.StdString();
    // name [in unit] [=source] [=], the same for the output with "->" before its channel.
    const auto caption = [&](bool showName, const std::string& name, bool showSource,
                             const char* sourceSign, const std::string& source) {
        std::string s;
        if (showName) s += name;
        // The unit goes into the caption only when no number is shown; otherwise NumberText puts
        // it after the number.
        if (ShowUnit && !UnitText.empty() && !ShowNumeric) s += unitIn + UnitText;
        if (showSource) s += sourceSign + source;
        // "=" is added only after a name or a source, so a number with neither of them stands
        // alone in its row.
        if (ShowNumeric && (showName || showSource)) s += "=";
        return s;
    };
    // In a mode that does not use a row, its caption text is emptied.
    InCaption->SetText(
        mode == mdOut ? QString() : QStringOf(caption(ShowName, Denom, ShowSource, "=", Source)));
    OutCaption->SetText(mode == mdIn ? QString()
                                     : QStringOf(caption(ShowOutName, OutputPart->Denom,
                                                         ShowOutSource, "->", OutputPart->Source)));

    textHeight_ = QFontMetrics(InCaption->font()).height();
    const bool inCaption = mode != mdOut && (ShowName || ShowUnit || ShowSource || ShowNumeric);
    // In output-only mode the unit alone keeps the output caption visible; in the mixed mode it
    // does not, because there the input row already carries it.
    const bool outCaption = mode == mdOut  ? ShowOutName || ShowUnit || ShowOutSource || ShowNumeric
                            : mode == mdIn ? false
                                           : ShowOutName || ShowOutSource || ShowNumeric;
    InCaption->setVisible(inCaption);
    OutCaption->setVisible(outCaption);
    InNumber->setVisible(ShowNumeric && mode != mdOut);
    OutNumber->setVisible(ShowNumeric && mode != mdIn);
    // A hidden caption takes no height: the output row then moves up to the top, and the scale
    // starts higher.
    inCaptionHeight_ = inCaption ? textHeight_ : 0;
    outCaptionHeight_ = outCaption ? textHeight_ : 0;
    CaptionHeight = inCaptionHeight_ + outCaptionHeight_;
    // This reads the first scale label's font, so ScaleLabels must not be empty here.
    MarkHeight = ScaleLabeling ? QFontMetrics(ScaleLabels.front()->font()).height() : 0;
}

void TQDAnalogDisp::RebuildScaleLabels() {
    // n divisions need n + 1 labels, one at each boundary; Spacing 5 gives 6 labels. Labels are
    // only ever added, never deleted, and all of them are hidden until PlaceScaleLabels shows the
    // ones it places.
    const std::size_t needed = std::size_t(Scale->Spacing) + 1;
    while (ScaleLabels.size() < needed) {
        auto* label = new TDisplayLabel(this, Qt::AlignCenter);
        Font.Show(label);
        ScaleLabels.push_back(label);
    }
    for (TDisplayLabel* label : ScaleLabels)
        label->hide();
}

void TQDAnalogDisp::PlaceScaleLabels(int scaleTop, int length) {
    const int f = FrameWidth;
    const TSpan span = ScaleSpan(length);
    std::vector<double> values;
    ScaleLabelValues(MinScale, MaxScale, Scale->Spacing, values);
    // The step is the difference between the first two values, or 0 when there is a single value,
    // in which case nothing is snapped below.
    const double step = values.size() > 1 ? values[1] - values[0] : 0;
    const QFontMetrics fm(ScaleLabels.front()->font());
    const int th = fm.height();
    std::vector<QString> texts;
    std::vector<int> widths, extents;
    std::string number, shown;
    for (double v : values) {
        // Adding up the steps leaves a trace of rounding where the scale passes 0.
        if (std::abs(v) < std::abs(step) * 1e-9) v = 0;
        number.clear();
        fltext::WriteReal(number, v);
        FormatDecimals(number, Decimals, FixedDecimals, shown);
        texts.push_back(QStringOf(shown));
        widths.push_back(fm.horizontalAdvance(texts.back()));
        // Along the scale a vertical label takes up its height and a horizontal one its width.
        extents.push_back(IsVertical ? th : widths.back());
    }
    // A vertical scale is counted from its bottom end upwards (direction -1), so larger values sit
    // higher; a horizontal one is counted from its left end, after the frame.
    const int origin = IsVertical ? scaleTop + span.End : span.Start + f;
    std::vector<TLabelPlace> places;
    scalemath::PlaceScaleLabels(origin, span.Length(), Scale->Spacing, IsVertical ? -1 : 1,
                                IsVertical, extents, places);
    // MarkWidth starts from the first label's width even when that label ends up hidden, and then
    // grows to the widest label shown.
    MarkWidth = ScaleLabeling ? widths.front() : 0;
    for (std::size_t i = 0; i < ScaleLabels.size(); ++i) {
        TDisplayLabel* label = ScaleLabels[i];
        // Labels beyond the places computed are hidden, for example those left over from an
        // earlier, larger Spacing.
        if (i >= places.size()) {
            label->hide();
            continue;
        }
        label->SetText(texts[i]);
        const int centre = places[i].Centre;
        // Only the coordinate along the scale is set here; PanelResize then moves every label
        // across to LabelLeft or LabelTop.
        if (IsVertical)
            label->setGeometry(label->x(), centre - th / 2, widths[i], th);
        else
            label->setGeometry(centre - widths[i] / 2, label->y(), widths[i], th);
        // Even a label that is not shown gets its text and geometry, so switching labelling on
        // needs no new placement.
        const bool shown = places[i].Shown && ScaleLabeling;
        label->setVisible(shown);
        if (shown) MarkWidth = std::max(MarkWidth, widths[i]);
    }
}

void TQDAnalogDisp::PanelResize() {
    const int w = width(), h = height(), f = FrameWidth, th = textHeight_;
    // Each number, right-aligned, may use its whole row; its caption takes what it leaves.
    const int row = std::max(0, w - 2 * f - 10);
    // Measured as drawn on this screen.
    const QFontMetrics fm = InCaption->fontMetrics();
    inCaptionWidth_ = fm.horizontalAdvance(InCaption->Text());
    outCaptionWidth_ = fm.horizontalAdvance(OutCaption->Text());
    const int outTop = f + 3 + inCaptionHeight_;
    // Captions start with width 0; PlaceCaption then gives each one the room its number leaves.
    InCaption->setGeometry(f + 5, f + 3, 0, inCaptionHeight_);
    OutCaption->setGeometry(f + 5, outTop, 0, outCaptionHeight_);
    InNumber->setGeometry(f + 5, f + 3, row, th);
    OutNumber->setGeometry(f + 5, outTop, row, th);
    PlaceCaption(InNumber);
    PlaceCaption(OutNumber);

    // The scale starts 5 pixels below the captions, or right at the frame when there are no
    // captions.
    const int t = CaptionHeight > 0 ? f + CaptionHeight + 5 : f;
    if (IsVertical) {
        const int scaleHeight = std::max(0, h - t - f);
        PlaceScaleLabels(t, scaleHeight);
        // PlaceScaleLabels runs first because it sets MarkWidth. Example: w = 100, f = 2 and
        // MarkWidth 30 give a scale width of 63 and LabelLeft 67.
        const int scaleWidth = std::max(0, ScaleLabeling ? w - 2 * f - MarkWidth - 5 : w - 2 * f);
        LabelLeft = scaleWidth + f + 2;
        for (TDisplayLabel* label : ScaleLabels)
            label->move(LabelLeft, label->y());
        Scale->setGeometry(f, t, scaleWidth, scaleHeight);
    } else {
        const int scaleWidth = std::max(0, w - 2 * f);
        PlaceScaleLabels(t, scaleWidth);
        // A horizontal scale leaves MarkHeight below itself for the label row, which starts at
        // LabelTop.
        const int scaleHeight = std::max(0, MarkHeight < 1 ? h - t - f : h - t - f - MarkHeight);
        LabelTop = t + scaleHeight;
        for (TDisplayLabel* label : ScaleLabels)
            label->move(label->x(), LabelTop);
        Scale->setGeometry(f, t, scaleWidth, scaleHeight);
    }
}

template <class F> void TQDAnalogDisp::KeepScaleSize(F change) {
    // The scale's size is recorded before the change, and the panel is then grown or shrunk around
    // it so the scale keeps that size.
    const QSize wanted = Scale->size();
    change();
    RestoreScaleSize(wanted);
}

void TQDAnalogDisp::RestoreScaleSize(QSize wanted) {
    // A file gives the size it was saved with.
    if (TFileLoad::ProjectLoading || Scale->size() == wanted) return;
    // At most two tries are made; a size that still differs after them is left as it is. Example:
    // wanting 200x40 while the scale is 200x30 in a 220x80 panel asks for 220x90.
    for (int pass = 0; pass < 2 && Scale->size() != wanted; ++pass) {
        ResizeWithin(QSize(width() - Scale->width() + wanted.width(),
                           height() - Scale->height() + wanted.height()));
        // Resizing a widget not on screen reaches resizeEvent only once it is shown.
        PanelResize();
    }
    // This is reached whenever a restore was attempted, whether or not the size was changed.
    PropertyChanged();
}

void TQDAnalogDisp::Turned(QSize view) {
    // view is the scale's size before turning; restoring view.transposed() turns a 200x40
    // horizontal scale into a 40x200 vertical one.
    if (!TFileLoad::ProjectLoading) ResizeWithin(TurnedSize(IsVertical, view));
    LayoutLabels();
    PanelResize();
    // The turned scale keeps its length.
    RestoreScaleSize(view.transposed());
}

// ---------------------------------------------------------------- accessors

void TQDAnalogDisp::RangeChanged() {
    // A new range moves the label values and the needle position, so labels are placed again and
    // the current value is shown again.
    PanelResize();
    ShowCurrentValue();
}

void TQDAnalogDisp::ModeChanged() {
    KeepScaleSize([this] {
        LayoutLabels();
        PanelResize();
    });
}

void TQDAnalogDisp::UnitChanged() {
    LayoutLabels();
    PanelResize();
}

// The flag is set before the layout because LayoutLabels reads it.
void TQDAnalogDisp::SetCaptionFlag(bool& field, bool b) {
    field = b;
    KeepScaleSize([this] {
        LayoutLabels();
        PanelResize();
    });
    PropertyChanged();
}

void TQDAnalogDisp::SetShowName(bool& b) {
    SetCaptionFlag(ShowName, b);
}
void TQDAnalogDisp::SetShowOutName(bool& b) {
    SetCaptionFlag(ShowOutName, b);
}
void TQDAnalogDisp::SetShowSource(bool& b) {
    SetCaptionFlag(ShowSource, b);
}
void TQDAnalogDisp::SetShowOutSource(bool& b) {
    SetCaptionFlag(ShowOutSource, b);
}
void TQDAnalogDisp::SetShowUnit(bool& b) {
    SetCaptionFlag(ShowUnit, b);
}
void TQDAnalogDisp::SetShowNumeric(bool& b) {
    SetCaptionFlag(ShowNumeric, b);
}

void TQDAnalogDisp::SetScaleLabeling(bool& b) {
    // ScaleLabeling is set first: LayoutLabels reads it for MarkHeight, and PanelResize reads it
    // for the scale's width.
    ScaleLabeling = b;
    KeepScaleSize([this] {
        RebuildScaleLabels();
        LayoutLabels();
        PanelResize();
    });
    PropertyChanged();
}

void TQDAnalogDisp::SetDecimals(int& n) {
    // The decimals change both the numbers and the scale label texts, so their widths and the
    // layout are worked out again.
    Decimals = DecimalCount(n);
    LayoutLabels();
    PanelResize();
    PropertyChanged();
}

void TQDAnalogDisp::LabelsChanged() {
    LayoutLabels();
    PanelResize();
    PropertyChanged();
}

void TQDAnalogDisp::SetSpacing(int& n) {
    // The spacing sets how many labels are needed and where they go, and the ticks need redrawing.
    Scale->Spacing = DivisionCount(n);
    RebuildScaleLabels();
    PanelResize();
    Scale->Invalidate();
    PropertyChanged();
}

// The fine spacing changes only the ticks drawn, so a repaint is enough.
void TQDAnalogDisp::SetSubSpacing(int& n) {
    Scale->SubSpacing = DivisionCount(n);
    Scale->Invalidate();
    PropertyChanged();
}

void TQDAnalogDisp::SetThickness(double& v) {
    // A thickness that is not finite is dropped without any notice.
    if (!std::isfinite(v)) return;
    Scale->Thickness = v;
    Scale->Invalidate();
    PropertyChanged();
}

void TQDAnalogDisp::SetSubThickness(double& v) {
    if (!std::isfinite(v)) return;
    Scale->SubThickness = v;
    Scale->Invalidate();
    PropertyChanged();
}

void TQDAnalogDisp::SetScaleBackColor(std::uint32_t& c) {
    Scale->ScaleBackColor = c;
    Scale->Invalidate();
    PropertyChanged();
}

void TQDAnalogDisp::SetScaleColor(std::uint32_t& c) {
    Scale->ScaleColor = c;
    Scale->Invalidate();
    PropertyChanged();
}

void TQDAnalogDisp::SetNeedleColor(std::uint32_t& c) {
    Scale->NeedleColor = c;
    Scale->Invalidate();
    PropertyChanged();
}

void TQDAnalogDisp::SetGaugeFont(TFontSpec& f) {
    // The font changes text heights and widths, so labels, captions and geometry all follow.
    Font.Set(f);
    RebuildScaleLabels();
    LayoutLabels();
    PanelResize();
    PropertyChanged();
}

// ---------------------------------------------------------------- the kind

void TQDAnalogDisp::Describe(TSchemaOf<TQDAnalogDisp>& s) {
    using D = TQDAnalogDisp;
    s.Title = "uqdanalogdisp.stitle";
    s.Description = "uqdanalogdisp.sdescription";
    s.DescriptionHeight = kDescriptionHeight;
    // The rows of the input and of the output take typing only in the modes using them.
    auto in = [](const D& d) { return d.Mode != mdOut; };
    auto out = [](const D& d) { return d.Mode != mdIn; };
    AddNameSetting(s, 1);
    // Amend changes the "denom" and "source" rows that the shared helpers added, rather than
    // adding new ones.
    s.Amend("denom").EnabledWhen(in);
    s.String("outDenom", &D::GetOutDenom, &D::SetOutDenom)
        .Row(srText, "uqdanalogdisp.soutname", 1)
        .EnabledWhen(out);
    AddSourceSetting(s, 1);
    s.Amend("source").EnabledWhen(in);
    s.String("outSource", &D::GetOutSource, &D::SetOutSource).Row(srOutput, "", 1).EnabledWhen(out);
    s.String("unit", &D::GetUnitText, &D::SetUnitText).Row(srText, "uqdcontrols.sunit", 1);
    // Each show flag is tied by key to the row it stands beside.
    s.Bool("showName", &D::ShowName, &D::SetShowName).Beside("denom", "uqdcontrols.sshow");
    s.Bool("showOutName", &D::ShowOutName, &D::SetShowOutName)
        .Beside("outDenom", "uqdcontrols.sshow");
    s.Bool("showSource", &D::ShowSource, &D::SetShowSource).Beside("source");
    s.Bool("showOutSource", &D::ShowOutSource, &D::SetShowOutSource).Beside("outSource");
    s.Bool("showUnit", &D::ShowUnit, &D::SetShowUnit).Beside("unit", "uqdcontrols.sshow");
    AddScaleModeSettings(s, 2);
    s.Bool("showNumeric", &D::ShowNumeric, &D::SetShowNumeric)
        .Row(srCheck, "uqdanalogdisp.snumeric", 3)
        .Items({"uqdcontrols.sshow"});
    s.Bool("scaleLabeling", &D::GetScaleLabeling, &D::SetScaleLabeling)
        .Row(srCheck, "uqdscale.sscalelabeling", 3)
        .Items({"uqdcontrols.sshow"});
    AddPlacementSettings(s, 4);
    s.Integer("decimal", &D::GetDecimals, &D::SetDecimals)
        .Row(srInteger, "uqdcontrols.sdecimals", 3);
    s.Bool("fixedDecimal", &D::FixedDecimals)
        .Then(&D::LabelsChanged)
        .Row(srCheck, "uqdcontrols.sfixeddecimals", 3);
    AddScaleRangeSettings(s, 5);
    s.Integer("spacing", &D::GetSpacing, &D::SetSpacing)
        .Row(srTwoNumbers, "uqdanalogdisp.sspacing", 6)
        .Items({"uqdanalogdisp.ssubspacing"})
        .Second("subspacing");
    s.Integer("subspacing", &D::GetSubSpacing, &D::SetSubSpacing);
    s.Real("thickness", &D::GetThickness, &D::SetThickness)
        .Row(srTwoNumbers, "uqdanalogdisp.sthickness", 6)
        .Items({"uqdanalogdisp.ssubthickness"})
        .Second("subThickness");
    s.Real("subThickness", &D::GetSubThickness, &D::SetSubThickness);
    s.Integer("slideSpacing", &D::GetSteps, &D::SetSteps)
        .Row(srInteger, "uqdanalogdisp.sslidersteps", 7)
        .EnabledWhen(out);
    // The font takes order -3, so it comes before the needle colour (-2) and the scale colour
    // (-1).
    s.Font("font", &D::GetFont, &D::SetGaugeFont).Row(srFont, "uqdcontrols.sfont", 8).Order(-3);
    // The page shows the needle's and the scale's colours before the backgrounds.
    s.Color("bckGndColor", &D::GetBckGndColor, &D::SetBckGndColor)
        .Row(srColor, "uqdcontrols.sbckgndcolor", 8);
    s.Color("scaleBckGndColor", &D::GetScaleBackColor, &D::SetScaleBackColor)
        .Row(srColor, "uqdanalogdisp.sscaleback", 8);
    s.Color("needleColor", &D::GetNeedleColor, &D::SetNeedleColor)
        .Row(srColor, "uqdanalogdisp.sneedlecolor", 8)
        .Order(-2);
    s.Color("scaleColor", &D::GetScaleColor, &D::SetScaleColor)
        .Row(srColor, "uqdanalogdisp.sscalecolor", 8)
        .Order(-1);
    AddFrameSettings(s, 8, false);
}
