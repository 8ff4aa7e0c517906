// SPDX-License-Identifier: GPL-3.0-or-later
// The ports in the window: connecting again on their own after a device was unplugged,
// and a line that takes nothing holding up no other interface.
#include "support/WindowFixture.h"

#include "app/uPortBox.h"
#include "instruments/uQDInOut.h"
#include "ports/PtyPair.h"
#include "ports/uComPort.h"
#include "ports/uUDPPort.h"
#include "ports/uUdpSocket.h"

#include <QTemporaryDir>
#include <memory>

using namespace quandor_test;

namespace {

// A serial port on a pseudo-terminal reached through a link, as a USB adapter's stable
// name would be; the test unplugs the device and plugs a new one in at the same name.
class ReconnectConcurrency : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        link = dir.filePath(QStringLiteral("ttyDevice")).toStdString();
        PlugIn();
        TComPort& port = ProgramPorts().AddPort<TComPort>();
        port.SetPortName(link);
        reader = new TTestInstrument(TSheet::Current(), "#5");
        SelectPage(piRun);
    }
    void TearDown() override {
        form->Hub->Disconnect();
        ProgramPorts().RemoveAll();
        WindowFixture::TearDown();
    }
    void PlugIn() {
        device = std::make_unique<TPtyPair>();
        ASSERT_TRUE(device->Ok());
        ::unlink(link.c_str());
        ASSERT_EQ(::symlink(device->SlaveName().c_str(), link.c_str()), 0);
    }
    // The device goes, and its name with it.
    void Unplug() {
        device->CloseMaster();
        ::unlink(link.c_str());
    }
    double Value() {
        std::lock_guard lock(Terminal->HubLock);
        return Terminal->Channel(5).Value;
    }

    QTemporaryDir dir;
    std::string link;
    std::unique_ptr<TPtyPair> device;
    TTestInstrument* reader = nullptr;
};

TEST_F(ReconnectConcurrency, ALostDeviceThatComesBackIsConnectedAgain) {
    form->InterfacePage->CheckBoxAutoReconnect->setChecked(true);
    ASSERT_TRUE(form->Hub->AutoReconnect());
    form->RunPage->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected());
    Unplug();
    ASSERT_TRUE(WaitFor([] { return !Terminal->Connected(); }));
    EXPECT_TRUE(form->Hub->Waiting());
    EXPECT_EQ(form->StatusLabel->text(), uhubgui::swaiting.Text());
    // Still gone a while later: no connect, nothing sent to the interface page.
    Process(1200);
    EXPECT_FALSE(Terminal->Connected());
    EXPECT_EQ(form->TabBar->ActiveIndex(), piRun);

    PlugIn();
    ASSERT_TRUE(WaitFor([] { return Terminal->Connected(); }, 3000));
    EXPECT_FALSE(form->Hub->Waiting());
    EXPECT_EQ(form->StatusLabel->text(), QStringLiteral("Verbunden"));
    ASSERT_TRUE(device->Send("#5F4.5;"));
    EXPECT_TRUE(WaitFor([&] { return Value() == 4.5; }));
}

TEST_F(ReconnectConcurrency, WithoutTheSettingTheConnectionStaysClosed) {
    form->RunPage->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected());
    Unplug();
    ASSERT_TRUE(WaitFor([] { return !Terminal->Connected(); }));
    EXPECT_FALSE(form->Hub->Waiting());
    EXPECT_EQ(form->StatusLabel->text(), QStringLiteral("Getrennt"));
    PlugIn();
    Process(1500);
    EXPECT_FALSE(Terminal->Connected());
}

TEST_F(ReconnectConcurrency, DisconnectingOrTheEditPageEndsTheWaiting) {
    form->InterfacePage->CheckBoxAutoReconnect->setChecked(true);
    for (int ending = 0; ending < 2; ++ending) {
        SelectPage(piRun);
        form->RunPage->ButtonConnectClick();
        ASSERT_TRUE(Terminal->Connected());
        Unplug();
        ASSERT_TRUE(WaitFor([] { return !Terminal->Connected(); }));
        ASSERT_TRUE(form->Hub->Waiting());
        if (ending == 0)
            form->RunPage->ButtonDisconnectClick();
        else
            SelectPage(piEdit);
        EXPECT_FALSE(form->Hub->Waiting());
        EXPECT_EQ(form->StatusLabel->text(), QStringLiteral("Getrennt"));
        PlugIn();
        Process(1500);
        EXPECT_FALSE(Terminal->Connected());
    }
}

// A relay answers a UDP device while it also forwards to a serial line whose far end
// never reads: the UDP answers keep coming, and the serial port's box counts what its line
// could not take.
class StalledLineConcurrency : public WindowFixture {
protected:
    void TearDown() override {
        form->Hub->Disconnect();
        ProgramPorts().RemoveAll();
        WindowFixture::TearDown();
    }
};

TEST_F(StalledLineConcurrency, HoldsUpNoOtherInterface) {
    TPtyPair line; // never read
    ASSERT_TRUE(line.Ok());
    TComPort& serial = ProgramPorts().AddPort<TComPort>();
    serial.SetPortName(line.SlaveName());
    TUdpSocket peer;
    ASSERT_TRUE(peer.Bind("127.0.0.1", "0"));
    TUDPPort& udp = ProgramPorts().AddPort<TUDPPort>();
    TUdpSocket probe;
    probe.Bind("127.0.0.1", "0");
    udp.SetPort(std::to_string(probe.LocalPort()));
    probe.Close();
    udp.SetClientIp("127.0.0.1");
    udp.SetClientPort(std::to_string(peer.LocalPort()));
    ASSERT_TRUE(peer.Connect("127.0.0.1", udp.Port()));

    auto* relay = new TQDInOut(TSheet::Current());
    std::string in = "#5", out = "#6";
    relay->SetSourceText(in);
    relay->SetOutSource(out);
    SelectPage(piRun);
    form->RunPage->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected());

    const std::string text(200, 'x');
    int answered = 0;
    char buffer[512];
    for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(peer.Send("#5S" + text + ";"));
        const int n = peer.Receive(buffer, sizeof buffer, 1000);
        answered += n == int(text.size()) + 4;
    }
    EXPECT_EQ(answered, 3000);
    EXPECT_GT(serial.Dropped(), 0u);
    form->Hub->InstrumentRefresh();
    TPortBox* box = form->InterfacePage->Sheet()->BoxOf(serial);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->DroppedLine->isHidden());
    EXPECT_TRUE(box->DroppedLine->text().contains(QString::number(serial.Dropped())));
}

} // namespace
