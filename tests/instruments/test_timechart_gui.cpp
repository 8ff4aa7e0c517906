// SPDX-License-Identifier: GPL-3.0-or-later
// The time chart and the multi time chart as the window drives them: the sampled curve
// drawn where its values lie, the window moving on by pages (deferred while zoomed),
// the mouse zoom, the scale rules, four curves from four formulas, and no sampling
// thread left behind by a chart that is gone.
#include "support/WindowFixture.h"

#include "instruments/uCompareTimer.h"
#include "instruments/uQDMultiTimeChart.h"
#include "instruments/uQDTimeChart.h"

#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

using namespace quandor_test;

namespace {

// Sampling threads of this process, counted by their name.
int SamplingThreads() {
    int n = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == TCompareTimer::kThreadName) ++n;
    }
    return n;
}

// Whether a pixel in a small square around p has the colour c.
bool ColourNear(const QImage& img, QPoint p, std::uint32_t c, int radius = 2) {
    for (int dx = -radius; dx <= radius; ++dx)
        for (int dy = -radius; dy <= radius; ++dy)
            if (TColorOf(img.pixelColor(p + QPoint(dx, dy))) == c) return true;
    return false;
}

class Charts : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        Terminal->SetPorts(&ports);
    }
    void TearDown() override {
        TQDChartBase::SetSmoothCharts(false);
        Terminal->Disconnect();
        Terminal->SetPorts(&ProgramPorts());
        WindowFixture::TearDown();
    }
    template <class C> C* Make(const std::string& source, double period = 0.01) {
        auto* c = new C(TSheet::Current());
        std::string s = source;
        c->SetSourceText(s);
        c->SetSamplePeriod(period);
        return c;
    }
    void Connect() {
        SelectPage(piRun);
        form->RunPage->ButtonConnectClick();
        ASSERT_TRUE(Terminal->Connected());
    }
    static void Receive(const std::string& command) {
        std::thread receiver([command] { Terminal->ProcessCommand(command, nullptr, false); });
        receiver.join();
    }
    static std::size_t Points(TQDChartBase* c, int curve = 0) {
        return c->Chart->Series(curve).Points.Count();
    }

    RecordingPorts ports;
};

TEST_F(Charts, ScaleAndPeriodSettersKeepTheirRules) {
    auto* c = Make<TQDTimeChart>("#5");
    double v = 0.005;
    c->SetSamplePeriod(v);
    EXPECT_EQ(c->SamplePeriod, 0.01);
    v = 100;
    c->SetSamplePeriod(v);
    EXPECT_EQ(c->SamplePeriod, 60);
    // A minimum at or above the maximum moves the maximum, keeping the span.
    v = 30;
    c->SetScaleTMin(v);
    EXPECT_EQ(c->Chart->Extent(), (TChartExtent{30, 50, 0, 10}));
    v = 25;
    c->SetScaleTMax(v);
    EXPECT_EQ(c->Chart->Extent(), (TChartExtent{5, 25, 0, 10}));
    v = -4;
    c->SetScaleYMax(v);
    EXPECT_EQ(c->Chart->Extent(), (TChartExtent{5, 25, -14, -4}));
    v = 0;
    c->SetScaleYMin(v);
    EXPECT_EQ(c->Chart->Extent(), (TChartExtent{5, 25, 0, 10}));
}

TEST_F(Charts, TheCurveCrossesThePlotWhereItsValuesLie) {
    auto* c = Make<TQDTimeChart>("#5");
    c->move(10, 10);
    // A ramp from 0 to 10 over the window: the diagonal of the plot.
    for (int i = 0; i <= 200; ++i)
        c->Chart->Series(0).Points.Append(i * 0.1, i * 0.05);
    c->Chart->update();
    Process();
    const QImage img = c->Chart->grab().toImage();
    const QRect plot = c->Chart->PlotRect();
    for (double f : {0.25, 0.5, 0.75}) {
        const QPoint p(plot.left() + int(f * plot.width()), plot.bottom() - int(f * plot.height()));
        EXPECT_TRUE(ColourNear(img, p, TQDTimeChart::kCurveColor)) << f;
    }
    // Nothing of the curve in the top left corner of the plot.
    EXPECT_EQ(TColorOf(img.pixelColor(plot.topLeft() + QPoint(20, 20))), TQDChartBase::kPlotColor);
    SaveScreenshot(c, QStringLiteral("timechart_ramp"));
}

TEST_F(Charts, AConnectedChartSamplesItsInputAndMovesOnByPages) {
    auto* c = Make<TQDTimeChart>("#5");
    double min = 0, max = 0.2;
    c->SetScaleTMax(max);
    c->SetScaleTMin(min);
    Connect();
    // Nothing is drawn before the input's first value.
    Process(450);
    EXPECT_EQ(Points(c), 0u);
    Receive("#5F7;");
    ASSERT_TRUE(WaitFor([&] { return c->Chart->Extent().TMin >= 0.2; }));
    ASSERT_GT(Points(c), 0u);
    const TPointStore& points = c->Chart->Series(0).Points;
    EXPECT_EQ(points.Last().Value, 7);
    // Samples lie one period apart on average. Single steps vary: a sampler that a busy
    // machine wakes late makes one step long and then catches up with short ones.
    ASSERT_GT(points.Count(), 2u);
    const double mean = (points.Last().Time - points[0].Time) / double(points.Count() - 1);
    EXPECT_NEAR(mean, 0.01, 0.003);
    // The window moves by whole pages.
    const double pages = c->Chart->Extent().TMin / 0.2;
    EXPECT_NEAR(pages, std::round(pages), 1e-9);

    // Zoomed: the pages wait, and follow at the first refresh after the zoom.
    c->Chart->ZoomTo(TChartExtent{0, 0.1, 0, 10});
    const double zoomedAt = c->Chart->Extent().TMin;
    Process(900);
    EXPECT_EQ(c->Chart->Extent().TMin, zoomedAt);
    const double pending = c->Window().PendingShift();
    EXPECT_GE(pending, 0.2);
    c->Chart->Unzoom();
    ASSERT_TRUE(WaitFor([&] { return c->Chart->Extent().TMin > zoomedAt; }));
    EXPECT_GE(c->Chart->Extent().TMin - zoomedAt, pending - 1e-9);

    // Reset while connected: no points, the time from 0 in the configured window.
    form->RunPage->ButtonValResetClick();
    EXPECT_EQ(Points(c), 0u);
    EXPECT_EQ(c->Chart->Extent(), (TChartExtent{0, 0.2, 0, 10}));
    EXPECT_LT(c->Sampler().Elapsed(), 400);
}

TEST_F(Charts, BeforeTheFirstValueNothingIsSampledAndNoLineComesFromZero) {
    auto* c = Make<TQDTimeChart>("#5");
    Connect();
    // One tick finds no value and the sampler sleeps.
    Process(300);
    EXPECT_LE(c->SampledTime.load(), 0.02 + 1e-9);
    // The value wakes it; the periods it slept through are counted, and the curve begins
    // at the value's arrival, not at 0 with a value that never came.
    const double arrival = c->Sampler().Elapsed() / 1000.0;
    Receive("#5F2;");
    ASSERT_TRUE(WaitFor([&] { return Points(c) > 10; }));
    EXPECT_GT(c->SampledTime.load(), 0.3);
    EXPECT_EQ(c->LostSamples(), 0u);
    const TPointStore& points = c->Chart->Series(0).Points;
    EXPECT_EQ(points[0].Value, 2);
    EXPECT_GE(points[0].Time, arrival);
    EXPECT_EQ(points.Last().Value, 2);
}

TEST_F(Charts, TheMouseZoomsInAndReturnsToTheFullExtent) {
    auto* c = Make<TQDTimeChart>("#5");
    c->resize(400, 300);
    Process();
    TChartView* chart = c->Chart;
    const QRect plot = chart->PlotRect();
    const QPoint from = plot.topLeft() + QPoint(plot.width() / 4, plot.height() / 4);
    const QPoint to = plot.center();
    SendMouse(chart, QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouse(chart, QEvent::MouseMove, to, Qt::LeftButton);
    SendMouse(chart, QEvent::MouseButtonRelease, to, Qt::LeftButton);
    ASSERT_TRUE(chart->Zoomed());
    EXPECT_NEAR(chart->View().TMin, 5, 0.2);
    EXPECT_NEAR(chart->View().TMax, 10, 0.2);
    EXPECT_NEAR(chart->View().YMax, 7.5, 0.2);
    EXPECT_NEAR(chart->View().YMin, 5, 0.2);
    Click(chart, Qt::RightButton);
    EXPECT_FALSE(chart->Zoomed());

    // A small drag is a click; the wheel zooms the time around the pointer.
    SendMouse(chart, QEvent::MouseButtonPress, to, Qt::LeftButton);
    SendMouse(chart, QEvent::MouseButtonRelease, to + QPoint(2, 2), Qt::LeftButton);
    EXPECT_FALSE(chart->Zoomed());
    QWheelEvent wheel(QPointF(to), QPointF(chart->mapToGlobal(to)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(chart, &wheel);
    ASSERT_TRUE(chart->Zoomed());
    EXPECT_NEAR(chart->View().TMin, 10 - 10 / TChartView::kWheelFactor, 0.2);
    EXPECT_EQ(chart->View().YMax, 10);
    Key(chart, Qt::Key_Escape);
    EXPECT_FALSE(chart->Zoomed());
}

TEST_F(Charts, TheSamplingClockPausesWhileStoppedAndGoesOnAfterwards) {
    std::atomic<int> ticks{0};
    TCompareTimer timer([&](std::int64_t) {
        ++ticks;
        return true;
    });
    timer.SetInterval(10);
    timer.SetRunning(true);
    ASSERT_TRUE(WaitFor([&] { return ticks.load() >= 5; }));
    timer.SetRunning(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int stoppedTicks = ticks.load();
    const std::int64_t stoppedAt = timer.Elapsed();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ticks.load(), stoppedTicks);
    EXPECT_EQ(timer.Elapsed(), stoppedAt);
    timer.SetRunning(true);
    ASSERT_TRUE(WaitFor([&] { return ticks.load() > stoppedTicks; }));
    EXPECT_GE(timer.Elapsed(), stoppedAt);
    EXPECT_LT(timer.Elapsed(), stoppedAt + 90);
    timer.Reset();
    EXPECT_LT(timer.Elapsed(), 10);
}

TEST_F(Charts, NoSamplingThreadOutlivesItsChart) {
    const int before = SamplingThreads();
    auto* a = Make<TQDTimeChart>("#5");
    Make<TQDMultiTimeChart>("#5");
    EXPECT_EQ(SamplingThreads(), before + 2);
    Connect();
    Receive("#5F1;");
    Process(50);
    // Deleted while sampling.
    delete a;
    EXPECT_EQ(SamplingThreads(), before + 1);
    form->RunPage->ButtonDisconnectClick();
    // Another project.
    TSheet::Current()->DeleteElements();
    EXPECT_EQ(SamplingThreads(), before);
}

TEST_F(Charts, FourFormulasGiveFourCurves) {
    auto* c = Make<TQDMultiTimeChart>("#5");
    c->move(10, 10);
    Connect();
    Receive("#5F1;");
    ASSERT_TRUE(WaitFor([&] { return Points(c, 3) > 0; }));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(c->Chart->Series(k).Points.Last().Value, 1 + 2 * k) << k;
    form->RunPage->ButtonDisconnectClick();

    // Each at its height, in its colour.
    Process();
    const QImage img = c->Chart->grab().toImage();
    const QRect plot = c->Chart->PlotRect();
    const QPointF start = c->Chart->ToPixel(c->Chart->Series(0).Points[0].Time, 0);
    for (int k = 0; k < 4; ++k) {
        const int y = int(std::lround(c->Chart->ToPixel(0, 1 + 2 * k).y()));
        EXPECT_TRUE(ColourNear(img, QPoint(int(start.x()) + 1, y),
                               TQDMultiTimeChart::kCurveColors[std::size_t(k)]))
            << k;
    }
    (void)plot;
    SaveScreenshot(c, QStringLiteral("multitimechart_lines"));

    // A hidden curve keeps sampling, and shows what it got once it is shown again.
    bool off = false, on = true;
    c->SetSourceActive(2, off);
    EXPECT_FALSE(c->Chart->Series(2).Visible);
    c->SetSourceActive(2, on);
    EXPECT_EQ(Points(c, 2), Points(c, 0));
}

TEST_F(Charts, TheOtherCurvesAreDrawnWithoutAValueOfTheFirst) {
    auto* c = Make<TQDMultiTimeChart>("");
    std::string f = "#6";
    c->SetCurveSource(1, f);
    Connect();
    Receive("#6F4;");
    ASSERT_TRUE(WaitFor([&] { return Points(c, 1) > 0; }));
    // Every sample taken reaches the chart; none is dropped while the first curve waits.
    Process(1000);
    EXPECT_EQ(c->LostSamples(), 0u);
    EXPECT_EQ(c->Chart->Series(1).Points.Last().Value, 4);
    // The curves whose formulas never gave a value draw nothing.
    for (int k : {0, 2, 3})
        EXPECT_EQ(Points(c, k), 0u) << k;
}

struct CompileColourCase {
    const char* formulas[4];
    std::uint32_t colour;
};

class ChartCompileColour : public Charts,
                           public ::testing::WithParamInterface<CompileColourCase> {};

TEST_P(ChartCompileColour, CountsAllFourFormulas) {
    auto* c = Make<TQDMultiTimeChart>(GetParam().formulas[0]);
    std::string f2 = GetParam().formulas[1], f3 = GetParam().formulas[2],
                f4 = GetParam().formulas[3];
    c->SetCurveSource(1, f2);
    c->SetCurveSource(2, f3);
    c->SetCurveSource(3, f4);
    TQDElement::CompileAll();
    c->ShowCompileColor();
    EXPECT_EQ(c->Frame->Outline(), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(
    Chart, ChartCompileColour,
    ::testing::Values(CompileColourCase{{"", "", "", ""}, TQDElement::kCompileEmptyColor},
                      CompileColourCase{{"#1", "#2", "", "#4+"}, TQDElement::kCompileErrorColor},
                      CompileColourCase{{"#1", "#2", "", "#4+1"}, TQDElement::kCompileOkColor}));

TEST_F(Charts, SmoothChartsFollowTheTime) {
    auto* c = Make<TQDTimeChart>("#5");
    double max = 0.2;
    c->SetScaleTMax(max);
    TQDChartBase::SetSmoothCharts(true);
    Connect();
    Receive("#5F3;");
    ASSERT_TRUE(WaitFor([&] { return c->Chart->Extent().TMin > 0.05; }));
    // The window ends at the time, wherever that is, not at a page's end.
    const TChartExtent e = c->Chart->Extent();
    EXPECT_NEAR(e.TMax - e.TMin, 0.2, 1e-9);
    EXPECT_NEAR(e.TMax, c->Sampler().Elapsed() / 1000.0, 0.2);
    // Back to pages: the page that holds the time.
    TQDChartBase::SetSmoothCharts(false);
    const double pages = c->Chart->Extent().TMin / 0.2;
    EXPECT_NEAR(pages, std::round(pages), 1e-9);
}

} // namespace
