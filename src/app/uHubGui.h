// The hub's GUI side: shows the connection state in the window header, runs the
// 10 ms run-loop tick (in which every page shows what the receive threads handed over)
// and the 400 ms instrument refresh while connected.
#pragma once

#include "datapath/uHubInterfaces.h"

#include <QObject>
#include <QTimer>

class TMainForm;

class THubGui : public QObject, public THubObserver {
    Q_OBJECT
public:
    static constexpr int kRunLoopMs = 10;
    static constexpr int kRefreshMs = 400;
    static constexpr std::uint32_t kConnectingColor = 0x00FFFF; // yellow
    static constexpr std::uint32_t kConnectedColor = 0x00FF00;  // green
    static constexpr std::uint32_t kDisconnectedColor = 0xC0C0C0;

    explicit THubGui(TMainForm& form);
    ~THubGui() override;

    void Connect();
    void Disconnect();

    // Every instrument of the display list with a new value draws it; the alive
    // indicator blinks.
    void InstrumentRefresh();
    bool BlinkState() const { return blink_; }
    const QTimer& RunLoopTimer() const { return runLoop_; }
    const QTimer& RefreshTimer() const { return refresh_; }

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

signals:
    // For the pages: the connection state changed; the console's record file opens or
    // closes.
    void HubStateChanged(THubState state);
    void ConsoleStarted();
    void ConsoleStopped();

private:
    TMainForm& form_;
    QTimer runLoop_;
    QTimer refresh_;
    bool blink_ = false;
};
