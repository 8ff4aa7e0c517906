// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the ports, the console and the window, recording what the hub asks.
#pragma once

#include "datapath/uBuffer.h"
#include "datapath/uHubInterfaces.h"

#include <atomic>
#include <string>
#include <vector>

using TEventLog = std::vector<std::string>;

// Each getter returns the public field as set at construction, so a test can change the filter
// later by writing the field.
struct TFakeFilter : TPortFilterView {
    TFakeFilter(bool active, int low, int high) : active(active), low(low), high(high) {}
    bool FilterActive() const override { return active; }
    int FilterLow() const override { return low; }
    int FilterHigh() const override { return high; }
    bool active;
    int low;
    int high;
};

// Appends one log entry per connect, disconnect, start and send, in call order, so a test can
// compare the exact sequence; the three public flags decide what the calls return.
struct TFakePorts : THubPorts {
    explicit TFakePorts(TEventLog& log) : log(log) {}
    bool ConnectAll() override {
        log.push_back("ConnectAll");
        return connectResult;
    }
    void DisconnectAll() override { log.push_back("DisconnectAll"); }
    void StartAll() override { log.push_back("StartAll"); }
    bool AnyConnectionLost() override { return lost; }
    // The entry holds command and channel separated by spaces, e.g. SendAll("#5F1;", 5) logs
    // "SendAll #5F1; 5".
    bool SendAll(std::string_view command, int channel) override {
        log.push_back("SendAll " + std::string(command) + " " + std::to_string(channel));
        return sendResult;
    }
    TEventLog& log;
    bool connectResult = true;
    bool sendResult = true;
    // AnyConnectionLost returns this flag and logs nothing, so polling it leaves the log
    // unchanged.
    bool lost = false;
};

struct TFakeObserver : THubObserver {
    explicit TFakeObserver(TEventLog& log) : log(log) {}
    void HideCompileState() override { log.push_back("HideCompileState"); }
    void StateChanged(THubState state) override {
        // The names are indexed by the state's integer value, so they follow the enumerators'
        // order from zero.
        static const char* const names[] = {"Disconnected", "Connecting", "Connected"};
        log.push_back(std::string("State ") + names[static_cast<int>(state)]);
    }
    void ConsoleStart() override { log.push_back("ConsoleStart"); }
    void ConsoleStop() override { log.push_back("ConsoleStop"); }
    void StreamingStart() override { log.push_back("StreamingStart"); }
    void StreamingStop() override { log.push_back("StreamingStop"); }
    void ConnectFailed() override { log.push_back("ConnectFailed"); }
    void RefreshRequest() override { log.push_back("Refresh"); }
    void FlushRequest() override { log.push_back("Flush"); }
    void ConnectionLost() override { log.push_back("ConnectionLost"); }
    // Wakes are counted, not logged; the counter is atomic so it can be read while another thread
    // increments it.
    void WakeRunLoop() override { ++wakes; }
    TEventLog& log;
    std::atomic<int> wakes{0};
};

// A console as the window has it: payloads go through a hand-off buffer.
struct TBufferedConsole : TConsoleSink {
    explicit TBufferedConsole(int capacity = 100) : buffer(capacity) {}
    bool Accepting() const override { return accepting; }
    void Put(std::string_view payload) override { buffer.Put(payload); }
    // Returns nothing when StartRead finds no data, otherwise every text ReadNext yields for that
    // read.
    std::vector<std::string> Drain() {
        std::vector<std::string> texts;
        if (!buffer.StartRead()) return texts;
        std::string text;
        while (buffer.ReadNext(text))
            texts.push_back(text);
        return texts;
    }
    // Only reported through Accepting; Put buffers every payload regardless of this flag.
    bool accepting = true;
    TStringBuffer buffer;
};
