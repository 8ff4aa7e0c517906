// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the port tests: waiting for a receive thread, counting threads, and a port box
// that records what the core shows on it.
#pragma once

#include "datapath/uTermModel.h"
#include "datapath/uTerminal.h"
#include "ports/uPortView.h"
#include "ports/uUdpSocket.h"

#include <chrono>
#include <dirent.h>
#include <functional>
#include <string>
#include <thread>

inline int ThreadCount() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        ::closedir(dir);
    }
    return count;
}

// The thread count once it has come down to the expected one, or after two seconds. A
// joined thread leaves the process's task list a moment after the join returns, so a
// count taken at once can still hold it on a busy machine.
inline int ThreadCountSettledAt(int expected) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int count = ThreadCount();
    while (count != expected && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        count = ThreadCount();
    }
    return count;
}

inline int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        ::closedir(dir);
    }
    return count;
}

// Polls until done() holds or two seconds have passed; bounded, so a fault fails, not hangs.
inline bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A UDP port number on 127.0.0.1 that nobody uses right now.
inline std::string FreeUdpPort() {
    TUdpSocket probe;
    probe.Bind("127.0.0.1", "0");
    return std::to_string(probe.LocalPort());
}

inline double ChannelValue(TTerminal& hub, int channel) {
    std::lock_guard lock(hub.HubLock);
    return hub.Channel(channel).Value;
}

inline std::string ChannelText(TTerminal& hub, int channel) {
    std::lock_guard lock(hub.HubLock);
    return hub.Channel(channel).Text;
}

struct TViewRecord {
    int shown = 0;
    bool connected = false;
    bool immediate = false;
    bool hidden = true;
};

// Shows on a record that outlives the box, so tests can look after the port is gone.
class TRecordingView : public TPortView {
public:
    explicit TRecordingView(TViewRecord& record) : record_(record) {}
    void ShowState(bool connected, bool immediate) override {
        ++record_.shown;
        record_.connected = connected;
        record_.immediate = immediate;
        record_.hidden = false;
    }
    void HideState() override { record_.hidden = true; }

private:
    TViewRecord& record_;
};

// The terminal page's models as the GUI thread fills them, read back as the bytes and the
// commands they show.
struct TTermLog {
    TTermMonitor feed;
    TTermLines lines;
    TTermCommands grid;
    std::string raw;
    std::string commands; // "text=handled\n" per command

    void Drain() {
        feed.Flush(lines, grid);
        raw.clear();
        for (int i = 0; i < lines.CellCount(); ++i)
            raw += char(lines.Cell(i).Char);
        commands.clear();
        for (int r = 0; r < grid.RowCount(); ++r) {
            const std::string& row = grid.Row(r).Text;
            commands += row.substr(row.find(" | ") + 3) + (grid.Row(r).Handled ? "=1\n" : "=0\n");
        }
    }
};
