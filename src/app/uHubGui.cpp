// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uHubGui.h"

#include "app/uLangStrings.h"
#include "app/uMain.h"
#include "app/uPage.h"
#include "app/uTabBar.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDElement.h"
#include "ports/uPorts.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMetaObject>

namespace uhubgui {
TText swaiting{"uhubgui.swaiting", "Warte auf Gerät…"};
} // namespace uhubgui

// The run-loop timer fires once per start, while the refresh and reconnect timers repeat at their
// intervals. lastStep_ starts here, so a wake-up within the first 10 ms waits for the rest. After
// a language switch the remembered status text is shown again.
THubGui::THubGui(TMainForm& form) : form_(form) {
    runLoop_.setSingleShot(true);
    refresh_.setInterval(kRefreshMs);
    reconnect_.setInterval(kReconnectMs);
    connect(&runLoop_, &QTimer::timeout, this, &THubGui::RunLoopTick);
    connect(&refresh_, &QTimer::timeout, this, &THubGui::InstrumentRefresh);
    connect(&reconnect_, &QTimer::timeout, this, &THubGui::TryReconnect);
    lastStep_.start();
    Terminal->SetObserver(this);
    connect(&TTexts::Notifier(), &TLanguageNotifier::Changed, this,
            [this] { ShowStatus(*status_); });
}

THubGui::~THubGui() {
    // The terminal is disconnected while this object is still its observer. Only then is the
    // pointer cleared, so the terminal keeps no reference to the object being destroyed.
    if (Terminal->Connected()) Terminal->Disconnect();
    Terminal->SetObserver(nullptr);
}

void THubGui::Connect() {
    // A user's connect or disconnect stops the reconnect timer first. Otherwise TryReconnect could
    // reconnect after the user chose to disconnect.
    StopWaiting();
    Terminal->Connect();
}

void THubGui::Disconnect() {
    StopWaiting();
    Terminal->Disconnect();
}

// ---------------------------------------------------------------- run loop

void THubGui::WakeRunLoop() {
    // A receive thread: the step itself runs on this object's thread.
    QMetaObject::invokeMethod(this, "RunLoopDue", Qt::QueuedConnection);
}

void THubGui::RunLoopDue() {
    // Many wake-ups collapse into one step. If the last step was 12 ms ago, the step runs now. If
    // it was 3 ms ago, the timer starts for 7 ms, and further wake-ups while it runs are ignored.
    const qint64 since = lastStep_.elapsed();
    if (since >= kRunLoopMs) {
        RunLoopTick();
    } else if (!runLoop_.isActive()) {
        runLoop_.start(int(kRunLoopMs - since));
    }
}

void THubGui::RunLoopTick() {
    // Stopping the timer cancels a pending delayed step when a step is taken directly. The next
    // interval is measured from here.
    runLoop_.stop();
    lastStep_.restart();
    Terminal->RunLoopTick();
}

void THubGui::FlushRequest() {
    for (TPage* page : form_.Pages())
        page->Flush();
}

void THubGui::InstrumentRefresh() {
    // The element list is walked only when some element reported a change. The acquire load reads
    // the flags that other threads set.
    if (TQDElement::TakeAnyValueChanged())
        for (TQDElement* e : TQDElement::DisplayList())
            if (e->ValueChanged.load(std::memory_order_acquire)) e->UpdateDisplay();
    ProgramPorts().ShowDropped();
    // The indicator alternates white and black on each call. When only refresh_ calls this, one
    // full blink lasts 800 ms.
    blink_ = !blink_;
    form_.Alive->SetFill(blink_ ? 0xFFFFFF : 0x000000);
}

// ---------------------------------------------------------------- state

void THubGui::HideCompileState() {
    TQDElement::HideCompileState();
}

void THubGui::StateChanged(THubState state) {
    switch (state) {
    case THubState::Connecting:
        form_.StatusField->SetFill(kConnectingColor);
        ShowStatus(ulangstrings::sstatusconnecting);
        // Painted now: the ports may take a while to open.
        form_.StatusField->repaint();
        break;
    case THubState::Connected:
        ProgramPorts().HideIndicators();
        form_.StatusField->SetFill(kConnectedColor);
        ShowStatus(ulangstrings::sstatusconnected);
        form_.Alive->show();
        form_.Alive->raise();
        break;
    case THubState::Disconnected:
        // No delayed step remains pending after a disconnect. While waiting for a lost device, the
        // waiting text replaces the grey disconnected status.
        runLoop_.stop();
        ProgramPorts().ShowDropped();
        form_.Alive->hide();
        if (waiting_) {
            ShowWaiting();
        } else {
            form_.StatusField->SetFill(kDisconnectedColor);
            ShowStatus(ulangstrings::sstatusdisconnected);
        }
        break;
    }
    emit HubStateChanged(state);
}

void THubGui::ConsoleStart() {
    emit ConsoleStarted();
}

void THubGui::ConsoleStop() {
    emit ConsoleStopped();
}

void THubGui::StreamingStart() {
    refresh_.start();
    TQDElement::ForEachElement([](TQDElement* e) {
        if (e->Streaming) e->StreamStart();
    });
}

void THubGui::StreamingStop() {
    refresh_.stop();
    TQDElement::ForEachElement([](TQDElement* e) {
        if (e->Streaming) e->StreamStop();
    });
}

void THubGui::ConnectFailed() {
    // While waiting for a device the user is not sent to the interface page every second.
    if (reconnecting_) return;
    if (form_.TabBar) form_.TabBar->Select(piInterface);
}

void THubGui::RefreshRequest() {
    InstrumentRefresh();
}

// ---------------------------------------------------------------- reconnecting

void THubGui::SetAutoReconnect(bool on) {
    // Repeated calls with the same value do nothing, so the signal is sent only on a real change.
    // Switching off also ends a wait in progress.
    if (on == autoReconnect_) return;
    autoReconnect_ = on;
    if (!on) StopWaiting();
    emit AutoReconnectChanged(on);
}

void THubGui::ConnectionLost() {
    if (autoReconnect_) StartWaiting();
}

void THubGui::StartWaiting() {
    waiting_ = true;
    ShowWaiting();
    reconnect_.start();
}

void THubGui::StopWaiting() {
    if (!waiting_) return;
    waiting_ = false;
    reconnect_.stop();
    // The grey status is restored only if the terminal is not connected, so a connected status is
    // left standing.
    if (!Terminal->Connected()) {
        form_.StatusField->SetFill(kDisconnectedColor);
        ShowStatus(ulangstrings::sstatusdisconnected);
    }
}

void THubGui::ShowWaiting() {
    form_.StatusField->SetFill(kConnectingColor);
    ShowStatus(uhubgui::swaiting);
}

void THubGui::ShowStatus(const TText& text) {
    // The text is kept so that a language switch or a new point size can show it again. Each call
    // starts from the full size, so a shorter text grows back. For example, a 90 px text in an 80
    // px label shrinks in 0.5 pt steps until it is at most 76 px wide or reaches 6 pt.
    status_ = &text;
    QLabel* label = form_.StatusLabel;
    label->setText(text);
    // The field is narrow: a longer text (some languages, the waiting text) is set
    // smaller rather than cut off.
    QFont font = label->font();
    font.setPointSizeF(statusPointSize_ > 0 ? statusPointSize_ : form_.font().pointSizeF());
    while (font.pointSizeF() > 6 &&
           QFontMetrics(font).horizontalAdvance(text.Text()) > label->width() - 4)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
}

void THubGui::SetStatusPointSize(qreal size) {
    statusPointSize_ = size;
    ShowStatus(*status_);
}

void THubGui::TryReconnect() {
    // reconnecting_ is true only around this Connect call, so a failed automatic attempt does not
    // switch pages. After a failure the timer keeps running and tries again 1000 ms later.
    if (!waiting_ || Terminal->Connected()) return;
    // Only when every device is back: a half-present set would fail on the rest.
    if (!ProgramPorts().DevicesPresent()) return;
    reconnecting_ = true;
    const bool connected = Terminal->Connect();
    reconnecting_ = false;
    if (connected) {
        waiting_ = false;
        reconnect_.stop();
    }
}
