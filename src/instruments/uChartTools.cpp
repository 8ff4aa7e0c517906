// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's measuring tools: pause with the view moved through the history, the
// cursors with their readout, and the legend. Drawn over the plot by the chart itself, so
// that a chart stays one widget.
#include "instruments/uChartView.h"

#include "ui/uText.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace uchartview {
// Label of the pause button while paused; its width, plus room for the play sign, also sets that
// button's width.
TText slive{"uchartview.slive", "Live"};
// Prefix of the readout's last line, before the level cursor's value.
TText slevel{"uchartview.slevel", "Pegel"};
} // namespace uchartview

namespace {
// Colours of the A and B lines and their letters, of the level line, and of the frame round a
// paused plot.
constexpr QRgb kCursorA = 0xC01010;
constexpr QRgb kCursorB = 0x1060C0;
constexpr QRgb kLevel = 0x808000;
constexpr QRgb kPausedFrame = 0xF08000;
// Height of each tool button and of each legend entry.
constexpr int kButtonHeight = 18;

// Six significant digits; 'g' switches to exponent form where fixed notation would be longer, so
// 1234567 gives "1.23457e+06".
QString Number(double v) {
    return QString::number(v, 'g', 6);
}
} // namespace

// ---------------------------------------------------------------- state

void TChartView::SetPaused(bool paused) {
    // No-op on no change, so PausedChanged is only emitted on a real transition.
    if (paused == paused_) return;
    // Taken before paused_ flips, because View() would afterwards return the stale pausedView_.
    // Going live leaves pausedView_ alone; View() then falls back to the zoom or the extent.
    if (paused) pausedView_ = View();
    paused_ = paused;
    // A pan under way stops here, so its later release finds nothing to do.
    panning_ = false;
    update();
    emit PausedChanged(paused);
}

void TChartView::SetPausedView(const TChartExtent& e) {
    // Ignored when live, and for an empty, inverted or NaN span; the negated comparisons also
    // reject NaN.
    if (!paused_ || !(e.TMin < e.TMax) || !(e.YMin < e.YMax)) return;
    pausedView_ = e;
    update();
}

void TChartView::ShowCursors(bool on) {
    if (on == cursors_) return;
    cursors_ = on;
    // If either cursor lies outside the view, both are replaced.
    const TChartExtent v = View();
    // Placed anew where they can be seen.
    if (on &&
        !(cursorA_ >= v.TMin && cursorA_ <= v.TMax && cursorB_ >= v.TMin && cursorB_ <= v.TMax)) {
        // For a view of 0 to 20 s, A lands at 6.67 s and B at 13.33 s, a third and two thirds
        // across.
        cursorA_ = v.TMin + (v.TMax - v.TMin) / 3;
        cursorB_ = v.TMin + (v.TMax - v.TMin) * 2 / 3;
    }
    // A level outside the value range goes to its middle, 5 for 0 to 10.
    if (on && !(level_ >= v.YMin && level_ <= v.YMax)) level_ = (v.YMin + v.YMax) / 2;
    update();
}

void TChartView::SetCursors(double a, double b, double level) {
    // Not checked against the view; ToPixel clamps lines drawn far away.
    cursorA_ = a;
    cursorB_ = b;
    level_ = level;
    update();
}

void TChartView::ShowStatistics(bool on) {
    stats_ = on;
    update();
}

void TChartView::ShowLegend(bool on) {
    legend_ = on;
    update();
}

void TChartView::SetSeriesCaption(int i, const QString& caption) {
    Series(i).Caption = caption;
    // Captions are drawn only in the legend, so a repaint is needed only while it shows.
    if (legend_) update();
}

QRect TChartView::LegendEntry(int i) const {
    // Outside the last paint's entries, and for a series not Visible, this is an empty QRect.
    return i >= 0 && std::size_t(i) < legendEntries_.size() ? legendEntries_[std::size_t(i)]
                                                            : QRect();
}

std::optional<double> TChartView::SeriesValueAt(int i, double t) const {
    const TPointStore& points = Series(i).Points;
    // No value for an empty store, for a time before the first or after the last point, or for
    // NaN.
    if (points.Empty() || !(t >= points[0].Time) || t > points.Last().Time) return std::nullopt;
    const std::size_t j = points.LowerBound(t);
    const TChartPoint& b = points[j];
    // An exact hit, or the first point, needs no interpolation.
    if (b.Time == t || j == 0) return b.Value;
    const TChartPoint& a = points[j - 1];
    // Straight line between neighbours: points (1, 10) and (3, 20) give 15 at t = 2.
    return a.Value + (b.Value - a.Value) * (t - a.Time) / (b.Time - a.Time);
}

TCursorReading TChartView::Cursors() const {
    // One entry per series, hidden ones included, so AtA[i] and AtB[i] belong to Series(i);
    // DrawReadout relies on that.
    TCursorReading r{cursorA_, cursorB_, level_, {}, {}};
    for (int i = 0; i < SeriesCount(); ++i) {
        r.AtA.push_back(SeriesValueAt(i, cursorA_));
        r.AtB.push_back(SeriesValueAt(i, cursorB_));
    }
    return r;
}

// ---------------------------------------------------------------- mouse

bool TChartView::PressTool(QPoint at) {
    // The button rectangles are those of the last paint, so a click hits what was drawn; before
    // any paint they are empty.
    if (pauseButton_.contains(at)) {
        SetPaused(!paused_);
        return true;
    }
    if (cursorButton_.contains(at)) {
        ShowCursors(!cursors_);
        return true;
    }
    if (statsButton_.contains(at)) {
        ShowStatistics(!stats_);
        return true;
    }
    // An empty rectangle from a non-Visible series never contains the point. Hiding changes only
    // the drawing, not the points.
    for (std::size_t i = 0; legend_ && i < legendEntries_.size(); ++i)
        if (legendEntries_[i].contains(at)) {
            series_[i]->Hidden = !series_[i]->Hidden;
            update();
            return true;
        }
    return false;
}

int TChartView::CursorNear(QPoint at) const {
    // Checked in this order, so where A and B lie within the grip of each other, A is taken.
    if (std::abs(ToPixel(cursorA_, 0).x() - at.x()) <= kCursorGrip) return 1;
    if (std::abs(ToPixel(cursorB_, 0).x() - at.x()) <= kCursorGrip) return 2;
    if (std::abs(ToPixel(0, level_).y() - at.y()) <= kCursorGrip) return 3;
    return 0;
}

void TChartView::MoveCursor(int which, QPoint to) {
    const TChartExtent v = View();
    // Anything other than 3 or 1 moves B. The position is not clamped, so a drag beyond the plot
    // takes times outside the view.
    if (which == 3)
        level_ = ValueAt(to.y(), v);
    else
        (which == 1 ? cursorA_ : cursorB_) = TimeAt(to.x(), v);
    update();
}

void TChartView::PanBy(int dx) {
    if (dx == 0) return;
    // Pixels become time by the plot width; dragging right shows earlier times. Width 500 px, span
    // 20 s, dx 50 gives dt -2 s. Only reached while panning, that is while paused.
    const double dt =
        -double(dx) / std::max(1, plot_.width()) * (pausedView_.TMax - pausedView_.TMin);
    pausedView_.TMin += dt;
    pausedView_.TMax += dt;
    update();
}

// ---------------------------------------------------------------- drawing

void TChartView::DrawTools(QPainter& p) {
    const QFontMetrics fm = fontMetrics();
    const QColor text = palette().color(QPalette::WindowText);
    // The painter is already clipped to the plot here, so buttons, legend and readouts are cut at
    // its edges.
    if (paused_) {
        p.setPen(QPen(QColor::fromRgb(kPausedFrame), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(plot_.adjusted(1, 1, -1, -1));
    }
    if (cursors_) {
        const auto xOf = [&](double t) { return ToPixel(t, 0).x(); };
        // A and B as dashed lines spanning the plot's height, each with its letter near the foot.
        for (auto [t, c, name] : {std::tuple{cursorA_, kCursorA, "A"}, {cursorB_, kCursorB, "B"}}) {
            const double x = xOf(t);
            p.setPen(QPen(QColor::fromRgb(c), 1, Qt::DashLine));
            p.drawLine(QPointF(x, plot_.top()), QPointF(x, plot_.bottom()));
            p.setPen(QColor::fromRgb(c));
            p.drawText(QPointF(x + 3, plot_.bottom() - 3), QString::fromLatin1(name));
        }
        const double y = ToPixel(0, level_).y();
        p.setPen(QPen(QColor::fromRgb(kLevel), 1, Qt::DashDotLine));
        p.drawLine(QPointF(plot_.left(), y), QPointF(plot_.right(), y));
    }

    // The buttons in the plot's top right corner: pause (or live), cursors.
    const int liveWidth = fm.horizontalAdvance(uchartview::slive.Text()) + 22;
    // Paused, the button carries the play sign and "Live"; live, only the pause sign in 22 px. The
    // buttons line up from the right, 3 px apart: pause, cursors, statistics.
    const int pauseWidth = paused_ ? liveWidth : 22;
    pauseButton_ =
        QRect(plot_.right() - pauseWidth - 2, plot_.top() + 3, pauseWidth, kButtonHeight);
    const int cursorWidth = fm.horizontalAdvance(QStringLiteral("A|B")) + 10;
    cursorButton_ = QRect(pauseButton_.left() - cursorWidth - 3, pauseButton_.top(), cursorWidth,
                          kButtonHeight);
    const int statsWidth = fm.horizontalAdvance(QStringLiteral("Σ")) + 12;
    statsButton_ =
        QRect(cursorButton_.left() - statsWidth - 3, pauseButton_.top(), statsWidth, kButtonHeight);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& [r, on] :
         {std::pair{pauseButton_, paused_}, {cursorButton_, cursors_}, {statsButton_, stats_}}) {
        p.setPen(QColor(0x90, 0x90, 0x90));
        // A tinted background marks a tool that is on.
        p.setBrush(on ? QColor(0xFF, 0xE0, 0xB0, 230) : QColor(0xF4, 0xF4, 0xF4, 220));
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(text);
    // Centre of the sign, 11 px into the button.
    const QPoint c = pauseButton_.topLeft() + QPoint(11, kButtonHeight / 2);
    if (paused_) {
        QPainterPath play;
        play.moveTo(c + QPoint(-4, -5));
        play.lineTo(c + QPoint(5, 0));
        play.lineTo(c + QPoint(-4, 5));
        play.closeSubpath();
        p.drawPath(play);
        p.setPen(text);
        p.drawText(pauseButton_.adjusted(18, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   uchartview::slive.Text());
    } else {
        // Two bars of the pause sign.
        p.drawRect(QRectF(c.x() - 4, c.y() - 5, 3, 10));
        p.drawRect(QRectF(c.x() + 1, c.y() - 5, 3, 10));
    }
    p.setPen(text);
    p.setBrush(Qt::NoBrush);
    p.drawText(cursorButton_, Qt::AlignCenter, QStringLiteral("A|B"));
    p.drawText(statsButton_, Qt::AlignCenter, QStringLiteral("Σ"));
    p.setRenderHint(QPainter::Antialiasing, false);

    // The legend along the plot's top left: a click hides or shows a curve.
    legendEntries_.assign(series_.size(), QRect());
    if (legend_) {
        int x = plot_.left() + 4;
        for (std::size_t i = 0; i < series_.size(); ++i) {
            const TChartSeries& s = *series_[i];
            if (!s.Visible) continue;
            // 14 px for the swatch and its gap, 6 px right padding; entries run left to right 4 px
            // apart without wrapping.
            const int w = 14 + fm.horizontalAdvance(s.Caption) + 6;
            const QRect r(x, plot_.top() + 3, w, kButtonHeight);
            legendEntries_[i] = r;
            p.fillRect(r, QColor(0xFF, 0xFF, 0xFF, 200));
            p.fillRect(QRect(r.left() + 3, r.center().y() - 4, 9, 9),
                       s.Hidden ? QColor(0xC0, 0xC0, 0xC0) : s.Color);
            p.setPen(s.Hidden ? QColor(0xA0, 0xA0, 0xA0) : text);
            p.drawText(r.adjusted(15, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, s.Caption);
            x += w + 4;
        }
    }
    // Drawn last, so the readout and statistics cover the legend where they overlap.
    if (cursors_) DrawReadout(p);
    if (stats_) DrawStatistics(p);
}

void TChartView::DrawStatistics(QPainter& p) {
    const TChartExtent view = View();
    QStringList lines;
    std::vector<QColor> colours;
    for (const auto& s : series_) {
        // Curves not Visible or hidden get no line.
        if (!s->Visible || s->Hidden) continue;
        const TCurveStatistics st = Statistics(s->Points, view.TMin, view.TMax);
        // A curve with no points in the visible span gets just "n 0".
        lines << (st.Count == 0 ? QStringLiteral("n 0")
                                : QStringLiteral("n %1   min %2   max %3   x̄ %4   RMS %5   σ %6")
                                      .arg(st.Count)
                                      .arg(Number(st.Min), Number(st.Max), Number(st.Mean),
                                           Number(st.Rms), Number(st.StdDev)));
        // One colour per line, so the swatches match their lines.
        colours.push_back(s->Color);
    }
    // No box when no curve is shown.
    if (lines.isEmpty()) return;
    const QFontMetrics fm = fontMetrics();
    int w = 0;
    for (const QString& l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    const int lineHeight = fm.height();
    const int h = lineHeight * int(lines.size()) + 6;
    // Box in the plot's bottom left corner: widest line plus 15 px indent and 5 px margin.
    const QRect box(plot_.left() + 4, plot_.bottom() - h - 3, w + 20, h);
    p.fillRect(box, QColor(0xFF, 0xFF, 0xFF, 215));
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    for (int i = 0; i < int(lines.size()); ++i) {
        const int y = box.top() + 3 + i * lineHeight;
        // A 7 by 7 swatch centred on its line.
        p.fillRect(QRect(box.left() + 4, y + lineHeight / 2 - 3, 7, 7), colours[std::size_t(i)]);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(box.left() + 15, y + fm.ascent(), lines[i]);
    }
}

void TChartView::DrawReadout(QPainter& p) {
    const TCursorReading r = Cursors();
    QStringList lines;
    lines << QStringLiteral("A %1 s   B %2 s").arg(Number(r.A), Number(r.B));
    const double dt = r.B - r.A;
    // With A and B at the same time there is no frequency, only "-". A 2 s, B 2.5 s gives Δt 0.5 s
    // and 2 Hz.
    lines << QStringLiteral("Δt %1 s   1/Δt %2 Hz")
                 .arg(Number(dt), dt != 0 ? Number(1 / dt) : QStringLiteral("-"));
    // The swatch before each line: none for the times and the level.
    std::vector<QColor> colours{QColor(Qt::transparent), QColor(Qt::transparent)};
    for (std::size_t i = 0; i < series_.size(); ++i) {
        const TChartSeries& s = *series_[i];
        if (!s.Visible || s.Hidden) continue;
        const auto text = [](const std::optional<double>& v) {
            return v ? Number(*v) : QStringLiteral("-");
        };
        // Δy only when the curve has a value at both cursors.
        const QString dy = r.AtA[i] && r.AtB[i] ? Number(*r.AtB[i] - *r.AtA[i]) : "-";
        lines << QStringLiteral("A %1   B %2   Δy %3").arg(text(r.AtA[i]), text(r.AtB[i]), dy);
        colours.push_back(s.Color);
    }
    lines << uchartview::slevel.Text() + QStringLiteral(" ") + Number(r.Level);
    colours.push_back(QColor(Qt::transparent));

    const QFontMetrics fm = fontMetrics();
    int w = 0;
    for (const QString& l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    const int lineHeight = fm.height();
    // Right-aligned 4 px from the plot's right edge, just below the button row.
    const QRect box(plot_.right() - w - 24, pauseButton_.bottom() + 4, w + 20,
                    lineHeight * int(lines.size()) + 6);
    p.fillRect(box, QColor(0xFF, 0xFF, 0xFF, 215));
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    for (int i = 0; i < int(lines.size()); ++i) {
        const int y = box.top() + 3 + i * lineHeight;
        // Transparent entries mark the time and level lines, which get no swatch.
        if (colours[std::size_t(i)].alpha() > 0)
            p.fillRect(QRect(box.left() + 4, y + lineHeight / 2 - 3, 7, 7),
                       colours[std::size_t(i)]);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(box.left() + 15, y + fm.ascent(), lines[i]);
    }
}
