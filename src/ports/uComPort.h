// SPDX-License-Identifier: GPL-3.0-or-later
// The serial-line port: opens a serial device with the configured line settings, frames the
// received byte stream into commands on its receive thread, and writes commands to the line.
#pragma once

#include "datapath/uCommand.h"
#include "datapath/uInputFramer.h"
#include "ports/uPortKinds.h"
#include "ports/uPortThread.h"
#include "ports/uPortWriter.h"
#include "ports/uPorts.h"
#include "ports/uSerialDevice.h"

#include <mutex>
#include <string>

class TComPort;

// The threads of a serial port, with the device they share: the receive thread reads and
// frames, the writer sends; neither waits for the other. Created by Connect, the receive
// thread started by Start, both stopped and joined by Disconnect.
class TComThread {
public:
    // Commands that may wait for a line that takes nothing: about half a second of line
    // time, so that what goes out is never old.
    static int QueueSlotsFor(int baudRate);
    // Descriptors the threads keep besides the device: one to stop the receive thread, two
    // to wake and stop the writer.
    static constexpr int kWakeDescriptors = 3;

    explicit TComThread(TComPort& port);
    ~TComThread() { Stop(); }

    TSerialDevice& Device() { return device_; }
    // The writer, once the device is open.
    void StartWriter();
    void Start();
    void Stop();
    bool Running() const { return thread_.Running(); }
    // Never waits for the device: sent, queued, or dropped and counted.
    bool Send(std::string_view text) { return writer_.Send(text); }
    const TPortWriter& Writer() const { return writer_; }

private:
    void Run(std::stop_token stop);
    // One received byte; false on a device error or a stop request.
    bool ReadChar(const std::stop_token& stop, unsigned char& c);

    TComPort& port_;
    TSerialDevice device_;
    TInputFramer framer_;
    TPortWriter writer_;
    TPortThread thread_; // last: stops before the members it uses go away
};

class TComPort : public TQDPort {
public:
    explicit TComPort(TPortList& list) : TQDPort(list) {}
    ~TComPort() override;

    bool Connect() override;
    void Disconnect() override;
    void Start() override;
    // The device reported an input/output error: a USB adapter was pulled, for instance.
    bool ConnectionLost() const override;
    bool DevicePresent() const override;
    std::uint64_t Dropped() const override;
    bool Send(std::string_view text) override;
    // "COM5 | 115200"
    std::string Description() const override;
    static constexpr TPortKind kKind = TPortKind::Serial;
    TPortKind Kind() const override { return kKind; }
    // Its row in the kind table (uPortKinds): the settings in file order, the box's line.
    static void Describe(TSchemaOf<TComPort>& s);
    static std::string Summary(const TComPort& port, const TTextLookup& text);

    // Settings, GUI thread. "COMn" opens /dev/ttyS(n-1); other names are device paths.
    const std::string& PortName() const { return portName_; }
    void SetPortName(const std::string& name);
    int BaudRate() const { return baudRate_; }
    void SetBaudRate(int baud);
    int DataBits() const { return dataBits_; }
    void SetDataBits(int bits);
    // 'N', 'E', 'O', 'M' or 'S'.
    char Parity() const { return parity_; }
    void SetParity(char parity);
    // 0 for one stop bit, 2 for two.
    int StopBits() const { return stopBits_; }
    void SetStopBits(int bits);

private:
    friend class TComThread;

    std::string portName_ = "COM5";
    int baudRate_ = 115200;
    int dataBits_ = 8;
    char parity_ = 'N';
    int stopBits_ = 0;

    // Guards thread_ against a send from another thread while the GUI thread tears it down.
    mutable std::mutex threadLock_;
    std::unique_ptr<TComThread> thread_;
    // What the last connection dropped, shown until the next one.
    std::uint64_t droppedBefore_ = 0;
};
