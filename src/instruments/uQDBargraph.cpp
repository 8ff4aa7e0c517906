// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDBargraph.h"

#include "datapath/uTerminal.h"
#include "instruments/uQDKind.h"
#include "instruments/uQDNumericDisp.h"
#include "project/uFileLoaderText.h"

#include <QFontMetrics>
#include <algorithm>
#include <mutex>

namespace uqdbargraph {
// Each text has a key and a German default; Describe refers to these by key, not by the objects.
TText stitle{"uqdbargraph.stitle", "Balkenanzeige"};
TText sdescription{"uqdbargraph.sdescription",
                   "Die Balkenanzeige kann als Anzeigeinstrument oder zur Ausgabe verwendet "
                   "werden (mit dem Modus zu wählen). Als Ausgabe wird der Wert beim Loslassen "
                   "der Maustaste gesendet.\n"
                   "Verarbeitet und sendet numerische Werte (\"F\")."};
TText ssteps{"uqdbargraph.ssteps", "Anzahl Stufen"};
TText sstepclearance{"uqdbargraph.sstepclearance", "Stufenabstand"};
TText sclearance{"uqdbargraph.sclearance", "Randabstand"};
TText sclearx{"uqdbargraph.sclearx", "X="};
TText scleary{"uqdbargraph.scleary", "Y="};
TText sglow{"uqdbargraph.sglow", "Leuchteffekt"};
TText slightcolor{"uqdbargraph.slightcolor", "Leuchtfarbe"};
TText sdarkcolor{"uqdbargraph.sdarkcolor", "Schattenfarbe"};
TText sbarback{"uqdbargraph.sbarback", "Balkenhintergrund"};
} // namespace uqdbargraph

namespace {
using namespace scalemath;

// Glow next to a segment, and one pixel further out.
constexpr double kGlowNear = 0.5;
// Weights handed to BlendColor for the first and the second pixel beside a glowing run.
constexpr double kGlowFar = 0.2;
} // namespace

// ---------------------------------------------------------------- bar

scalemath::TSpan TBargraph::Run() const {
    // The part of the bar the segments fill, inset by the clearance at both ends: a vertical bar
    // 100 high with ClearanceY 5 runs from 5 to 95.
    return Vertical() ? TSpan{ClearanceY, height() - ClearanceY}
                      : TSpan{ClearanceX, width() - ClearanceX};
}

void TBargraph::SetLevel(double p) {
    p = ClampPos(p);
    // The first known value always repaints, because until then run mode draws the bar all dark.
    if (!LevelKnown) {
        LevelKnown = true;
        Level = p;
        Invalidate();
        return;
    }
    if (p == Level) return;
    // A move that leaves the same number of lit segments changes nothing on screen, so a small
    // change within one step causes no repaint.
    const bool sameLook = LitSegments(owner_->Steps, p) == LitSegments(owner_->Steps, Level);
    Level = p;
    if (!sameLook) Invalidate();
}

void TBargraph::Draw(QImage& image) {
    TScaleRaster r(image, Vertical());
    const int across = r.Across();
    // The whole image gets the bar background first, so the glow blended later has a known colour
    // beneath it.
    r.Fill(0, r.Along(), 0, across, BarBackColor);
    const TSpan run = Run();
    // Across the bar the other clearance applies: ClearanceX for a vertical bar, ClearanceY for a
    // horizontal one.
    const int top = Vertical() ? ClearanceX : ClearanceY;
    const int bottom = across - top;
    // The segments are rebuilt on every draw from the current run, step count and gap, so size or
    // setting changes need only a repaint.
    BarSegments(run.Start, run.End, owner_->Steps, StepClearance, segments_);
    const int n = int(segments_.size());
    // Before its first value a bar in run mode is dark: a lit part would claim a value.
    const int lit =
        LevelKnown || TInstrumentHost::EditMode() ? LitSegments(owner_->Steps, Level) : 0;
    // Drawn from the start of the run: a vertical bar starts at the top, unlit.
    if (Vertical()) {
        // With 10 segments and 3 lit, segments 0 to 6 are dark and 7 to 9 lit, so the lit part
        // sits at the bottom.
        DrawRun(r, 0, n - lit, DarkColor, EffectB, top, bottom);
        DrawRun(r, n - lit, n, LightColor, EffectA, top, bottom);
    } else {
        DrawRun(r, 0, lit, LightColor, EffectA, top, bottom);
        DrawRun(r, lit, n, DarkColor, EffectB, top, bottom);
    }
}

void TBargraph::DrawRun(TScaleRaster& r, int first, int last, std::uint32_t color, bool glow,
                        int top, int bottom) {
    // An empty run draws nothing; this also keeps segments_[first] from being read when nothing is
    // lit.
    if (first >= last) return;
    // The glow blends the run's colour over what is drawn already, so where two runs
    // meet the second glows over the first.
    const auto over = [&](int a, int c, double weight) {
        return BlendColor(color, r.Pixel(a, c, BarBackColor), weight);
    };
    // A line one pixel wide along the bar, across the full height of the segments.
    const auto column = [&](int a, std::uint32_t c) { r.Fill(a, a + 1, top, bottom, c); };
    // The single pixels just outside the segments' top and bottom edge at one place along the bar.
    const auto ends = [&](int a, std::uint32_t c) {
        r.SetPixel(a, top - 1, c);
        r.SetPixel(a, bottom, c);
    };
    // Before the first segment the glow fades out over two pixels, near then far.
    if (glow) {
        const int x0 = segments_[std::size_t(first)].Start;
        column(x0 - 1, over(x0 - 1, top, kGlowNear));
        column(x0 - 2, over(x0 - 2, top, kGlowFar));
        ends(x0 - 1, over(x0 - 1, top - 1, kGlowFar));
    }
    for (int i = first; i < last; ++i) {
        const int x0 = segments_[std::size_t(i)].Start;
        const int x1 = x0 + segments_[std::size_t(i)].Length;
        r.Fill(x0, x1, top, bottom, color);
        if (!glow) continue;
        // Bands above and below each segment: the near blend one pixel out, the far blend two
        // pixels out.
        std::uint32_t c = over(x0, top - 1, kGlowNear);
        r.Fill(x0, x1, top - 1, top, c);
        r.Fill(x0, x1, bottom, bottom + 1, c);
        c = over(x0, top - 2, kGlowFar);
        r.Fill(x0, x1, top - 2, top - 1, c);
        r.Fill(x0, x1, bottom + 1, bottom + 2, c);
        // Gaps between segments glow as well: any gap gets a near column on both sides, and a gap
        // wider than 2 pixels also gets a far column.
        if (StepClearance > 0) {
            column(x0 - 1, over(x0 - 1, top, kGlowNear));
            column(x1, over(x1, top, kGlowNear));
            ends(x0 - 1, over(x0 - 1, top - 1, kGlowFar));
            ends(x1, over(x1, top - 1, kGlowFar));
        }
        if (StepClearance > 2) {
            column(x0 - 2, over(x0 - 2, top, kGlowFar));
            column(x1 + 1, over(x1 + 1, top, kGlowFar));
        }
    }
    if (glow) {
        const TSegment& end = segments_[std::size_t(last - 1)];
        const int x1 = end.Start + end.Length;
        // Past the last segment the glow is blended with the bar background itself, not with the
        // pixel beneath.
        const std::uint32_t near = BlendColor(color, BarBackColor, kGlowNear);
        const std::uint32_t far = BlendColor(color, BarBackColor, kGlowFar);
        column(x1, near);
        column(x1 + 1, far);
        ends(x1, far);
    }
}

// ---------------------------------------------------------------- instrument

TQDBargraph::TQDBargraph(TInstrumentHost* owner)
    : TQDScale(owner, ikBargraph), Bar(new TBargraph(this)),
      NameLabel(new TDisplayLabel(this, Qt::AlignLeft | Qt::AlignVCenter)),
      MinLabel(new TDisplayLabel(this, Qt::AlignLeft | Qt::AlignVCenter)),
      MaxLabel(new TDisplayLabel(this, Qt::AlignRight | Qt::AlignVCenter)) {
    // The base class works on the scale through View, so this must be set before any layout or
    // drawing.
    View = Bar;
    Steps = kDefaultSteps;
    Mode = mdInOut;
    IsVertical = true;
    Frame->SetFill(kBackground);
    Bar->show();
    // The default size comes before LayoutCaption, which lays the bar out within the current size.
    resize(kDefaultWidth, kDefaultHeight);
    HasDisplay = true;
    LayoutCaption();
}

// ---------------------------------------------------------------- values

void TQDBargraph::SetValue(double v) {
    // In the mode "out" the instrument keeps the value it sent, so input arriving then is dropped.
    if (Mode == mdOut) return;
    TQDElement::SetValue(v);
}

void TQDBargraph::UpdateDisplay() {
    const TValueCopy v = TakeValue();
    // A value that is not a number leaves the bar as it was.
    if (v.ValueIsNumber) Bar->SetLevel(ValueToPos(v.Value));
}

void TQDBargraph::ResetDisplay() {
    {
        // Value is shared with the receive thread, so it is written under the hub lock, which is
        // released before the display is updated.
        std::lock_guard lock(Terminal->HubLock);
        Value = 0;
    }
    UpdateDisplay();
}

void TQDBargraph::ShowLevelOfValue() {
    double v = 0;
    bool isNumber = false;
    {
        // Value and its flag are copied under the lock, and the bar is set after the lock is
        // released, so drawing never holds the hub lock.
        std::lock_guard lock(Terminal->HubLock);
        v = Value;
        isNumber = ValueIsNumber;
    }
    if (isNumber) Bar->SetLevel(ValueToPos(v));
}

// The position a drag falls back to: the instrument's current value on the scale.
double TQDBargraph::RestPos() {
    std::lock_guard lock(Terminal->HubLock);
    return ValueToPos(Value);
}

void TQDBargraph::KeepSent(double v) {
    std::lock_guard lock(Terminal->HubLock);
    // A sent value becomes the instrument's own, so the bar stays at it until the next input
    // arrives.
    Value = v;
}

// ---------------------------------------------------------------- layout

QString TQDBargraph::EndText(double v) const {
    std::string text;
    fltext::WriteReal(text, v);
    // The unit text is appended straight after the number when ShowUnit is set.
    if (ShowUnit) text += UnitText;
    return QString::fromStdString(text);
}

// The label texts are set here as well, so the room always matches the current range and unit.
QSize TQDBargraph::EndLabelRoom() {
    MinLabel->SetText(EndText(MinScale));
    MaxLabel->SetText(EndText(MaxScale));
    const QFontMetrics fm(MinLabel->font());
    const int wider =
        std::max(fm.horizontalAdvance(MinLabel->Text()), fm.horizontalAdvance(MaxLabel->Text()));
    return {wider + 6, fm.height()};
}

void TQDBargraph::PlaceEndLabels() {
    const QSize room = EndLabelRoom();
    // Hidden end labels take no room, and the bar grows into the space they used.
    if (!ShowMarks) {
        MinLabel->hide();
        MaxLabel->hide();
        MarkWidth = MarkHeight = 0;
        return;
    }
    MarkWidth = room.width();
    MarkHeight = room.height();
    const QFontMetrics fm(MinLabel->font());
    const int f = FrameWidth, th = room.height();
    const int minWidth = fm.horizontalAdvance(MinLabel->Text());
    const int maxWidth = fm.horizontalAdvance(MaxLabel->Text());
    // A vertical bar has its labels to its right, shifted 4 pixels toward the end segments so each
    // sits beside the segment it names.
    if (IsVertical) {
        // Beside the bottom and the top segment.
        const int left = Bar->width() + f + 2;
        MinLabel->setGeometry(left, height() - f - Bar->ClearanceY - th + 4, minWidth, th);
        MaxLabel->setGeometry(left, Bar->y() + Bar->ClearanceY - 4, maxWidth, th);
        // The minimum label is always shown; the maximum label is shown only when EndLabelsFit
        // accepts the room between them.
        MaxLabel->setVisible(EndLabelsFit(Bar->height(), Bar->ClearanceY, th, th, 2));
    } else {
        // A horizontal bar has its labels below it, aligned to the inner edges of the clearances.
        const int top = Bar->y() + Bar->height();
        MinLabel->setGeometry(Bar->ClearanceX + f, top, minWidth, th);
        MaxLabel->setGeometry(width() - f - Bar->ClearanceX - maxWidth, top, maxWidth, th);
        MaxLabel->setVisible(EndLabelsFit(width() - 2 * f, Bar->ClearanceX, minWidth, maxWidth, 4));
    }
    MinLabel->show();
}

// Caption examples: name only gives "Temp", source only gives " =A1", and both give "Temp =A1".
void TQDBargraph::LayoutCaption() {
    if (ShowName || ShowSource) {
        std::string caption;
        if (ShowName) caption += Denom;
        if (ShowSource) caption += " =" + Source;
        NameLabel->SetText(QString::fromStdString(caption));
        CaptionHeight = QFontMetrics(NameLabel->font()).height();
        NameLabel->show();
    } else {
        CaptionHeight = 0;
        NameLabel->hide();
    }
    // PlaceEndLabels sets MarkWidth and MarkHeight before PanelResize uses them to size the bar.
    PlaceEndLabels();
    PanelResize();
}

void TQDBargraph::PanelResize() {
    const int w = width(), h = height(), f = FrameWidth;
    // A shown caption pushes the bar down by its height and a 5-pixel gap.
    const int top = CaptionHeight != 0 ? f + CaptionHeight + 5 : f;
    NameLabel->setGeometry(f + 6, f + 3, std::max(0, w - 2 * f - 6), CaptionHeight);
    // The bar leaves room for the end labels to its right when vertical and below it when
    // horizontal; std::max keeps sizes from going negative in a small instrument.
    if (IsVertical)
        Bar->setGeometry(f, top, std::max(0, w - 2 * f - MarkWidth), std::max(0, h - top - f));
    else
        Bar->setGeometry(f, top, std::max(0, w - 2 * f), std::max(0, h - top - f - MarkHeight));
    // The labels are placed again because their positions follow the new bar geometry.
    PlaceEndLabels();
}

void TQDBargraph::Turned(QSize view) {
    // Also while a project is read: its size entry comes after the orientation.
    ResizeWithin(TurnedSize(IsVertical, view));
    LayoutCaption();
}

// ---------------------------------------------------------------- accessors

void TQDBargraph::Modified() {
    // Settings of the bar only need a repaint, and the change is then reported.
    Bar->Invalidate();
    PropertyChanged();
}

// A new range changes the label texts and room, and moves the level of the current value; the
// explicit repaint covers the case where SetLevel draws nothing new.
void TQDBargraph::RangeChanged() {
    PlaceEndLabels();
    PanelResize();
    ShowLevelOfValue();
    Bar->Invalidate();
}

void TQDBargraph::SetCaptionPart(bool& part, bool other, bool b) {
    if (part == b) return;
    // The instrument resizes only when the caption line as a whole appears or goes; turning on the
    // source while the name already shows changes no size.
    if (!other) {
        const int line = QFontMetrics(NameLabel->font()).height();
        ResizeWithin(QSize(width(), height() + (b ? line : -line)));
    }
    part = b;
    LayoutCaption();
    PropertyChanged();
}

void TQDBargraph::SetShowName(bool& b) {
    SetCaptionPart(ShowName, ShowSource, b);
}

void TQDBargraph::SetShowSource(bool& b) {
    SetCaptionPart(ShowSource, ShowName, b);
}

void TQDBargraph::LayoutChanged() {
    LayoutCaption();
    PropertyChanged();
}

void TQDBargraph::SetShowMarks(bool& b) {
    if (ShowMarks == b) return;
    const QSize room = EndLabelRoom();
    const int sign = b ? 1 : -1;
    // The instrument grows or shrinks by the labels' room, across the bar for a vertical one and
    // along it for a horizontal one, so the bar keeps its size.
    if (IsVertical)
        ResizeWithin(QSize(width() + sign * room.width(), height()));
    else
        ResizeWithin(QSize(width(), height() + sign * room.height()));
    ShowMarks = b;
    LayoutCaption();
    PropertyChanged();
}

void TQDBargraph::SetStepClearance(int& n) {
    // Held to [0, kMaxBounds]: -3 becomes 0; the caller's value is left unchanged.
    Bar->StepClearance = std::clamp(n, 0, kMaxBounds);
    Modified();
}

void TQDBargraph::SetClearanceX(int& n) {
    Bar->ClearanceX = std::clamp(n, 0, kMaxBounds);
    // The end labels line up with the clearance, so they move with it.
    PlaceEndLabels();
    Modified();
}

void TQDBargraph::SetClearanceY(int& n) {
    Bar->ClearanceY = std::clamp(n, 0, kMaxBounds);
    PlaceEndLabels();
    Modified();
}

void TQDBargraph::SetEffectA(bool& b) {
    Bar->EffectA = b;
    Modified();
}

void TQDBargraph::SetEffectB(bool& b) {
    Bar->EffectB = b;
    Modified();
}

void TQDBargraph::SetBarBackColor(std::uint32_t& c) {
    Bar->BarBackColor = c;
    Modified();
}

void TQDBargraph::SetLightColor(std::uint32_t& c) {
    Bar->LightColor = c;
    Modified();
}

void TQDBargraph::SetDarkColor(std::uint32_t& c) {
    Bar->DarkColor = c;
    Modified();
}

// ---------------------------------------------------------------- the kind

void TQDBargraph::Describe(TSchemaOf<TQDBargraph>& s) {
    using D = TQDBargraph;
    // Keys and texts are named by their string ids; the last argument of each Row call is shared
    // by settings meant to appear together.
    s.Title = "uqdbargraph.stitle";
    s.Description = "uqdbargraph.sdescription";
    s.DescriptionHeight = kDescriptionHeight;
    AddNameSetting(s, 1);
    s.String("inSource", &D::GetSourceText, &D::SetSourceText).Row(srInput, "", 1);
    s.String("outSource", &D::GetOutSource, &D::SetOutSource).Row(srOutput, "", 1);
    s.String("unit", &D::GetUnitText, &D::SetUnitText).Row(srText, "uqdcontrols.sunit", 1);
    s.Bool("showName", &D::ShowName, &D::SetShowName).Beside("denom", "uqdcontrols.sshow");
    s.Bool("showSource", &D::ShowSource, &D::SetShowSource).Beside("inSource");
    // showUnit has no setter; after it is written, LayoutChanged rebuilds the caption and end
    // labels.
    s.Bool("showUnit", &D::ShowUnit).Then(&D::LayoutChanged).Beside("unit", "uqdcontrols.sshow");
    AddScaleModeSettings(s, 2);
    s.Bool("showMarks", &D::ShowMarks, &D::SetShowMarks)
        .Row(srCheck, "uqdscale.sscalelabeling", 4)
        .Items({"uqdcontrols.sshow"});
    AddPlacementSettings(s, 3);
    AddScaleRangeSettings(s, 5);
    s.Integer("stepQty", &D::GetSteps, &D::SetSteps).Row(srInteger, "uqdbargraph.ssteps", 6);
    s.Integer("stepClearance", &D::GetStepClearance, &D::SetStepClearance)
        .Row(srInteger, "uqdbargraph.sstepclearance", 6);
    s.IntXY("clearance", &D::GetClearanceX, &D::SetClearanceX, &D::GetClearanceY, &D::SetClearanceY)
        .Row(srIntPair, "uqdbargraph.sclearance", 6)
        .Items({"uqdbargraph.sclearx", "uqdbargraph.scleary"});
    // Both glow settings share the label "uqdbargraph.sglow" and differ by their item text: one
    // for the lit segments, one for the dark ones.
    s.Bool("effectA", &D::GetEffectA, &D::SetEffectA)
        .Row(srCheck, "uqdbargraph.sglow", 7)
        .Items({"uqdbargraph.slightcolor"});
    s.Bool("effectB", &D::GetEffectB, &D::SetEffectB)
        .Row(srCheck, "uqdbargraph.sglow", 7)
        .Items({"uqdbargraph.sdarkcolor"});
    // The page shows the bar's colours before the instrument's.
    s.Color("bckGndColor", &D::GetBckGndColor, &D::SetBckGndColor)
        .Row(srColor, "uqdcontrols.sbckgndcolor", 8);
    s.Color("scaleBckGndColor", &D::GetBarBackColor, &D::SetBarBackColor)
        .Row(srColor, "uqdbargraph.sbarback", 8)
        .Order(-1);
    // The Order values -3, -2 and -1 list the light, dark and bar background colours, in that
    // order.
    s.Color("lightColor", &D::GetLightColor, &D::SetLightColor)
        .Row(srColor, "uqdbargraph.slightcolor", 8)
        .Order(-3);
    s.Color("darkColor", &D::GetDarkColor, &D::SetDarkColor)
        .Row(srColor, "uqdbargraph.sdarkcolor", 8)
        .Order(-2);
    AddFrameSettings(s, 8, false);
}
