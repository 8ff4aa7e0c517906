// SPDX-License-Identifier: GPL-3.0-or-later
// A chart that keeps every value, fed by a device over a serial line (a pseudo-terminal):
// every number that reaches a curve's formula becomes a point at its arrival, none lost,
// in order, per curve.
#include "support/WindowFixture.h"

#include "instruments/uQDMultiTimeChart.h"
#include "ports/PtyPair.h"
#include "ports/uComPort.h"

#include <thread>

using namespace quandor_test;

namespace {

class EveryValue : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(device.Ok());
        ProgramPorts().AddPort<TComPort>().SetPortName(device.SlaveName());
    }
    void TearDown() override {
        form->Hub->Disconnect();
        ProgramPorts().RemoveAll();
        WindowFixture::TearDown();
    }

    TPtyPair device;
};

TEST_F(EveryValue, EachValueOverASerialLineBecomesAPointOfItsCurve) {
    constexpr int kLines = 20000;
    auto* c = new TQDMultiTimeChart(TSheet::Current());
    for (int k = 0; k < 4; ++k) {
        std::string f = "#" + std::to_string(k + 1);
        c->SetCurveSource(k, f);
    }
    std::int32_t every = TQDChartBase::smEveryValue;
    c->SetSampling(every);
    // The run page compiles the formulas.
    SelectPage(piRun);
    form->RunPage->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected());

    // As fast as the line takes it, in writes of a few hundred lines.
    std::thread sender([&] {
        std::string chunk;
        for (int i = 0; i < kLines; ++i) {
            for (int k = 1; k <= 4; ++k)
                chunk += "#" + std::to_string(k) + "F" + std::to_string(i * k) + ";";
            chunk += "\n";
            if (i % 200 == 199 || i == kLines - 1) {
                EXPECT_TRUE(device.Send(chunk));
                chunk.clear();
            }
        }
    });
    const auto points = [&](int k) { return c->Chart->Series(k).Points.Count(); };
    const bool all = WaitFor([&] { return points(3) >= std::size_t(kLines); }, 60000);
    sender.join();
    ASSERT_TRUE(all) << points(3);
    Process(100);
    EXPECT_EQ(c->LostSamples(), 0u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const TPointStore& p = c->Chart->Series(k).Points;
        ASSERT_EQ(p.Count(), std::size_t(kLines));
        bool inOrder = true;
        for (std::size_t i = 0; i < p.Count(); ++i)
            inOrder = inOrder && p[i].Value == double(i) * (k + 1) &&
                      (i == 0 || p[i].Time >= p[i - 1].Time);
        EXPECT_TRUE(inOrder);
    }
    // Arrival times, not periods: many values share a sampling period's span.
    const TPointStore& first = c->Chart->Series(0).Points;
    EXPECT_LT(first.Last().Time - first[0].Time, double(kLines) * 0.01);
}

} // namespace
