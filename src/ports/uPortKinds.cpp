// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uPortKinds.h"

#include "ports/uComPort.h"
#include "ports/uMQTTPort.h"
#include "ports/uTCPPort.h"
#include "ports/uUDPPort.h"
#include "project/uFileLoader.h"

#include <array>

namespace {

template <class P>
constexpr TPortKindRow RowOf(const char* setName, const char* title, const char* picture) {
    // The row keeps pointers to P's instances of the templates, so SchemaOfPort builds each kind's
    // schema once, on first use.
    return {P::kKind, setName, title, picture, &MakePortOf<P>, &SchemaOfPort<P>, &SummaryOfPort<P>};
}

// In the order of TPortKind, serial first.
const std::array<TPortKindRow, 4> kPortKinds{{
    RowOf<TComPort>("QDCOMPORT", "uinterfacesheet.spbseriell", "44x12_COM"),
    RowOf<TUDPPort>("QDUDPPORT", "uinterfacesheet.spbudp", "44x12_UDP"),
    RowOf<TTCPPort>("QDTCPPORT", "uinterfacesheet.spbtcp", "44x12_TCP"),
    RowOf<TMQTTPort>("QDMQTTPORT", "uinterfacesheet.spbmqtt", "44x12_MQTT"),
}};

// Filled by DeclarePortSets at each kind's index; null before that and after ForgetPortSets.
std::array<TFLSet*, kPortKinds.size()> declaredSets{};

std::size_t IndexOf(TPortKind kind) {
    // The kinds' values start at 1 and the rows at 0, so the table must stay in enum order.
    return std::size_t(kind) - 1;
}

} // namespace

std::span<const TPortKindRow> PortKindTable() {
    return kPortKinds;
}

const TPortKindRow& PortKindRow(TPortKind kind) {
    return kPortKinds[IndexOf(kind)];
}

void DeclarePortSets(TPortList& list) {
    for (const TPortKindRow& row : kPortKinds) {
        const TPortKind kind = row.Kind;
        // The factory keeps list by reference, so list must outlive the set; each section read
        // adds a port at its end.
        auto& set = TFileLoad::DeclareSet<TQDPort>(row.SetName,
                                                   [&list, kind] { return &list.AddPort(kind); });
        row.Schema().AddEntries(set);
        declaredSets[IndexOf(kind)] = &set;
    }
}

TFLSet* PortKindSet(TPortKind kind) {
    // Null for a kind not yet declared.
    return declaredSets[IndexOf(kind)];
}

void ForgetPortSets() {
    declaredSets.fill(nullptr);
}
