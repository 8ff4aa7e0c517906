// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uPorts.h"

#include "datapath/uCommand.h"
#include "datapath/uTerminal.h"
#include "ports/uPortKinds.h"

#include <algorithm>
#include <cstring>

TQDPort::TQDPort(TPortList& list) : list_(list) {}

TQDPort::~TQDPort() = default;

TFLSet* TQDPort::SettingsSet() const {
    return PortKindSet(Kind());
}

// Passes list_.Testing() as immediate, so during TestConnection each box is painted without
// returning to the event loop.
void TQDPort::UpdateIndicator() {
    if (view_) view_->ShowState(IsConnected(), list_.Testing());
}

void TQDPort::SettingsChanged() {
    if (view_) view_->SettingsChanged();
}

void TQDPort::SetFilterActive(bool active) {
    filterActive_.store(active, std::memory_order_relaxed);
    SettingsChanged();
}

void TQDPort::SetFilterLow(int low) {
    filterLow_.store(low, std::memory_order_relaxed);
    SettingsChanged();
}

void TQDPort::SetFilterHigh(int high) {
    filterHigh_.store(high, std::memory_order_relaxed);
    SettingsChanged();
}

// Runs on a receive thread. The hub checks and stores the command first, whether or not the port
// is monitored; handled stays false when there is no hub.
void TQDPort::Deliver(std::string_view command, bool silent) {
    TTerminal* hub = list_.Hub();
    const bool handled = hub && hub->ProcessCommand(command, this, silent);
    if (!Monitored()) return;
    TPortMonitor* monitor = list_.Monitor();
    if (!monitor) return;
    if (hub) hub->RequestRunLoop();
    // Shown in apostrophes, so blanks at either end stay visible; then the name of a named
    // field's channel.
    char quoted[MaxCommandLength + 2 + 1 + TChannelNames::kMaxName];
    // Clipped so that a longer command cannot overrun quoted.
    const std::size_t length = std::min<std::size_t>(command.size(), MaxCommandLength);
    quoted[0] = '\'';
    std::memcpy(quoted + 1, command.data(), length);
    quoted[length + 1] = '\'';
    std::size_t shown = length + 2;
    TCommandParts parts;
    // A channel name is appended only when the input format is not plain commands and the command
    // splits into parts; an empty name adds nothing.
    if (Input().Format() != TInputFormat::Commands && SplitCommand(command, parts)) {
        const std::string name = ChannelName(parts.Channel);
        if (!name.empty()) {
            quoted[shown++] = ' ';
            std::memcpy(quoted + shown, name.data(), name.size());
            shown += name.size();
        }
    }
    monitor->AddCommand(std::string_view(quoted, shown), handled);
}

void TQDPort::MonitorChar(std::uint8_t c) {
    if (!Monitored()) return;
    TPortMonitor* monitor = list_.Monitor();
    if (!monitor) return;
    monitor->AddRawChar(c);
    if (TTerminal* hub = list_.Hub()) hub->RequestRunLoop();
}

void TQDPort::ReportLoss() {
    if (TTerminal* hub = list_.Hub()) hub->RequestRunLoop();
}

TPortList::TPortList() : hub_(Terminal) {}

TPortList::~TPortList() {
    RemoveAll();
}

// The kind table's row makes the port. Without a view factory the port has no box, which is why
// every use of view_ checks for null.
TQDPort& TPortList::AddPort(TPortKind kind) {
    std::unique_ptr<TQDPort> port = PortKindRow(kind).Make(*this);
    TQDPort& added = *port;
    if (viewFactory_) added.view_ = viewFactory_(added);
    ports_.push_back(std::move(port));
    return added;
}

void TPortList::Remove(TQDPort& port) {
    const int index = IndexOf(port);
    if (index < 0) return;
    // The poller sends through the port, so it is stopped before the device closes.
    port.Poller().Stop();
    port.Disconnect();
    // Erasing the owning pointer destroys the port, and its box with it.
    ports_.erase(ports_.begin() + index);
}

void TPortList::RemoveAll() {
    while (!ports_.empty()) {
        ports_.back()->Poller().Stop();
        ports_.back()->Disconnect();
        ports_.pop_back();
    }
}

int TPortList::IndexOf(const TQDPort& port) const {
    for (std::size_t i = 0; i < ports_.size(); ++i)
        if (ports_[i].get() == &port) return int(i);
    return -1;
}

bool TPortList::ConnectAll() {
    bool allConnected = true;
    // Every port is tried, even after a failure, so each box shows its own result.
    for (auto& port : ports_)
        allConnected = port->Connect() && allConnected;
    // All or nothing: one failed port closes the ones that did connect.
    if (!allConnected) DisconnectAll();
    return allConnected;
}

void TPortList::DisconnectAll() {
    for (auto& port : ports_) {
        port->Poller().Stop();
        port->Disconnect();
    }
}

void TPortList::StartAll() {
    for (auto& port : ports_) {
        // Each start resets the port's count of unusable input, then the poller is started with a
        // lambda that sends through this port.
        port->Input().ResetDropped();
        port->Start();
        TQDPort* p = port.get();
        p->Poller().Start([p](std::string_view request) { return p->Send(request); });
    }
}

bool TPortList::AnyConnectionLost() {
    return std::any_of(ports_.begin(), ports_.end(),
                       [](const auto& port) { return port->ConnectionLost(); });
}

bool TPortList::SendAll(std::string_view command, int channel) {
    bool sent = false;
    for (auto& port : ports_) {
        // Ports whose channel filter rejects the channel are skipped. The result tells whether any
        // port admitted the command, not whether any write succeeded.
        if (!PortAdmitsChannel(*port, channel)) continue;
        port->Send(command);
        sent = true;
    }
    return sent;
}

bool TPortList::DevicesPresent() const {
    // True on an empty list.
    return std::all_of(ports_.begin(), ports_.end(),
                       [](const auto& port) { return port->DevicePresent(); });
}

void TPortList::ShowDropped() {
    for (auto& port : ports_) {
        if (!port->view_) continue;
        // A disconnected port counts as link up, so its box never shows a down link.
        const bool linkUp = !port->IsConnected() || port->LinkUp();
        if (linkUp != port->linkShown_) {
            port->linkShown_ = linkUp;
            port->view_->ShowLink(linkUp);
        }
        const std::uint64_t inputDropped = port->Input().Dropped();
        const int detected = int(port->Input().Detected());
        // detectedShown_ starts at -1, so the first pass over a port always calls ShowInput.
        if (inputDropped != port->inputDroppedShown_ || detected != port->detectedShown_) {
            port->inputDroppedShown_ = inputDropped;
            port->detectedShown_ = detected;
            port->view_->ShowInput(inputDropped);
        }
        const std::uint32_t names = port->Input().Names().Version();
        // The version is recorded only when the view accepted it; if the view declined, the same
        // change is offered again on the next call.
        if (names != port->namesShown_ && port->view_->ShowNames()) port->namesShown_ = names;
        const std::uint64_t dropped = port->Dropped();
        if (dropped == port->droppedShown_) continue;
        port->droppedShown_ = dropped;
        port->view_->ShowDropped(dropped);
    }
}

void TPortList::HideIndicators() {
    for (auto& port : ports_)
        if (port->view_) port->view_->HideState();
}

void TPortList::TestConnection() {
    TTerminal* hub = Hub();
    // testing_ blocks a nested call. A connected hub blocks the test, so the test never closes
    // live ports.
    if (testing_ || (hub && hub->Connected())) return;
    testing_ = true;
    HideIndicators();
    ConnectAll();
    // Closes everything even on success, leaving each indicator showing its own port's result.
    DisconnectAll();
    testing_ = false;
}

std::string TPortList::ChannelName(int channel) const {
    for (const auto& port : ports_)
        if (std::string name = port->ChannelName(channel); !name.empty()) return name;
    return {};
}

void TPortList::SelectMonitor(int n) {
    for (std::size_t i = 0; i < ports_.size(); ++i)
        ports_[i]->monitored_.store(int(i) + 1 == n, std::memory_order_relaxed);
}

bool TPortList::DropsControlChar(char c, char previousStored) {
    return ::DropsControlChar(c, previousStored);
}

TPortList& ProgramPorts() {
    // The outer static runs SetPorts exactly once, on the first call. The inner list then lives
    // until the program ends.
    static TPortList& ports = []() -> TPortList& {
        static TPortList list;
        if (Terminal) Terminal->SetPorts(&list);
        return list;
    }();
    return ports;
}
