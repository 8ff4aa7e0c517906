// SPDX-License-Identifier: GPL-3.0-or-later
// The quick view as a user meets it: a device names its values, one click on the run
// page, and a new sheet shows them on charts and displays captioned with those names.
#include "support/WindowFixture.h"

#include "app/uQuickView.h"
#include "instruments/uQDMultiTimeChart.h"
#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDRemoteLabel.h"
#include "ports/uUDPPort.h"
#include "ports/uUdpSocket.h"
#include "workspace/uSheet.h"

#include <QRect>
#include <string>
#include <vector>

using namespace quandor_test;

namespace {

std::string FreePort() {
    TUdpSocket probe;
    probe.Bind("127.0.0.1", "0");
    return std::to_string(probe.LocalPort());
}

class QuickView : public WindowFixture {
protected:
    // A UDP port reading name:value lines (texts as S commands) from device.
    void AddNamedDevice() {
        TUDPPort& udp = ProgramPorts().AddPort<TUDPPort>();
        ASSERT_TRUE(device.Bind("127.0.0.1", "0"));
        udp.SetPort(FreePort());
        udp.SetClientIp("127.0.0.1");
        udp.SetClientPort(std::to_string(device.LocalPort()));
        udp.SetInputFormatNumber(int(TInputFormat::NameValue));
        udp.SetTextAsString(true);
        ASSERT_TRUE(device.Connect("127.0.0.1", udp.Port()));
    }
    void ExpectQuickViewSheet() {
        std::string name;
        TSheet::Current()->GetName(name);
        EXPECT_EQ(name, "Schnellansicht");
    }
    TUdpSocket device;
};

// Six numbers and a text: two charts of the numbers (four curves at most each), a numeric
// display per number and a remote label for the text, all captioned with the names, none
// overlapping another, all on the sheet.
TEST_F(QuickView, OneClickLaysOutNamedChartsAndDisplays) {
    AddNamedDevice();
    SelectPage(piRun);
    Click(form->RunPage->ButtonQuickView);
    ASSERT_TRUE(Terminal->Connected());
    ASSERT_TRUE(device.Send("a:1,b:2,c:-3,d:4,e:50,f:6,state:bereit"));
    // The instruments; a multi chart's further curves are parts of it.
    auto instruments = [] {
        std::vector<TQDElement*> found;
        for (TQDElement* e : TSheet::Current()->Elements())
            if (dynamic_cast<TQDMultiTimeChart*>(e) || dynamic_cast<TQDNumericDisp*>(e) ||
                dynamic_cast<TQDRemoteLabel*>(e))
                found.push_back(e);
        return found;
    };
    ASSERT_TRUE(WaitFor([&] { return instruments().size() == 9; }));
    ASSERT_TRUE(Terminal->Connected()) << "connected again after laying out";

    std::vector<std::string> charts, displays, labels;
    std::vector<QRect> places;
    ExpectQuickViewSheet();
    for (TQDElement* e : instruments()) {
        places.push_back(e->geometry());
        if (auto* chart = dynamic_cast<TQDMultiTimeChart*>(e)) {
            charts.push_back(chart->Denom);
            EXPECT_TRUE(chart->ShowName);
            // The axis holds the values at hand with room to spare.
            const bool first = chart->Denom == "a, b, c, d";
            EXPECT_EQ(chart->ScaleYMin, first ? -10.0 : 0.0) << chart->Denom;
            EXPECT_EQ(chart->ScaleYMax, first ? 10.0 : 100.0) << chart->Denom;
        } else if (dynamic_cast<TQDNumericDisp*>(e)) {
            displays.push_back(e->Denom);
        } else if (dynamic_cast<TQDRemoteLabel*>(e)) {
            labels.push_back(e->Denom);
        }
    }
    EXPECT_EQ(charts, (std::vector<std::string>{"a, b, c, d", "e, f"}));
    EXPECT_EQ(displays, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(labels, (std::vector<std::string>{"state"}));
    const QRect sheet = TSheet::Current()->rect();
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_TRUE(sheet.contains(places[i])) << i;
        for (std::size_t k = i + 1; k < places.size(); ++k)
            EXPECT_FALSE(places[i].intersects(places[k])) << i << " and " << k;
    }
}

} // namespace
