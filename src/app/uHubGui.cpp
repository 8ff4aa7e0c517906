#include "app/uHubGui.h"

#include "app/uMain.h"
#include "app/uPage.h"
#include "app/uTabBar.h"
#include "app/ulangstrings.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDControls.h"
#include "ports/uPorts.h"

THubGui::THubGui(TMainForm& form) : form_(form) {
    runLoop_.setInterval(kRunLoopMs);
    refresh_.setInterval(kRefreshMs);
    connect(&runLoop_, &QTimer::timeout, this, [] { Terminal->RunLoopTick(); });
    connect(&refresh_, &QTimer::timeout, this, &THubGui::InstrumentRefresh);
    Terminal->SetObserver(this);
}

THubGui::~THubGui() {
    if (Terminal->Connected()) Terminal->Disconnect();
    Terminal->SetObserver(nullptr);
}

void THubGui::Connect() {
    Terminal->Connect();
}

void THubGui::Disconnect() {
    Terminal->Disconnect();
}

void THubGui::InstrumentRefresh() {
    for (TQDElement* e : TQDElement::DisplayList())
        if (e->ValueChanged.load(std::memory_order_acquire)) e->UpdateDisplay();
    blink_ = !blink_;
    form_.Alive->SetFill(blink_ ? 0xFFFFFF : 0x000000);
}

void THubGui::HideCompileState() {
    TQDElement::HideCompileState();
}

void THubGui::StateChanged(THubState state) {
    switch (state) {
    case THubState::Connecting:
        form_.ConnectStatus3->SetFill(kConnectingColor);
        form_.StatusLabel->setText(ulangstrings::sterconnecting);
        // Painted now: the ports may take a while to open.
        form_.ConnectStatus3->repaint();
        break;
    case THubState::Connected:
        ProgramPorts().HideIndicators();
        form_.ConnectStatus3->SetFill(kConnectedColor);
        form_.StatusLabel->setText(ulangstrings::sterconnec);
        form_.Alive->show();
        form_.Alive->raise();
        runLoop_.start();
        break;
    case THubState::Disconnected:
        runLoop_.stop();
        form_.ConnectStatus3->SetFill(kDisconnectedColor);
        form_.StatusLabel->setText(ulangstrings::sterdiscon);
        form_.Alive->hide();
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
    if (form_.TabBar) form_.TabBar->Select(piInterface);
}

void THubGui::RefreshRequest() {
    InstrumentRefresh();
}

void THubGui::FlushRequest() {
    for (TPage* page : form_.Pages())
        page->Flush();
}
