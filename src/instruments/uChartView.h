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
#pragma once

#include "datapath/uChartData.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <memory>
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

    explicit TChartView(QWidget* parent, int seriesCount = 1);

    TChartSeries& Series(int i) { return *series_[std::size_t(i)]; }
    const TChartSeries& Series(int i) const { return *series_[std::size_t(i)]; }
    int SeriesCount() const { return int(series_.size()); }

    // The extent the program sets; the view shows it unless the user has zoomed.
    void SetExtent(const TChartExtent& e);
    const TChartExtent& Extent() const { return extent_; }
    // What is on show: the zoomed part, or the extent.
    TChartExtent View() const { return zoomed_ ? zoom_ : extent_; }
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

    // The plot area inside the widget, as the last layout left it.
    QRect PlotRect() const;
    // Where a time and value lands in the plot (the view's extent).
    QPointF ToPixel(double t, double v) const;

signals:
    // The user zoomed in or returned to the full extent.
    void ZoomChanged(bool zoomed);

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

    TDecimated decimated_;
    std::vector<QPointF> line_;
};
