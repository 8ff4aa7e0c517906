// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uChartView.h"

#include "datapath/uChartWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// Pixel coordinates far outside the widget are held here, where the painter still clips
// them exactly.
constexpr double kFar = 1e6;

// Keeps coordinates such as 1e12 from a very narrow zoom within ±1e6.
double Hold(double v) {
    return std::clamp(v, -kFar, kFar);
}
} // namespace

TChartView::TChartView(QWidget* parent, int seriesCount) : QWidget(parent) {
    // At least one series even for a count of zero or less, so Series(0) exists.
    for (int i = 0; i < std::max(1, seriesCount); ++i)
        series_.push_back(std::make_unique<TChartSeries>());
    // Escape ends a zoom made with the wheel too.
    setFocusPolicy(Qt::WheelFocus);
    // Every pixel is painted by paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// ---------------------------------------------------------------- settings

void TChartView::SetExtent(const TChartExtent& e) {
    // The new extent shows only while neither zoomed nor paused; the wheel still compares against
    // it.
    if (e == extent_) return;
    extent_ = e;
    update();
}

void TChartView::ZoomTo(const TChartExtent& e) {
    // Rejects an empty, inverted or NaN rectangle.
    if (!(e.TMin < e.TMax) || !(e.YMin < e.YMax)) return;
    zoom_ = e;
    const bool was = zoomed_;
    zoomed_ = true;
    update();
    // ZoomChanged only on the way into a zoom; zooming further repaints silently.
    if (!was) emit ZoomChanged(true);
}

void TChartView::Unzoom() {
    // Cancels a rubber band even when not zoomed; keyPressEvent's Escape relies on that.
    dragging_ = false;
    if (!zoomed_) return;
    zoomed_ = false;
    update();
    emit ZoomChanged(false);
}

void TChartView::SetDivisions(int time, int value) {
    // At least one division, since Layout divides each span by it.
    divT_ = std::max(1, time);
    divY_ = std::max(1, value);
    update();
}

void TChartView::SetTimeOrigin(double t) {
    // Infinite or NaN origins are ignored.
    if (!std::isfinite(t) || t == timeOrigin_) return;
    timeOrigin_ = t;
    update();
}

void TChartView::SetPlotColor(const QColor& c) {
    plotColor_ = c;
    update();
}

void TChartView::SetSurroundColor(const QColor& c) {
    surroundColor_ = c;
    update();
}

void TChartView::SetSeriesColor(int i, const QColor& c) {
    Series(i).Color = c;
    update();
}

void TChartView::SetSeriesVisible(int i, bool visible) {
    Series(i).Visible = visible;
    update();
}

// Zoom, pause, cursors and legend stay as they are.
void TChartView::ClearPoints() {
    for (auto& s : series_)
        s->Points.Clear();
    update();
}

// ---------------------------------------------------------------- geometry

QRect TChartView::PlotRect() const {
    // Laid out afresh: the size or font may have changed since the last paint.
    const_cast<TChartView*>(this)->Layout(View());
    return plot_;
}

double TChartView::TimeAt(double x, const TChartExtent& v) const {
    // Inverse of the x mapping: left 40, width 400, view 0 to 20 s puts x = 240 at 10 s.
    return v.TMin + (x - plot_.left()) / std::max(1, plot_.width()) * (v.TMax - v.TMin);
}

double TChartView::ValueAt(double y, const TChartExtent& v) const {
    // Pixel y grows downward: the top gives YMax and top plus height gives YMin.
    return v.YMax - (y - plot_.top()) / std::max(1, plot_.height()) * (v.YMax - v.YMin);
}

QPointF TChartView::ToPixel(double t, double v) const {
    const TChartExtent view = View();
    const QRect plot = PlotRect();
    // Same mapping as TimeAt and ValueAt run forward, clamped by Hold.
    const double x = plot.left() + (t - view.TMin) / (view.TMax - view.TMin) * plot.width();
    const double y = plot.top() + (view.YMax - v) / (view.YMax - view.YMin) * plot.height();
    return QPointF(Hold(x), Hold(y));
}

void TChartView::Layout(const TChartExtent& view) {
    using namespace chartwindow;
    // The divisions split the extent into equal parts; a zoomed part gets round steps.
    const auto marks = [this](double min, double max, double origin, int divisions,
                              std::vector<double>& out) {
        // Live, the step is the span over the divisions: 0 to 20 s in 5 gives 4 s from the origin.
        // Zoomed, a rounded step counted from 0.
        const double step = zoomed_ ? NiceStep((max - min) / divisions) : (max - min) / divisions;
        AxisMarks(min, max, zoomed_ ? 0 : origin, step, out);
    };
    marks(view.TMin, view.TMax, timeOrigin_, divT_, marksT_);
    // Value marks start at the bottom of the view.
    marks(view.YMin, view.YMax, view.YMin, divY_, marksY_);
    decimalsT_ = MarkDecimals(marksT_);
    decimalsY_ = MarkDecimals(marksY_);

    const QFontMetrics fm = fontMetrics();
    int labelWidth = 0;
    // Left margin fits the widest value label plus 8 px.
    for (double v : marksY_)
        labelWidth = std::max(
            labelWidth, fm.horizontalAdvance(QString::fromStdString(MarkText(v, decimalsY_))));
    const int lastT =
        marksT_.empty()
            ? 0
            : fm.horizontalAdvance(QString::fromStdString(MarkText(marksT_.back(), decimalsT_)));
    const int left = labelWidth + 8;
    // Half a line at the top keeps the top value label, centred on its mark, inside the widget.
    const int top = fm.height() / 2 + 2;
    // Time labels are centred on their mark, so half the last label must fit right of the plot.
    const int right = lastT / 2 + 4;
    const int bottom = fm.height() + 6;
    // At least 1 by 1, so later divisions by the width or height stay defined.
    plot_ =
        QRect(left, top, std::max(1, width() - left - right), std::max(1, height() - top - bottom));
}

// ---------------------------------------------------------------- painting

void TChartView::paintEvent(QPaintEvent*) {
    using namespace chartwindow;
    const TChartExtent view = View();
    // Laid out first, so marks and margins match the view painted.
    Layout(view);
    QPainter p(this);
    // Covers every pixel, which WA_OpaquePaintEvent requires.
    p.fillRect(rect(), surroundColor_);
    p.fillRect(plot_, plotColor_);

    const double spanT = view.TMax - view.TMin, spanY = view.YMax - view.YMin;
    const auto xOf = [&](double t) {
        return plot_.left() + (t - view.TMin) / spanT * plot_.width();
    };
    const auto yOf = [&](double v) {
        return plot_.top() + (view.YMax - v) / spanY * plot_.height();
    };

    // Grid and marks.
    const QColor text = palette().color(QPalette::WindowText);
    const QFontMetrics fm = fontMetrics();
    p.setPen(QColor::fromRgb(kGridColor));
    for (double t : marksT_) {
        const int x = int(std::lround(xOf(t)));
        // Each time line reaches 3 px below the plot as a tick.
        p.drawLine(x, plot_.top(), x, plot_.bottom() + 3);
    }
    for (double v : marksY_) {
        const int y = int(std::lround(yOf(v)));
        p.drawLine(plot_.left() - 3, y, plot_.right(), y);
    }
    p.drawRect(plot_.adjusted(0, 0, -1, -1));
    p.setPen(text);
    // A label that would come closer than 5 pixels to the one before is left out.
    constexpr int kLabelGap = 5;
    // The sentinel lets the first label always be drawn.
    int lastRight = -1000000;
    for (double t : marksT_) {
        const QString s = QString::fromStdString(MarkText(t, decimalsT_));
        const int w = fm.horizontalAdvance(s);
        const int x = int(std::lround(xOf(t))) - w / 2;
        // Labels 30 px wide at x 100 and 120 overlap, so the second is skipped.
        if (x < lastRight + kLabelGap) continue;
        p.drawText(x, plot_.bottom() + 4 + fm.ascent(), s);
        lastRight = x + w;
    }
    int lastTop = 1000000;
    for (double v : marksY_) {
        const QString s = QString::fromStdString(MarkText(v, decimalsY_));
        const int y = int(std::lround(yOf(v)));
        // A label is skipped when its lower edge comes within 5 px of the top of the last one
        // drawn; the first always is drawn.
        if (y + fm.height() / 2 > lastTop - kLabelGap && lastTop != 1000000) continue;
        p.drawText(plot_.left() - 6 - fm.horizontalAdvance(s), y - fm.height() / 2 + fm.ascent(),
                   s);
        lastTop = y - fm.height() / 2;
    }

    // Curves and tools are clipped to the plot from here on.
    p.setClipRect(plot_);
    for (const auto& s : series_)
        if (s->Visible && !s->Hidden && !s->Points.Empty()) DrawSeries(p, *s, view);
    DrawTools(p);

    if (dragging_) {
        // The rubber band is drawn unclipped, over everything.
        p.setClipping(false);
        p.setPen(QPen(text, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(dragFrom_, dragTo_).normalized());
    }
}

void TChartView::DrawSeries(QPainter& p, const TChartSeries& s, const TChartExtent& view) {
    const int columns = plot_.width();
    // One column per pixel of width, so the line has at most four vertices per column.
    Decimate(s.Points, view.TMin, view.TMax, columns, decimated_);
    const double spanT = view.TMax - view.TMin, spanY = view.YMax - view.YMin;
    const auto xOf = [&](double t) {
        return Hold(plot_.left() + (t - view.TMin) / spanT * plot_.width());
    };
    const auto yOf = [&](double v) {
        return Hold(plot_.top() + (view.YMax - v) / spanY * plot_.height());
    };
    // A point outside the view is drawn where its line crosses the view's edge.
    const auto atTime = [](const TChartPoint& a, const TChartPoint& b, double t) {
        // Equal times would divide by zero, so the later value is used.
        if (b.Time == a.Time) return TChartPoint{t, b.Value};
        return TChartPoint{t, a.Value + (b.Value - a.Value) * (t - a.Time) / (b.Time - a.Time)};
    };

    line_.clear();
    const TChartPoint* firstInside = nullptr;
    const TChartPoint* lastInside = nullptr;
    // The first and last columns with points give the neighbours for the edge crossings.
    for (const TChartColumn& c : decimated_.Columns) {
        if (c.Count == 0) continue;
        if (!firstInside) firstInside = &c.First;
        lastInside = &c.Last;
    }
    if (decimated_.HasBefore) {
        // The line toward the view enters at its left edge, aimed at the first point inside, else
        // the point after the view; with neither, it runs flat.
        const TChartPoint& next = firstInside           ? *firstInside
                                  : decimated_.HasAfter ? decimated_.After
                                                        : decimated_.Before;
        const TChartPoint edge = atTime(decimated_.Before, next, view.TMin);
        line_.emplace_back(xOf(edge.Time), yOf(edge.Value));
    }
    for (std::size_t i = 0; i < decimated_.Columns.size(); ++i) {
        const TChartColumn& c = decimated_.Columns[i];
        if (c.Count == 0) continue;
        line_.emplace_back(xOf(c.First.Time), yOf(c.First.Value));
        // Over two points, the column's whole range as a vertical stroke at its centre; a column
        // with one point adds it once.
        if (c.Count > 2) {
            // The column's whole range as one vertical stroke, in the order the curve
            // runs through it.
            const double x = plot_.left() + double(i) + 0.5;
            // Min then max when rising, so the stroke ends near the column's last point and the
            // line does not jump back.
            const bool rising = c.Last.Value >= c.First.Value;
            line_.emplace_back(x, yOf(rising ? c.Range.Min : c.Range.Max));
            line_.emplace_back(x, yOf(rising ? c.Range.Max : c.Range.Min));
        }
        if (c.Count > 1) line_.emplace_back(xOf(c.Last.Time), yOf(c.Last.Value));
    }
    if (decimated_.HasAfter) {
        const TChartPoint& prev = lastInside             ? *lastInside
                                  : decimated_.HasBefore ? decimated_.Before
                                                         : decimated_.After;
        const TChartPoint edge = atTime(prev, decimated_.After, view.TMax);
        line_.emplace_back(xOf(edge.Time), yOf(edge.Value));
    }

    p.setPen(QPen(s.Color, 1));
    // A polyline needs two points.
    if (line_.size() > 1) p.drawPolyline(line_.data(), int(line_.size()));

    // Markers only where the points lie farther apart than the markers are wide.
    if (decimated_.Inside > 0 &&
        decimated_.Inside * std::size_t(kMarkerSize + 1) < std::size_t(columns)) {
        const std::size_t i0 = s.Points.LowerBound(view.TMin);
        const std::size_t i1 = s.Points.UpperBound(view.TMax);
        for (std::size_t i = i0; i < i1; ++i) {
            const double x = xOf(s.Points[i].Time), y = yOf(s.Points[i].Value);
            // Points whose marker could not reach the plot vertically are skipped.
            if (y < plot_.top() - kMarkerSize || y > plot_.bottom() + kMarkerSize) continue;
            p.fillRect(
                QRectF(x - kMarkerSize / 2.0, y - kMarkerSize / 2.0, kMarkerSize, kMarkerSize),
                s.Color);
        }
    }
}

// ---------------------------------------------------------------- zoom

void TChartView::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // A right click leaves the zoom anywhere, even over the tools.
    if (e->button() == Qt::RightButton) {
        Unzoom();
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    // Tools first, then a cursor grab, then panning or a zoom rectangle.
    if (PressTool(at)) return;
    if (cursors_) {
        draggedCursor_ = CursorNear(at);
        if (draggedCursor_ != 0) return;
    }
    if (paused_) {
        // Paused, the mouse drags the time axis.
        panning_ = true;
        panFromX_ = at.x();
        // Kept so the release can tell a click from a pan.
        dragFrom_ = at;
        return;
    }
    dragging_ = true;
    dragFrom_ = dragTo_ = at;
}

void TChartView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // A cursor drag, then a pan, then the rubber band, in the order the press chose.
    if (draggedCursor_ != 0) {
        MoveCursor(draggedCursor_, at);
        return;
    }
    if (panning_) {
        PanBy(at.x() - panFromX_);
        // Each move pans only by its own increment.
        panFromX_ = at.x();
        return;
    }
    if (!dragging_) return;
    dragTo_ = at;
    update();
}

void TChartView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint at = e->position().toPoint();
    if (draggedCursor_ != 0) {
        // Ending a cursor drag neither zooms nor places a cursor.
        draggedCursor_ = 0;
        return;
    }
    // A click, not a drag: with the cursors on, the nearer of A and B comes here.
    const auto placeCursor = [&] {
        // Under kMinZoomDrag pixels of Manhattan distance from the press counts as a click; equal
        // distances take A.
        if (!cursors_ || (at - dragFrom_).manhattanLength() >= kMinZoomDrag) return;
        const QPointF a = ToPixel(cursorA_, 0), b = ToPixel(cursorB_, 0);
        MoveCursor(std::abs(a.x() - at.x()) <= std::abs(b.x() - at.x()) ? 1 : 2, at);
    };
    if (panning_) {
        // Moves the toolkit merged still count.
        PanBy(at.x() - panFromX_);
        panning_ = false;
        placeCursor();
        return;
    }
    if (!dragging_) return;
    dragging_ = false;
    dragTo_ = at;
    update();
    placeCursor();
    // Cut to the plot, so a rectangle reaching past it zooms to the part inside.
    const QRect r = QRect(dragFrom_, dragTo_).normalized().intersected(PlotRect());
    if (r.width() < kMinZoomDrag || r.height() < kMinZoomDrag) return;
    const TChartExtent view = View();
    // right() and bottom() are the last pixels inside, so +1 gives the far edges; the bottom maps
    // to the smaller value.
    ZoomTo(TChartExtent{TimeAt(r.left(), view), TimeAt(r.right() + 1, view),
                        ValueAt(r.bottom() + 1, view), ValueAt(r.top(), view)});
}

void TChartView::wheelEvent(QWheelEvent* e) {
    // angleDelta counts eighths of a degree, 120 per usual notch.
    const int notches = e->angleDelta().y();
    if (notches == 0) return;
    const TChartExtent view = View();
    // One notch forward gives 0.8 and narrows the span, one back gives 1.25.
    const double factor = std::pow(kWheelFactor, -double(notches) / 120.0);
    // A pointer outside the plot zooms about the nearest edge.
    const double t = std::clamp(TimeAt(e->position().x(), view), view.TMin, view.TMax);
    TChartExtent next = view;
    // The time under the pointer stays put: view 0 to 20 s at t = 10 with 0.8 becomes 2 to 18 s.
    next.TMin = t - (t - view.TMin) * factor;
    next.TMax = t + (view.TMax - t) * factor;
    e->accept();
    // Paused, the wheel zooms through the whole history.
    if (paused_) {
        SetPausedView(next);
        return;
    }
    // Zoomed out as far as the full extent or beyond: the full extent.
    if (next.TMax - next.TMin >= extent_.TMax - extent_.TMin && view.YMin == extent_.YMin &&
        view.YMax == extent_.YMax) {
        Unzoom();
    } else {
        ZoomTo(next);
    }
}

void TChartView::keyPressEvent(QKeyEvent* e) {
    // Escape first ends a zoom or rubber band; only a second Escape leaves the pause.
    if (e->key() == Qt::Key_Escape && (zoomed_ || dragging_)) {
        Unzoom();
        // Needed when only a rubber band was on: Unzoom then returns without repainting.
        update();
        return;
    }
    if (e->key() == Qt::Key_Space || (e->key() == Qt::Key_Escape && paused_)) {
        // Space toggles the pause; Escape here always goes live.
        SetPaused(e->key() == Qt::Key_Space && !paused_);
        return;
    }
    // Other keys go on to the parent.
    QWidget::keyPressEvent(e);
}

void TChartView::changeEvent(QEvent* e) {
    // Layout uses font metrics and the drawing uses palette colours, so both need a repaint.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange) update();
    QWidget::changeEvent(e);
}
