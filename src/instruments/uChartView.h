// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of the time charts: a plot area with a value axis on the left and a time
// axis below, the extent the program sets, grid lines at the axis divisions, and line
// series with 2 x 2 point markers. The user zooms with the mouse: a dragged rectangle
// zooms in, the wheel zooms the time axis around the pointer, a right click or Escape
// returns to the full extent.
//
// A repaint looks only at the points inside the visible times and reduces them to a
// minimum and maximum per pixel column, so it costs about the same for a thousand points
// as for ten million.
//
// The chart is also a measuring tool (uChartTools.cpp): a pause button (and the space bar)
// freezes the view while the points go on being stored, the mouse then drags the time
// axis and the wheel zooms back through the whole history, and "Live" returns; two time
// cursors A and B and a level cursor with their readouts; the statistics of the visible
// span; a legend whose entries hide and show their curves.
#pragma once

#include "datapath/uChartData.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

struct TChartExtent {
    double TMin = 0, TMax = 20;
    double YMin = 0, YMax = 10;
    friend bool operator==(const TChartExtent&, const TChartExtent&) = default;
};

class TChartSeries {
public:
    TPointStore Points;
    QColor Color{0xF0, 0x46, 0x1C};
    bool Visible = true;
    // Hidden by a click on its legend entry, for the view only.
    bool Hidden = false;
    QString Caption;
};

// What the cursors show: their times and level, and each curve's value at A and B.
struct TCursorReading {
    double A = 0, B = 0, Level = 0;
    std::vector<std::optional<double>> AtA, AtB;
};

class TChartView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMarkerSize = 2;
    static constexpr QRgb kGridColor = 0x808080;
    // A dragged rectangle smaller than this is a click, not a zoom.
    static constexpr int kMinZoomDrag = 4;
    // One wheel notch zooms the time axis by this factor.
    static constexpr double kWheelFactor = 1.25;
    // A press this close to a cursor line takes it.
    static constexpr int kCursorGrip = 5;

    explicit TChartView(QWidget* parent, int seriesCount = 1);

    TChartSeries& Series(int i) { return *series_[std::size_t(i)]; }
    const TChartSeries& Series(int i) const { return *series_[std::size_t(i)]; }
    int SeriesCount() const { return int(series_.size()); }

    // The extent the program sets; the view shows it unless the user has zoomed.
    void SetExtent(const TChartExtent& e);
    const TChartExtent& Extent() const { return extent_; }
    // What is on show: the paused view, the zoomed part, or the extent.
    TChartExtent View() const { return paused_ ? pausedView_ : zoomed_ ? zoom_ : extent_; }
    bool Zoomed() const { return zoomed_; }
    void ZoomTo(const TChartExtent& e);
    void Unzoom();

    void SetDivisions(int time, int value);
    // The time marks lie at this time plus whole steps, so that they move with a window
    // that follows the time instead of being written anew at every position.
    void SetTimeOrigin(double t);
    int TimeDivisions() const { return divT_; }
    int ValueDivisions() const { return divY_; }
    void SetPlotColor(const QColor& c);
    void SetSurroundColor(const QColor& c);
    QColor PlotColor() const { return plotColor_; }
    QColor SurroundColor() const { return surroundColor_; }
    void SetSeriesColor(int i, const QColor& c);
    void SetSeriesVisible(int i, bool visible);

    // Removes every point of every series.
    void ClearPoints();

    // ---- measuring (uChartTools.cpp)
    // Paused: the view stays as it was while the points go on; back to live, the extent.
    bool Paused() const { return paused_; }
    void SetPaused(bool paused);
    // While paused: the view, which the mouse moves through the history.
    void SetPausedView(const TChartExtent& e);
    bool CursorsShown() const { return cursors_; }
    void ShowCursors(bool on);
    void SetCursors(double a, double b, double level);
    TCursorReading Cursors() const;
    // The statistics of the visible span per curve, in a table at the plot's foot.
    bool StatisticsShown() const { return stats_; }
    void ShowStatistics(bool on);
    bool LegendShown() const { return legend_; }
    void ShowLegend(bool on);
    void SetSeriesCaption(int i, const QString& caption);
    // The value of a series at a time, on the line between its points; none outside them.
    std::optional<double> SeriesValueAt(int i, double t) const;
    // Where the tool buttons and legend entries lie, as the last paint left them.
    QRect PauseButton() const { return pauseButton_; }
    QRect CursorButton() const { return cursorButton_; }
    QRect StatisticsButton() const { return statsButton_; }
    QRect LegendEntry(int i) const;

    // The plot area inside the widget, as the last layout left it.
    QRect PlotRect() const;
    // Where a time and value lands in the plot (the view's extent).
    QPointF ToPixel(double t, double v) const;

signals:
    // The user zoomed in or returned to the full extent.
    void ZoomChanged(bool zoomed);
    void PausedChanged(bool paused);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void Layout(const TChartExtent& view);
    void DrawSeries(class QPainter& p, const TChartSeries& s, const TChartExtent& view);
    // The tools over the plot: cursors, legend, buttons, readout.
    void DrawTools(QPainter& p);
    void DrawReadout(QPainter& p);
    void DrawStatistics(QPainter& p);
    // A press on a tool; true when one took it.
    bool PressTool(QPoint at);
    // 1 A, 2 B, 3 the level: the cursor line near a point, or 0.
    int CursorNear(QPoint at) const;
    void MoveCursor(int which, QPoint to);
    void PanBy(int dx);
    // The time and value under a pixel of the plot.
    double TimeAt(double x, const TChartExtent& view) const;
    double ValueAt(double y, const TChartExtent& view) const;

    std::vector<std::unique_ptr<TChartSeries>> series_;
    TChartExtent extent_;
    TChartExtent zoom_;
    bool zoomed_ = false;
    int divT_ = 5, divY_ = 5;
    double timeOrigin_ = 0;
    QColor plotColor_{Qt::white};
    QColor surroundColor_{0xF0, 0xF0, 0xF0};

    // Layout of the last paint.
    QRect plot_;
    std::vector<double> marksT_, marksY_;
    int decimalsT_ = 0, decimalsY_ = 0;

    bool dragging_ = false;
    QPoint dragFrom_, dragTo_;

    bool paused_ = false;
    TChartExtent pausedView_;
    bool panning_ = false;
    int panFromX_ = 0;
    bool cursors_ = false;
    double cursorA_ = 0, cursorB_ = 0, level_ = 0;
    int draggedCursor_ = 0;
    bool legend_ = false;
    bool stats_ = false;
    QRect pauseButton_, cursorButton_, statsButton_;
    std::vector<QRect> legendEntries_;

    TDecimated decimated_;
    std::vector<QPointF> line_;
};
