// The serial-line port: opens a serial device with the configured line settings, frames the
// received byte stream into commands on its receive thread, and writes commands to the line.
#pragma once

#include "datapath/uCommand.h"
#include "ports/uPortThread.h"
#include "ports/uPorts.h"
#include "ports/uSerialDevice.h"

#include <mutex>
#include <string>

class TComPort;

// The receive thread of a serial port, with the device it owns. Created suspended by
// Connect, started by Start, stopped and joined by Disconnect.
class TComThread {
public:
    explicit TComThread(TComPort& port) : port_(port) {}
    ~TComThread() { thread_.Stop(); }

    TSerialDevice& Device() { return device_; }
    void Start();
    void Stop() { thread_.Stop(); }
    bool Running() const { return thread_.Running(); }
    // Writes the text unless a stop was requested; waits at most for the read in progress.
    bool Send(std::string_view text);

private:
    void Run(std::stop_token stop);
    // One received byte; false on a device error or a stop request.
    bool ReadChar(const std::stop_token& stop, unsigned char& c);

    TComPort& port_;
    TSerialDevice device_;
    TCommandFramer framer_;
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
    bool Send(std::string_view text) override;
    // "COM5 | 115200"
    std::string Description() const override;
    TPortKind Kind() const override { return TPortKind::Serial; }
    TFLSet* SettingsSet() const override { return EntrySet; }
    // "QDCOMPORT", once declared (see uPortSets.h).
    static TFLSet* EntrySet;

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
    std::mutex threadLock_;
    std::unique_ptr<TComThread> thread_;
};
