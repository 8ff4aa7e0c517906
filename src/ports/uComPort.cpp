// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uComPort.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <unistd.h>

int TComThread::QueueSlotsFor(int baudRate) {
    // Ten bits a byte on the line, commands of about eight bytes.
    return std::clamp(baudRate / 10 / 2 / 8, 64, 1024);
}

TComThread::TComThread(TComPort& port)
    : port_(port), framer_(port.Input()), writer_(QueueSlotsFor(port.BaudRate())) {}

void TComThread::StartWriter() {
    writer_.Start(device_.Fd(), TPortWriter::TMode::Stream, [this] { port_.ReportLoss(); });
}

void TComThread::Start() {
    thread_.Start([this](std::stop_token stop) { Run(std::move(stop)); });
}

void TComThread::Stop() {
    thread_.Stop();
    writer_.Stop();
}

bool TComThread::ReadChar(const std::stop_token& stop, unsigned char& c) {
    while (!stop.stop_requested()) {
        // Asleep until the line brings a byte or a stop request wakes it.
        if (device_.ReadByte(c, -1, thread_.StopFd())) {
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
        if (stop.stop_requested()) break;
        if (device_.Lost()) port_.ReportLoss();
        thread_.Pause();
    }
}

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
        thread_->StartWriter();
        // Many boards reset when the line opens; give them a moment before talking.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } else {
        // A device that opened but refused its settings must not stay open, nor anything
        // made for it.
        std::lock_guard lock(threadLock_);
        thread_.reset();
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
        droppedBefore_ = finished->Writer().Dropped();
    }
    finished->Device().Close();
}

bool TComPort::ConnectionLost() const {
    std::lock_guard lock(threadLock_);
    return thread_ && (thread_->Device().Lost() || thread_->Writer().Failed());
}

bool TComPort::DevicePresent() const {
    return ::access(SerialDevicePath(portName_).c_str(), R_OK | W_OK) == 0;
}

std::uint64_t TComPort::Dropped() const {
    std::lock_guard lock(threadLock_);
    return thread_ ? thread_->Writer().Dropped() : droppedBefore_;
}

bool TComPort::Send(std::string_view text) {
    std::lock_guard lock(threadLock_);
    if (!IsConnected() || !thread_) return false;
    return thread_->Send(text);
}

std::string TComPort::Description() const {
    return portName_ + " | " + std::to_string(baudRate_);
}

// ---------------------------------------------------------------- the kind

void TComPort::Describe(TSchemaOf<TComPort>& s) {
    using P = TComPort;
    // The device names to choose from are the page's, found at run time.
    s.String("port", &P::PortName, &P::SetPortName)
        .Row(srEditChoice, "uinterfacesheet.sintfportname", 0);
    s.Integer("baudrate", &P::BaudRate, &P::SetBaudRate)
        .Row(srEditChoice, "uinterfacesheet.sintfbaud", 0)
        .Values({"300", "600", "1200", "2400", "4800", "7200", "9600", "14400", "19200", "38400",
                 "57600", "115200", "230400", "460800", "921600"});
    s.Integer("databit", &P::DataBits, &P::SetDataBits)
        .Row(srValueChoice, "uinterfacesheet.sintfdatabits", 0)
        .Values({"7", "8"});
    // One character as text; an empty text keeps the parity.
    s.String(
         "parity", [](const P& port, std::string& text) { text.assign(1, port.Parity()); },
         [](P& port, const std::string& text) {
             if (!text.empty()) port.SetParity(text[0]);
         })
        .Row(srValueChoice, "uinterfacesheet.sintfparity", 0)
        .Values({"N", "E", "O", "M", "S"})
        .Items({"uinterfacesheet.sintfparnone", "uinterfacesheet.sintfpareven",
                "uinterfacesheet.sintfparodd", "uinterfacesheet.sintfparmark",
                "uinterfacesheet.sintfparspace"});
    // 0 stands for one stop bit.
    s.Integer("stopbit", &P::StopBits, &P::SetStopBits)
        .Row(srValueChoice, "uinterfacesheet.sintfstopbits", 0)
        .Values({"0", "2"})
        .Items({"1", "2"});
}

std::string TComPort::Summary(const TComPort& port, const TTextLookup&) {
    return port.PortName() + " | " + std::to_string(port.BaudRate()) + " |";
}
