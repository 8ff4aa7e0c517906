// SPDX-License-Identifier: GPL-3.0-or-later
// What the hub needs from the rest of the program, in the hub's own terms. The
// ports, the console and the main window implement these; the hub knows nothing
// else about them, so the core stays free of the widget toolkit.
#pragma once

#include "datapath/uCommand.h"

#include <cstdint>
#include <string_view>

// The receive filter of one port. Read by receive threads while the GUI may edit
// the settings, so implementations return plain copies of thread-safe values.
class TPortFilterView {
public:
    virtual ~TPortFilterView() = default;
    virtual bool FilterActive() const = 0;
    virtual int FilterLow() const = 0;  // inclusive
    virtual int FilterHigh() const = 0; // inclusive
};

// Broadcast channels always pass; a filtered channel passes an active filter only
// inside its bounds (with low above high nothing filtered passes). The same rule
// decides on receive and on send.
inline bool PortAdmitsChannel(const TPortFilterView& port, int channel) {
    if (channel < FirstFilteredChannel || !port.FilterActive()) return true;
    return channel >= port.FilterLow() && channel <= port.FilterHigh();
}

// All configured ports as one group. Called on the GUI thread except SendAll,
// which also runs on a receive thread that holds the hub lock.
class THubPorts {
public:
    virtual ~THubPorts() = default;
    // Connects every port; if any fails, disconnects them all. Empty group: true.
    virtual bool ConnectAll() = 0;
    // Stops every receive thread and closes every device.
    virtual void DisconnectAll() = 0;
    // Starts the receive threads after a successful ConnectAll.
    virtual void StartAll() = 0;
    virtual bool AnyConnectionLost() = 0;
    // Hands the command to every port for channels 0..49, else to every port whose
    // filter admits the channel. Returns whether at least one port took it.
    virtual bool SendAll(std::string_view command, int channel) = 0;
};

// Where channel-0 payloads go. Called by receive threads under the hub lock.
class TConsoleSink {
public:
    virtual ~TConsoleSink() = default;
    // The console is active or recording.
    virtual bool Accepting() const = 0;
    // The payload starts with the type letter and ends before the final ";".
    virtual void Put(std::string_view payload) = 0;
};

// The terminal page's feed from the monitored port. Called on that port's receive
// thread only; the page drains what it stored on the GUI thread.
class TPortMonitor {
public:
    virtual ~TPortMonitor() = default;
    // Every received byte, including those outside commands.
    virtual void AddRawChar(std::uint8_t c) = 0;
    // A framed command in apostrophes, with the hub's handled result.
    virtual void AddCommand(std::string_view text, bool handled) = 0;
};

enum class THubState { Disconnected, Connecting, Connected };

// State changes of the hub, for the window. Every call comes on the GUI thread,
// in the order the connect and disconnect steps need; all default to nothing.
class THubObserver {
public:
    virtual ~THubObserver() = default;
    // Before connecting: instruments drop their compile-state colouring.
    virtual void HideCompileState() {}
    // Status shape, label, alive indicator, terminal lamp and port indicators.
    // Connecting is announced before the ports open, so it may repaint at once.
    virtual void StateChanged(THubState) {}
    // Open and close the console's record file.
    virtual void ConsoleStart() {}
    virtual void ConsoleStop() {}
    // Refresh timer on or off, and the streaming instruments started or stopped.
    virtual void StreamingStart() {}
    virtual void StreamingStop() {}
    // A connect failed: show the interface page, where each port shows its result.
    virtual void ConnectFailed() {}
    // Draw every instrument whose value changed.
    virtual void RefreshRequest() {}
    // Draw what the terminal and console buffers hold.
    virtual void FlushRequest() {}
    // A port lost its device and the hub disconnected.
    virtual void ConnectionLost() {}
    // Any thread: something waits for the run loop (console text, terminal bytes, a lost
    // port). The window runs RunLoopTick soon, at most every 10 ms; called once until then.
    virtual void WakeRunLoop() {}
};
