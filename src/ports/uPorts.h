// SPDX-License-Identifier: GPL-3.0-or-later
// The port base and the list of all configured ports. A port is one interface (a serial
// line or a UDP socket); the list connects them all at once (all or nothing), starts their
// receive threads, watches for a lost device and sends commands through the channel filters.
#pragma once

#include "datapath/uHubInterfaces.h"
#include "ports/uPortInput.h"
#include "ports/uPortView.h"
#include "project/uFileLoaderAccessors.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TFLSet;
class TPortList;
class TTerminal;

enum class TPortKind { Serial = 1, Udp = 2, Tcp = 3, Mqtt = 4 };

inline constexpr int DefaultFilterLow = 50;
inline constexpr int DefaultFilterHigh = 999;

class TQDPort : public TPortFilterView, public TFLTarget, public TPortInput {
public:
    ~TQDPort() override;
    TQDPort(const TQDPort&) = delete;
    TQDPort& operator=(const TQDPort&) = delete;

    // Opens the device or socket and shows the result on the indicator. GUI thread.
    virtual bool Connect() = 0;
    // Stops and joins the receive thread and closes the device. GUI thread.
    virtual void Disconnect() = 0;
    // Starts receiving after a successful Connect.
    virtual void Start() = 0;
    virtual bool ConnectionLost() const { return false; }
    // The device can be opened again (after it was lost): a serial device is back at its
    // path. A socket is always there.
    virtual bool DevicePresent() const { return true; }
    // Commands dropped because the device took nothing while they waited.
    virtual std::uint64_t Dropped() const { return 0; }
    // False while a connected port's link is down and being restored on its own (a broker
    // that went away): not a lost device, the port stays connected.
    virtual bool LinkUp() const { return true; }
    // Sends a complete command while connected; any thread. Returns whether it was written.
    virtual bool Send(std::string_view text) = 0;
    // One line for the terminal's port choice.
    virtual std::string Description() const = 0;
    virtual TPortKind Kind() const = 0;
    // The entry set of the port's kind, for saving the project; none before it is declared.
    TFLSet* SettingsSet() const;

    bool IsConnected() const { return connected_.load(); }
    // This port's traffic is shown on the terminal page.
    bool Monitored() const { return monitored_.load(std::memory_order_relaxed); }

    // Channel filter, read by the receive threads while the page may edit it.
    bool FilterActive() const override { return filterActive_.load(std::memory_order_relaxed); }
    int FilterLow() const override { return filterLow_.load(std::memory_order_relaxed); }
    int FilterHigh() const override { return filterHigh_.load(std::memory_order_relaxed); }
    void SetFilterActive(bool active);
    void SetFilterLow(int low);
    void SetFilterHigh(int high);

    TPortView* View() const { return view_.get(); }
    TPortList& List() const { return list_; }
    // Shows the connection state on the box.
    void UpdateIndicator();

protected:
    explicit TQDPort(TPortList& list);

    // Lets the box redraw its lines; every settings setter ends here.
    void SettingsChanged();
    void InputSettingsChanged() override { SettingsChanged(); }

    // What a receive thread does with each framed command: the hub's checks and store,
    // then the terminal page when this port is monitored.
    void Deliver(std::string_view command, bool silent);
    void MonitorChar(std::uint8_t c);
    // The device is gone: the hub's run loop is woken to notice it now.
    void ReportLoss();

    std::atomic<bool> connected_{false};

private:
    friend class TPortList;

    TPortList& list_;
    std::unique_ptr<TPortView> view_;
    std::uint64_t droppedShown_ = 0;
    std::uint64_t inputDroppedShown_ = 0;
    int detectedShown_ = -1;
    std::uint32_t namesShown_ = 0;
    bool linkShown_ = true;
    std::atomic<bool> monitored_{false};
    std::atomic<bool> filterActive_{false};
    std::atomic<int> filterLow_{DefaultFilterLow};
    std::atomic<int> filterHigh_{DefaultFilterHigh};
};

// Owns the ports in creation order (the order of the project file and of the boxes).
// Ports are added and removed only while disconnected.
class TPortList : public THubPorts {
public:
    TPortList();
    ~TPortList() override;
    TPortList(const TPortList&) = delete;
    TPortList& operator=(const TPortList&) = delete;

    // The hub that checks and stores received commands (the program's by default).
    void SetHub(TTerminal* hub) { hub_.store(hub); }
    TTerminal* Hub() const { return hub_.load(); }
    // The terminal page; none: nothing is monitored.
    void SetMonitor(TPortMonitor* monitor) { monitor_.store(monitor); }
    TPortMonitor* Monitor() const { return monitor_.load(); }
    // Makes the box of every port created from now on.
    void SetViewFactory(TPortViewFactory factory) { viewFactory_ = std::move(factory); }

    // A new port of the kind at the end of the list, made as the kind table says.
    TQDPort& AddPort(TPortKind kind);
    template <class P> P& AddPort() { return static_cast<P&>(AddPort(P::kKind)); }
    // Destroys the port and its box.
    void Remove(TQDPort& port);
    // Destroys every port, last first.
    void RemoveAll();

    int Count() const { return int(ports_.size()); }
    TQDPort& Port(int index) const { return *ports_[std::size_t(index)]; }
    int IndexOf(const TQDPort& port) const;

    bool ConnectAll() override;
    void DisconnectAll() override;
    void StartAll() override;
    bool AnyConnectionLost() override;
    bool SendAll(std::string_view command, int channel) override;

    void HideIndicators();
    // Every port's device is there to be connected again.
    bool DevicesPresent() const;
    // Shows each port's count of dropped commands, and whether its link is down, on its box.
    void ShowDropped();
    // The interface page's test: connect everything and close it again, leaving each box
    // showing its result. Only while the hub is not connected.
    void TestConnection();
    bool Testing() const { return testing_; }
    // The name a port's table gives channel, or empty.
    std::string ChannelName(int channel) const;
    // Port n (1-based) becomes the only monitored one; 0 monitors none.
    void SelectMonitor(int n);

    // The framers' control-character rule.
    static bool DropsControlChar(char c, char previousStored);

private:
    std::vector<std::unique_ptr<TQDPort>> ports_;
    std::atomic<TTerminal*> hub_;
    std::atomic<TPortMonitor*> monitor_{nullptr};
    TPortViewFactory viewFactory_;
    bool testing_ = false;
};

// The program's port list. Made on first use, and then plugged into the program's hub.
TPortList& ProgramPorts();
