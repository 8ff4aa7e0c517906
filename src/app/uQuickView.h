// SPDX-License-Identifier: GPL-3.0-or-later
// The quick view ("Schnellansicht"): one click from "values arrive" to "I see them". It
// connects when needed, waits until the ports have fed channels, then lays out a new sheet
// with a multi time chart per four of those channels and a numeric display per channel,
// captioned with the names the devices gave their values, in a grid that fits the window.
#pragma once

#include "ui/uText.h"

#include <QObject>
#include <QTimer>
#include <string>
#include <vector>

class TPageHost;

namespace uquickview {
extern TText squickview, ssheetname;
} // namespace uquickview

// A channel that has had values: its number, the name a device gave it, and whether it
// holds text (shown in a remote label, left out of the charts).
struct TQuickChannel {
    int Channel = 0;
    std::string Name;
    bool Text = false;
};

class TQuickView : public QObject {
public:
    // Values gathered this long after the first one before the sheet is laid out, so that a
    // device's every field has come once.
    static constexpr int kGatherMs = 1000;
    // Waiting for a first value ends after this long.
    static constexpr int kGiveUpMs = 30000;
    static constexpr int kCurvesPerChart = 4;

    explicit TQuickView(TPageHost& host);

    // The button or the command-line option.
    void Request();
    bool Waiting() const { return timer_.isActive(); }

    // The sheet for channels, laid out on an area of width × height; each captioned with
    // its name (none: "#n").
    static void Build(const std::vector<TQuickChannel>& channels, int width, int height);

private:
    void Poll();
    void BuildNow();

    TPageHost& host_;
    QTimer timer_;
    int waitedMs_ = 0;
    int gatheredMs_ = 0;
};
