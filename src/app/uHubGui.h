// SPDX-License-Identifier: GPL-3.0-or-later
// The hub's GUI side: shows the connection state in the window header, runs the hub's
// run loop when a receive thread woke it (at most every 10 ms; every page then shows what
// the receive threads handed over), refreshes the instruments every 400 ms while
// connected, and, when asked to, connects again on its own after a device was lost.
#pragma once

#include "app/uLangStrings.h"
#include "datapath/uHubInterfaces.h"
#include "ui/uText.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class TMainForm;

namespace uhubgui {
extern TText swaiting;
} // namespace uhubgui

class THubGui : public QObject, public THubObserver {
    Q_OBJECT
public:
    static constexpr int kRunLoopMs = 10;
    static constexpr int kRefreshMs = 400;
    static constexpr int kReconnectMs = 1000;
    static constexpr std::uint32_t kConnectingColor = 0x00FFFF; // yellow
    static constexpr std::uint32_t kConnectedColor = 0x00FF00;  // green
    static constexpr std::uint32_t kDisconnectedColor = 0xC0C0C0;

    explicit THubGui(TMainForm& form);
    ~THubGui() override;

    // The user connects or disconnects; either ends waiting for a lost device.
    void Connect();
    void Disconnect();

    // Every instrument of the display list with a new value draws it; the alive
    // indicator blinks.
    void InstrumentRefresh();
    bool BlinkState() const { return blink_; }
    const QTimer& RefreshTimer() const { return refresh_; }

    // After a lost device: wait for every port's device and connect again ("Automatisch
    // neu verbinden"). Off by default.
    bool AutoReconnect() const { return autoReconnect_; }
    void SetAutoReconnect(bool on);
    bool Waiting() const { return waiting_; }

    // The status field's font size for texts that fit (start-up sets it).
    void SetStatusPointSize(qreal size);

    // THubObserver
    void HideCompileState() override;
    void StateChanged(THubState state) override;
    void ConsoleStart() override;
    void ConsoleStop() override;
    void StreamingStart() override;
    void StreamingStop() override;
    void ConnectFailed() override;
    void RefreshRequest() override;
    void FlushRequest() override;
    void ConnectionLost() override;
    // Any thread.
    void WakeRunLoop() override;

signals:
    // For the pages: the connection state changed; the console's record file opens or
    // closes.
    void HubStateChanged(THubState state);
    void ConsoleStarted();
    void ConsoleStopped();
    void AutoReconnectChanged(bool on);

private:
    // Invoked by name from a receive thread: the queued call is then made wholly inside
    // the toolkit, whose own locking orders it (a call bound to a member pointer would build
    // its call object in our code, on the receive thread).
    Q_INVOKABLE void RunLoopDue();
    void RunLoopTick();
    void StartWaiting();
    void StopWaiting();
    void TryReconnect();
    void ShowWaiting();
    // The status field's text, again after a language switch.
    void ShowStatus(const TText& text);

    TMainForm& form_;
    const TText* status_ = &ulangstrings::sstatusdisconnected;
    qreal statusPointSize_ = 0; // 0: the window's
    QTimer runLoop_; // a single step, when a wake-up came sooner than 10 ms after the last
    QElapsedTimer lastStep_;
    QTimer refresh_;
    QTimer reconnect_;
    bool blink_ = false;
    bool autoReconnect_ = false;
    bool waiting_ = false;
    bool reconnecting_ = false;
};
