// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uTerminal.h"

#include <limits>

namespace {

TTerminal ProgramTerminal;

// Channel used by the send field: a broadcast channel, so every port gets the text.
constexpr int SimulatedSendChannel = 1;

} // namespace

TTerminal* Terminal = &ProgramTerminal;

TTerminal::TTerminal() : channels_(std::make_unique<TKanal[]>(ChannelCount)) {
    observer_.store(&noObserver_);
}

TTerminal::~TTerminal() = default;

void TTerminal::SetPorts(THubPorts* ports) {
    std::lock_guard lock(HubLock);
    ports_ = ports;
}

void TTerminal::SetConsole(TConsoleSink* console) {
    std::lock_guard lock(HubLock);
    console_ = console;
}

void TTerminal::SetObserver(THubObserver* observer) {
    observer_ = observer ? observer : &noObserver_;
    // A wish the former observer never served would silence every later one.
    runLoopWanted_.store(false);
}

bool TTerminal::Connect() {
    if (Connected()) return true;
    // The observer repaints while connecting and may let a second click through.
    if (connecting_) return false;
    connecting_ = true;

    observer_.load()->HideCompileState();
    observer_.load()->StateChanged(THubState::Connecting);
    const bool ok = ports_ ? ports_->ConnectAll() : true;
    if (ok) {
        {
            std::lock_guard lock(HubLock);
            seen_.assign(std::size_t(ChannelCount), false);
        }
        runLoopWanted_.store(false);
        connected_.store(true);
        observer_.load()->ConsoleStart();
        // Recorders and charts take their time origin before the first value can come.
        observer_.load()->StreamingStart();
        if (ports_) ports_->StartAll();
        observer_.load()->StateChanged(THubState::Connected);
    } else {
        observer_.load()->ConsoleStop();
        observer_.load()->StreamingStop();
        observer_.load()->StateChanged(THubState::Disconnected);
        observer_.load()->ConnectFailed();
    }
    connecting_ = false;
    return ok;
}

void TTerminal::Disconnect() {
    if (!Connected()) return;
    {
        // Under the lock, so that no send is under way once the ports start closing
        // and none starts afterwards. The ports are closed outside it: their receive
        // threads may be waiting for the lock and must be able to finish.
        std::lock_guard lock(HubLock);
        connected_.store(false);
    }
    if (ports_) ports_->DisconnectAll();
    observer_.load()->StreamingStop();
    observer_.load()->RefreshRequest();
    observer_.load()->StateChanged(THubState::Disconnected);
    observer_.load()->ConsoleStop();
}

void TTerminal::RunLoopTick() {
    // Cleared first: what arrives while the pages flush wakes the next step.
    runLoopWanted_.store(false);
    if (!Connected()) return;
    observer_.load()->FlushRequest();
    if (ports_ && ports_->AnyConnectionLost()) {
        Disconnect();
        observer_.load()->ConnectionLost();
    }
}

void TTerminal::RequestRunLoop() {
    if (runLoopWanted_.load(std::memory_order_relaxed)) return;
    if (!runLoopWanted_.exchange(true)) observer_.load()->WakeRunLoop();
}

std::vector<int> TTerminal::ChannelsSeen() {
    std::lock_guard lock(HubLock);
    std::vector<int> seen;
    for (int n = 1; n < ChannelCount; ++n)
        if (seen_[std::size_t(n)]) seen.push_back(n);
    return seen;
}

bool TTerminal::ProcessCommand(std::string_view command, const TPortFilterView* port, bool silent) {
    std::lock_guard lock(HubLock);
    TCommandParts parts;
    if (!SplitCommand(command, parts)) return false;
    if (port && !PortAdmitsChannel(*port, parts.Channel)) return false;

    if (parts.Channel == 0) {
        // The console shows numbers and strings alike, so it gets the type letter too.
        if (!console_ || !console_->Accepting()) return false;
        console_->Put(command.substr(parts.TypePos, command.size() - parts.TypePos - 1));
        RequestRunLoop();
        return true;
    }

    TKanal& channel = channels_[parts.Channel];
    if (port) seen_[std::size_t(parts.Channel)] = true;
    if (parts.Type == 'F') {
        double value = 0.0;
        if (!ParseNumberText(parts.Payload, value)) return false;
        channel.Value = value;
        channel.TextLast = false;
        return !silent && DispatchNumber(channel);
    }
    channel.Text.assign(parts.Payload);
    channel.TextLast = true;
    return !silent && DispatchText(channel);
}

bool TTerminal::SendCommand(std::string_view command, int channel) {
    std::lock_guard lock(HubLock);
    return SendCommandUnlocked(command, channel);
}

bool TTerminal::SendCommandUnlocked(std::string_view command, int channel) {
    if (!Connected() || !ports_) return false;
    return ports_->SendAll(command, channel);
}

bool TTerminal::SimulateReceive(std::string_view fieldText) {
    std::string_view command;
    bool silent = false;
    const bool handled = ExtractSimulatedCommand(fieldText, command, silent) &&
                         ProcessCommand(command, nullptr, silent);
    observer_.load()->RefreshRequest();
    return handled;
}

bool TTerminal::SimulateSend(std::string_view text) {
    if (!Connected()) return false;
    return SendCommand(text, SimulatedSendChannel);
}

double TTerminal::Value(int n) const {
    if (!ValidChannel(n)) return std::numeric_limits<double>::quiet_NaN();
    return channels_[n].Value;
}

void TTerminal::AddDependent(int channel, TCompiledElement* element) {
    if (!ValidChannel(channel)) return;
    std::lock_guard lock(HubLock);
    TKanal& kanal = channels_[channel];
    if (!kanal.Dependents.Contains(element)) kanal.Dependents.Add(element);
}

void TTerminal::AddOutputUser(int channel, TCompiledElement* element) {
    if (!ValidChannel(channel)) return;
    std::lock_guard lock(HubLock);
    TKanal& kanal = channels_[channel];
    if (!kanal.Dependents.Contains(element)) kanal.OutputUsers.Add(element);
}

void TTerminal::ClearDependents() {
    std::lock_guard lock(HubLock);
    for (int i = 0; i < ChannelCount; ++i)
        channels_[i].Dependents.Clear();
}

void TTerminal::ClearOutputUsers() {
    std::lock_guard lock(HubLock);
    for (int i = 0; i < ChannelCount; ++i)
        channels_[i].OutputUsers.Clear();
}
