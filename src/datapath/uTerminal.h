// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime hub: the store of all 1000 channels, the checks of every received
// command, the only way out for sent commands, and the connection state of all
// ports together. One instance serves the program (see Terminal below); tests make
// their own.
#pragma once

#include "datapath/uCommand.h"
#include "datapath/uHubInterfaces.h"
#include "formula/uInterpreter.h"
#include "formula/uLists.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class TCompiledElement;

// One channel. Created with the hub and kept for the whole run; values and texts
// survive disconnects and project loads.
struct TKanal {
    double Value = 0.0;
    std::string Text;
    // The last command on the channel was a text (an S command), not a number.
    bool TextLast = false;
    // Elements whose input formula reads this channel; no element twice.
    TPtrList<TCompiledElement> Dependents;
    // Elements that send on this channel and do not read it.
    TPtrList<TCompiledElement> OutputUsers;
};

class TTerminal : private TChannelValues {
public:
    TTerminal();
    ~TTerminal();
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;

    // Held for the whole of ProcessCommand and SendCommand, and by anyone who reads
    // channels or element values that a receive thread may be writing. Recursive, so
    // an element may send from inside a dispatch.
    std::recursive_mutex HubLock;

    // The outside world. Set at start-up while disconnected; any may stay unset:
    // without ports a connect succeeds and nothing is ever sent.
    void SetPorts(THubPorts* ports);
    void SetConsole(TConsoleSink* console);
    void SetObserver(THubObserver* observer);

    bool Connected() const { return connected_.load(); }

    // Connects all ports at once (all or nothing), starts their receive threads and
    // returns the result. Does not loop: the GUI calls RunLoopTick every 10 ms and
    // refreshes the instruments every 400 ms while connected.
    bool Connect();
    // Stops everything Connect started. Nothing is sent once it has begun.
    void Disconnect();
    // One step of the run loop while connected: flush the terminal and console, and drop
    // the connection when a port lost its device. The window runs it when woken through
    // its observer's WakeRunLoop, at most every 10 ms.
    void RunLoopTick();
    // Any thread: something waits for the run loop. Wakes the window once until the next
    // step; cheap enough to call for every byte.
    void RequestRunLoop();

    // Checks a framed command and stores it in its channel. port is the receiving
    // port's filter, or null for commands that are never filtered. Returns handled:
    // an element was called, or a channel-0 text was taken by the console.
    bool ProcessCommand(std::string_view command, const TPortFilterView* port, bool silent);

    // Sends a complete command on every port that admits the channel. Returns
    // whether a port took it; always false while disconnected. The text is sent as is.
    bool SendCommand(std::string_view command, int channel);
    // The same for a caller that already holds HubLock.
    bool SendCommandUnlocked(std::string_view command, int channel);

    // The main window's receive-simulation field: the text is cut to one command,
    // starts at its first "#" and is silent when "/" stands just before it. The
    // instruments are refreshed at once, connected or not. Returns handled.
    bool SimulateReceive(std::string_view fieldText);
    // The main window's send field: the text as typed, on broadcast channel 1.
    bool SimulateSend(std::string_view text);

    // The channels 1 to 999 that a port fed a value or text since connecting, ascending.
    std::vector<int> ChannelsSeen();

    // Channel n, 0 <= n < ChannelCount.
    TKanal& Channel(int n) { return channels_[n]; }
    const TKanal& Channel(int n) const { return channels_[n]; }
    // Value of channel n; NaN for a channel that does not exist.
    double Value(int n) const;

    // Dependency lists, rebuilt while disconnected.
    void AddDependent(int channel, TCompiledElement* element);
    void AddOutputUser(int channel, TCompiledElement* element);
    void ClearDependents();
    void ClearOutputUsers();

    // Compiles every element's source and rebuilds the per-channel lists. The
    // elements come in sheet order, then element order (inner output parts
    // included); that order is the order of re-evaluation. Does nothing while
    // connected: receive threads may be dispatching. Returns whether it compiled.
    bool CompileInputs(const std::vector<TCompiledElement*>& elements);
    // Re-evaluates a numeric element's formula and hands it the result.
    void Calculate(TCompiledElement& element);
    // Hands a text element the text of the channel it reads.
    void StringUpdate(TCompiledElement& element);

private:
    double ChannelValue(int channel) const override { return channels_[channel].Value; }
    void CompileElement(TCompiledElement& element);

    // Re-evaluate the elements that depend on a channel after its value or text
    // changed. Return whether any element was called.
    bool DispatchNumber(TKanal& channel);
    bool DispatchText(TKanal& channel);

    static bool ValidChannel(int n) { return n >= 0 && n < ChannelCount; }

    std::unique_ptr<TKanal[]> channels_;
    std::vector<bool> seen_ = std::vector<bool>(ChannelCount); // under HubLock
    std::atomic<bool> connected_{false};
    bool connecting_ = false; // GUI thread only
    THubPorts* ports_ = nullptr;
    TConsoleSink* console_ = nullptr;
    // Read by receive threads (RequestRunLoop); set only while disconnected.
    std::atomic<THubObserver*> observer_{nullptr};
    std::atomic<bool> runLoopWanted_{false};
    THubObserver noObserver_;
    TInterpreter interpreter_{*this};
};

// The program's hub. Points at a program-wide instance from the start; tests may
// point it at their own.
extern TTerminal* Terminal;
