/*
 * Registers one entry set per port kind with the file loader. Each set pairs a section name with a
 * factory that appends a new port of that kind to the given list, then maps text keys to getter
 * and setter pairs on the port. Each set ends with the two filter keys that all four kinds share.
 * Its address goes into the kind's static EntrySet. The order of the DeclareSet calls fixes the
 * sets' places in the loader's registry: serial, UDP, TCP, then MQTT.
 */
#include "ports/uPortSets.h"

#include "ports/uComPort.h"
#include "ports/uMQTTPort.h"
#include "ports/uTCPPort.h"
#include "ports/uUDPPort.h"
#include "project/uFileLoader.h"

namespace {

// The filter keys both kinds share, after the kind's own keys.
template <class C> void DeclareFilterEntries(TFLSetOf<C>& set) {
    set.Bool("filterActive", &C::FilterActive, &C::SetFilterActive);
    // One key holds both ends of the channel range: the first value goes through FilterLow and
    // SetFilterLow, the second through FilterHigh and SetFilterHigh.
    set.IntXY("filterBounds", &C::FilterLow, &C::SetFilterLow, &C::FilterHigh, &C::SetFilterHigh);
}

} // namespace

void DeclarePortSets(TPortList& list) {
    // The factory captures list by reference, so the list must outlive every later section read.
    // Each read appends a port and hands its address to the loader to fill.
    auto& com =
        TFileLoad::DeclareSet<TComPort>("QDCOMPORT", [&list] { return &list.AddComPort(); });
    com.String("port", &TComPort::PortName, &TComPort::SetPortName);
    com.Integer("baudrate", &TComPort::BaudRate, &TComPort::SetBaudRate);
    com.Integer("databit", &TComPort::DataBits, &TComPort::SetDataBits);
    // One character as text; an empty text keeps the parity.
    com.String(
        "parity", [](TComPort& port, std::string& text) { text.assign(1, port.Parity()); },
        [](TComPort& port, const std::string& text) {
            // Only the first character is kept, so a text of "Even" sets 'E'.
            if (!text.empty()) port.SetParity(text[0]);
        });
    com.Integer("stopbit", &TComPort::StopBits, &TComPort::SetStopBits);
    DeclareFilterEntries(com);
    // Stored once all keys are declared, so a port of this kind reaches the complete set through
    // the static.
    TComPort::EntrySet = &com;

    auto& udp =
        TFileLoad::DeclareSet<TUDPPort>("QDUDPPORT", [&list] { return &list.AddUDPPort(); });
    udp.String("ip", &TUDPPort::Ip, &TUDPPort::SetIp);
    udp.String("port", &TUDPPort::Port, &TUDPPort::SetPort);
    udp.String("clientIp", &TUDPPort::ClientIp, &TUDPPort::SetClientIp);
    udp.String("clientPort", &TUDPPort::ClientPort, &TUDPPort::SetClientPort);
    DeclareFilterEntries(udp);
    TUDPPort::EntrySet = &udp;

    auto& tcp =
        TFileLoad::DeclareSet<TTCPPort>("QDTCPPORT", [&list] { return &list.AddTCPPort(); });
    // Written as the text "client" or "server" and stored as its index, 0 or 1, through ModeNumber
    // and SetModeNumber.
    tcp.Enum("mode", {"client", "server"}, &TTCPPort::ModeNumber, &TTCPPort::SetModeNumber);
    tcp.String("ip", &TTCPPort::Ip, &TTCPPort::SetIp);
    tcp.String("port", &TTCPPort::Port, &TTCPPort::SetPort);
    DeclareFilterEntries(tcp);
    TTCPPort::EntrySet = &tcp;

    auto& mqtt =
        TFileLoad::DeclareSet<TMQTTPort>("QDMQTTPORT", [&list] { return &list.AddMQTTPort(); });
    mqtt.String("host", &TMQTTPort::Host, &TMQTTPort::SetHost);
    mqtt.String("port", &TMQTTPort::Port, &TMQTTPort::SetPort);
    mqtt.String("clientId", &TMQTTPort::ClientId, &TMQTTPort::SetClientId);
    mqtt.String("user", &TMQTTPort::User, &TMQTTPort::SetUser);
    // Before the password, so that reading knows it was meant to be kept.
    mqtt.Bool("savePassword", &TMQTTPort::SavePassword, &TMQTTPort::SetSavePassword);
    mqtt.String("password", &TMQTTPort::StoredPassword, &TMQTTPort::SetPassword);
    mqtt.Bool("tls", &TMQTTPort::Tls, &TMQTTPort::SetTls);
    mqtt.String("caFile", &TMQTTPort::CaFile, &TMQTTPort::SetCaFile);
    mqtt.Integer("keepAlive", &TMQTTPort::KeepAlive, &TMQTTPort::SetKeepAlive);
    mqtt.String("inTopic", &TMQTTPort::InTopic, &TMQTTPort::SetInTopic);
    mqtt.String("outTopic", &TMQTTPort::OutTopic, &TMQTTPort::SetOutTopic);
    mqtt.String("mappings", &TMQTTPort::MappingsLine, &TMQTTPort::SetMappingsLine);
    DeclareFilterEntries(mqtt);
    TMQTTPort::EntrySet = &mqtt;
}
