// SPDX-License-Identifier: GPL-3.0-or-later
// The port kinds as a table, like the instrument kinds: for each kind the name of its
// project-file section, how a port of it is made, the schema of its settings and the
// one-line summary its box shows. The file, the interface page and the tests all read the
// table, so a new port kind is its module plus one row here.
//
// A port class P provides
//   explicit P(TPortList& list);
//   static constexpr TPortKind kKind;
//   static void Describe(TSchemaOf<P>& s);                          // settings, file order
//   static std::string Summary(const P& port, const TTextLookup& text);  // the box's line
#pragma once

#include "ports/uPorts.h"
#include "project/uSchema.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The text declared under a key in the current language (the page's texts are declared
// above this folder).
using TTextLookup = std::function<std::string(std::string_view key)>;

struct TPortKindRow {
    TPortKind Kind;
    const char* SetName; // the project-file section
    const char* Title;   // key of the kind's title on its box and settings page
    const char* Picture; // the box's kind picture
    std::unique_ptr<TQDPort> (*Make)(TPortList& list);
    const TSchema& (*SchemaOf)(const TPortKindRow& row);
    std::string (*SummaryOf)(const TQDPort& port, const TTextLookup& text);

    const TSchema& Schema() const { return SchemaOf(*this); }
    std::string Summary(const TQDPort& port, const TTextLookup& text) const {
        return SummaryOf(port, text);
    }
};

std::span<const TPortKindRow> PortKindTable();
const TPortKindRow& PortKindRow(TPortKind kind);

// Declares the kinds' entry sets, in table order (their place in the set registry), so that
// reading a section adds a port of its kind at the end of list: the ports come back in file
// order. Once, at start-up.
void DeclarePortSets(TPortList& list);
// The entry set of a kind, once declared.
TFLSet* PortKindSet(TPortKind kind);
// Forgets the declared sets (a test that declared them into a registry of its own).
void ForgetPortSets();

// "filterActive" and "filterBounds", the channel filter every kind keeps after its own keys.
template <class P> void AddFilterSettings(TSchemaOf<P>& s) {
    s.Bool("filterActive", &P::FilterActive, &P::SetFilterActive);
    s.IntXY("filterBounds", &P::FilterLow, &P::SetFilterLow, &P::FilterHigh, &P::SetFilterHigh);
}

// The input format and its settings, the table of names and the polled requests, which
// every kind keeps after the filter. None is written at its default, so files of ports that
// read the command form stay as they were.
template <class P> void AddInputSettings(TSchemaOf<P>& s) {
    const auto reads = [](TInputFormat f) {
        return [f](const P& p) { return p.Input().Format() == f; };
    };
    const auto readsLines = [](const P& p) { return p.Input().Format() != TInputFormat::Commands; };
    s.Enum("inputFormat", {"commands", "columns", "namevalue", "json", "detect"},
           &P::InputFormatNumber, &P::SetInputFormatNumber)
        .Row(srChoice, "uinterfacesheet.sintfformat", 1)
        .Items({"uinterfacesheet.sformatcommands", "uinterfacesheet.sformatcolumns",
                "uinterfacesheet.sformatnamevalue", "uinterfacesheet.sformatjson",
                "uinterfacesheet.sformatdetect"})
        .WrittenWhen(readsLines);
    s.Integer("firstChannel", &P::FirstChannel, &P::SetFirstChannel)
        .Limits(1, ChannelCount - 1)
        .Row(srInteger, "uinterfacesheet.sintffirstchannel", 1)
        .EnabledWhen(readsLines)
        .WrittenWhen([](const P& p) { return p.FirstChannel() != 1; });
    s.Enum("separator", {"auto", "comma", "semicolon", "tab", "blank"}, &P::SeparatorNumber,
           &P::SetSeparatorNumber)
        .Row(srChoice, "uinterfacesheet.sintfseparator", 1)
        .Items({"uinterfacesheet.sseparatorauto", "uinterfacesheet.sseparatorcomma",
                "uinterfacesheet.sseparatorsemicolon", "uinterfacesheet.sseparatortab",
                "uinterfacesheet.sseparatorblank"})
        .EnabledWhen([reads](const P& p) {
            return reads(TInputFormat::Columns)(p) || reads(TInputFormat::Detect)(p);
        })
        .WrittenWhen([](const P& p) { return p.SeparatorNumber() != 0; });
    s.Bool("textAsString", &P::TextAsString, &P::SetTextAsString)
        .Row(srCheck, "", 1)
        .Items({"uinterfacesheet.sintftextasstring"})
        .EnabledWhen(readsLines)
        .WrittenWhen([](const P& p) { return p.TextAsString(); });
    s.String("names", &P::NamesLine, &P::SetNamesLine).WrittenWhen([](const P& p) {
        return !p.NamesLine().empty();
    });
    s.String("polls", &P::PollsLine, &P::SetPollsLine).WrittenWhen([](const P& p) {
        return !p.PollsLine().empty();
    });
}

// ---- what a row names for port class P

template <class P> std::unique_ptr<TQDPort> MakePortOf(TPortList& list) {
    return std::make_unique<P>(list);
}

// P's schema, named as its entry set and made once.
template <class P> const TSchema& SchemaOfPort(const TPortKindRow& row) {
    static const TSchemaOf<P> schema = [&row] {
        TSchemaOf<P> s(row.SetName, row.Title);
        P::Describe(s);
        AddFilterSettings(s);
        AddInputSettings(s);
        return s;
    }();
    return schema;
}

template <class P> std::string SummaryOfPort(const TQDPort& port, const TTextLookup& text) {
    return P::Summary(static_cast<const P&>(port), text);
}
