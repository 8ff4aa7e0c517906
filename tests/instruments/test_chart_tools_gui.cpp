// SPDX-License-Identifier: GPL-3.0-or-later
// The chart as a measuring tool, driven by mouse and keys: pause and live with the view
// dragged and zoomed through the history, the cursors' readout, the legend hiding a curve,
// and the legend's setting kept as older projects had it.
#include "support/WindowFixture.h"

#include "instruments/uQDMultiTimeChart.h"
#include "instruments/uQDTimeChart.h"
#include "project/uFileLoader.h"

#include <QWheelEvent>
#include <cmath>

using namespace quandor_test;

namespace {

class ChartTools : public WindowFixture {
protected:
    // A time chart of 400 x 300 whose curve is 2 t at each whole second from 0 to 100,
    // showing 80 to 100.
    TChartView* LineChart() {
        auto* c = new TQDTimeChart(TSheet::Current());
        c->resize(400, 300);
        for (int t = 0; t <= 100; ++t)
            c->Chart->Series(0).Points.Append(t, 2 * t);
        c->Chart->SetExtent(TChartExtent{80, 100, 0, 200});
        Process();
        return c->Chart;
    }
    static void Drag(TChartView* chart, QPoint from, QPoint to) {
        SendMouse(chart, QEvent::MouseButtonPress, from, Qt::LeftButton);
        SendMouse(chart, QEvent::MouseMove, to, Qt::LeftButton);
        SendMouse(chart, QEvent::MouseButtonRelease, to, Qt::LeftButton);
    }
};

TEST_F(ChartTools, PausedTheViewStaysAndMovesThroughTheHistoryUntilLive) {
    TChartView* chart = LineChart();
    Key(chart, Qt::Key_Space);
    ASSERT_TRUE(chart->Paused());
    // The recording goes on: the extent moves, the view does not.
    chart->SetExtent(TChartExtent{100, 120, 0, 200});
    EXPECT_EQ(chart->View(), (TChartExtent{80, 100, 0, 200}));

    // Dragged right by half the plot: ten seconds back; the wheel zooms out around the
    // pointer, beyond the window's width.
    const QRect plot = chart->PlotRect();
    Drag(chart, plot.center(), plot.center() + QPoint(plot.width() / 2, 0));
    EXPECT_NEAR(chart->View().TMin, 70, 0.1);
    EXPECT_NEAR(chart->View().TMax, 90, 0.1);
    EXPECT_FALSE(chart->Zoomed());
    const QPoint mid = chart->ToPixel(80, 0).toPoint();
    QWheelEvent wheel(QPointF(mid), QPointF(chart->mapToGlobal(mid)), QPoint(), QPoint(0, -360),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(chart, &wheel);
    const double factor = std::pow(TChartView::kWheelFactor, 3);
    EXPECT_NEAR(chart->View().TMax - chart->View().TMin, 20 * factor, 0.2);
    EXPECT_NEAR(chart->View().TMin, 80 - 10 * factor, 0.2);

    // The paused chart says so: its plot has an orange frame. "Live" returns to the extent.
    Process();
    const QImage img = chart->grab().toImage();
    EXPECT_EQ(img.pixelColor(plot.left() + 1, plot.center().y()), QColor(0xF0, 0x80, 0x00));
    Click(chart, Qt::LeftButton, chart->PauseButton().center());
    EXPECT_FALSE(chart->Paused());
    EXPECT_EQ(chart->View(), (TChartExtent{100, 120, 0, 200}));
    SaveScreenshot(chart, QStringLiteral("chart_paused"));
}

TEST_F(ChartTools, TheCursorsReadEachCurveAtTheirTimes) {
    TChartView* chart = LineChart();
    Click(chart, Qt::LeftButton, chart->CursorButton().center());
    ASSERT_TRUE(chart->CursorsShown());
    chart->SetCursors(82.5, 95, 120);
    TCursorReading r = chart->Cursors();
    ASSERT_EQ(r.AtA.size(), 1u);
    // On the line between the points.
    EXPECT_DOUBLE_EQ(*r.AtA[0], 165);
    EXPECT_DOUBLE_EQ(*r.AtB[0], 190);
    // A dragged by its line; a click moves the nearer cursor, here B.
    Drag(chart, chart->ToPixel(82.5, 0).toPoint() + QPoint(0, -40),
         chart->ToPixel(85, 0).toPoint() + QPoint(0, -40));
    Click(chart, Qt::LeftButton, chart->ToPixel(92, 50).toPoint());
    r = chart->Cursors();
    EXPECT_NEAR(r.A, 85, 0.1);
    EXPECT_NEAR(r.B, 92, 0.1);
    EXPECT_NEAR(*r.AtB[0] - *r.AtA[0], 14, 0.3);
    // The level by its line; beyond the last point a curve has no value.
    Drag(chart, chart->ToPixel(98, 120).toPoint(), chart->ToPixel(98, 60).toPoint());
    EXPECT_NEAR(chart->Cursors().Level, 60, 1);
    EXPECT_FALSE(chart->SeriesValueAt(0, 100.5));
    // The readout stands on a light box under the buttons, readable over the curves.
    const QImage img = chart->grab().toImage();
    const QColor box =
        img.pixelColor(chart->PlotRect().right() - 7, chart->PauseButton().bottom() + 6);
    EXPECT_GT(box.lightness(), 200) << box.name().toStdString();
    // The statistics of the visible span on request: 2 t from 80 to 100, 21 points.
    Click(chart, Qt::LeftButton, chart->StatisticsButton().center());
    EXPECT_TRUE(chart->StatisticsShown());
    const TCurveStatistics st = Statistics(chart->Series(0).Points, 80, 100);
    EXPECT_EQ(st.Count, 21u);
    EXPECT_DOUBLE_EQ(st.Mean, 180);
    SaveScreenshot(chart, QStringLiteral("chart_cursors"));
}

TEST_F(ChartTools, ALegendEntryHidesAndShowsItsCurve) {
    auto* c = new TQDMultiTimeChart(TSheet::Current());
    c->resize(500, 300);
    for (int k = 0; k < 4; ++k)
        for (int t = 0; t <= 20; ++t)
            c->Chart->Series(k).Points.Append(t, 1 + 2 * k);
    Process();
    TChartView* chart = c->Chart;
    ASSERT_TRUE(chart->LegendShown());
    const int y = int(std::lround(chart->ToPixel(0, 3).y()));
    const int x = chart->PlotRect().center().x();
    const auto curveShown = [&] {
        const QImage img = chart->grab().toImage();
        for (int dy = -1; dy <= 1; ++dy)
            if (TColorOf(img.pixelColor(x, y + dy)) == TQDMultiTimeChart::kCurveColors[1])
                return true;
        return false;
    };
    EXPECT_TRUE(curveShown());
    Click(chart, Qt::LeftButton, chart->LegendEntry(1).center());
    EXPECT_TRUE(chart->Series(1).Hidden);
    EXPECT_FALSE(curveShown());
    Click(chart, Qt::LeftButton, chart->LegendEntry(1).center());
    EXPECT_TRUE(curveShown());
    SaveScreenshot(chart, QStringLiteral("chart_legend"));
}

// New charts show their legend; one read from a project without the key has none and is
// written without it again, so an older project opens and saves as it was.
TEST_F(ChartTools, ALegendIsNewAndOlderProjectsKeepTheirLook) {
    auto* fresh = new TQDMultiTimeChart(TSheet::Current());
    EXPECT_TRUE(fresh->Chart->LegendShown());
    CurrentSheetProject project;
    EXPECT_NE(TFileLoad::SaveText(project).find("\nlegend true\n"), std::string::npos);
    TSheet::Current()->DeleteElements();

    TFileLoad::LoadText("QDMULTITIMECHART\nsource1 \"#1\"\nposition x=5 y=5\n");
    auto* old = dynamic_cast<TQDMultiTimeChart*>(TSheet::Current()->Elements().front());
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(old->ShowLegend);
    EXPECT_FALSE(old->Chart->LegendShown());
    const std::string saved = TFileLoad::SaveText(project);
    EXPECT_EQ(saved.find("legend"), std::string::npos);
    EXPECT_EQ(saved.find("sampling"), std::string::npos);
}

} // namespace
