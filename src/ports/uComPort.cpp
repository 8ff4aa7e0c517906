#include "ports/uComPort.h"

#include <chrono>
#include <thread>

void TComThread::Start() {
    thread_.Start([this](std::stop_token stop) { Run(std::move(stop)); });
}

bool TComThread::Send(std::string_view text) {
    if (thread_.StopRequested()) return false;
    thread_.Gate.BeginSend();
    const bool written = device_.Write(text);
    thread_.Gate.EndSend();
    return written;
}

bool TComThread::ReadChar(const std::stop_token& stop, unsigned char& c) {
    while (!stop.stop_requested()) {
        thread_.Gate.BeginRead();
        const bool read = device_.ReadByte(c, PortReadTimeoutMs);
        thread_.Gate.EndRead();
        if (read) {
            port_.MonitorChar(c);
            return true;
        }
        if (device_.LastError() != kSerialTimeout) return false;
    }
    return false;
}

void TComThread::Run(std::stop_token stop) {
    framer_.Reset();
    auto deliver = [this](std::string_view command, bool silent) {
        port_.Deliver(command, silent);
    };
    while (!stop.stop_requested()) {
        unsigned char c;
        if (ReadChar(stop, c)) {
            framer_.Feed(char(c), deliver);
            continue;
        }
        // A read error or a stop leaves the command in progress unfinished. Completing it
        // would hand on a cut value ("#5F12" of "#5F12.5;" as 12), so it is dropped.
        framer_.DropCommand();
        if (!stop.stop_requested()) thread_.Pause(stop);
    }
}

TFLSet* TComPort::EntrySet = nullptr;

TComPort::~TComPort() {
    Disconnect();
}

void TComPort::SetPortName(const std::string& name) {
    portName_ = name;
    SettingsChanged();
}

void TComPort::SetBaudRate(int baud) {
    baudRate_ = baud;
    SettingsChanged();
}

void TComPort::SetDataBits(int bits) {
    dataBits_ = bits;
    SettingsChanged();
}

void TComPort::SetParity(char parity) {
    parity_ = parity;
    SettingsChanged();
}

void TComPort::SetStopBits(int bits) {
    stopBits_ = bits;
    SettingsChanged();
}

bool TComPort::Connect() {
    if (IsConnected()) return true;
    {
        std::lock_guard lock(threadLock_);
        thread_ = std::make_unique<TComThread>(*this);
    }
    TSerialDevice& device = thread_->Device();
    const bool opened = device.Open(SerialDevicePath(portName_)) &&
                        device.Configure(baudRate_, dataBits_, parity_, stopBits_);
    if (opened) {
        // Many boards reset when the line opens; give them a moment before talking.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } else {
        // A device that opened but refused its settings must not stay open.
        device.Close();
    }
    connected_.store(opened);
    UpdateIndicator();
    return opened;
}

void TComPort::Start() {
    if (thread_ && IsConnected()) thread_->Start();
}

void TComPort::Disconnect() {
    if (!thread_) return;
    // Outside the lock: the receive thread may be sending on this very port and must be able
    // to finish. Sends that come in meanwhile see the stop request and write nothing.
    thread_->Stop();
    std::unique_ptr<TComThread> finished;
    {
        std::lock_guard lock(threadLock_);
        connected_.store(false);
        finished = std::move(thread_);
    }
    finished->Device().Close();
}

bool TComPort::ConnectionLost() const {
    return thread_ && thread_->Device().Lost();
}

bool TComPort::Send(std::string_view text) {
    std::lock_guard lock(threadLock_);
    if (!IsConnected() || !thread_) return false;
    return thread_->Send(text);
}

std::string TComPort::Description() const {
    return portName_ + " | " + std::to_string(baudRate_);
}
