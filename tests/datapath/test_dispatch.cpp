// SPDX-License-Identifier: GPL-3.0-or-later
// Compiling sources into per-channel lists, and what a received command then
// reaches: which elements, in which order, numbers versus texts.
#include "datapath/uTerminal.h"
#include "formula/uCompiledElement.h"
#include "hub_fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// An element that records every value and text it is handed, in a shared log.
struct TRecordingElement : TCompiledElement {
    // Reports each call into the shared log, so a test sees the order across elements, and also
    // keeps its own lists for per-element checks.
    TRecordingElement(std::string name, int kind, std::string_view source, TEventLog& log)
        : name(std::move(name)), log(&log) {
        IOKind = kind;
        SetSource(source);
    }
    void SetValue(double value) override {
        values.push_back(value);
        // std::to_string prints six decimals, so a value of 8 is logged as "e1=8.000000".
        log->push_back(name + "=" + std::to_string(value));
    }
    void SetText(const std::string& text) override {
        texts.push_back(text);
        log->push_back(name + "='" + text + "'");
    }
    std::string name;
    TEventLog* log;
    std::vector<double> values;
    std::vector<std::string> texts;
};

class Dispatch : public ::testing::Test {
protected:
    // Names follow insertion order (e0, e1 and so on). The unique_ptr keeps each element at a
    // fixed address while the vector grows, since the hub keeps pointers to them.
    TRecordingElement& Add(int kind, std::string_view source) {
        std::string name = "e";
        name += std::to_string(elements_.size());
        elements_.push_back(std::make_unique<TRecordingElement>(name, kind, source, log));
        return *elements_.back();
    }
    void Compile() {
        std::vector<TCompiledElement*> list;
        for (auto& e : elements_) list.push_back(e.get());
        // Passes every element in the order added, which the hub takes as sheet order.
        ASSERT_TRUE(hub.CompileInputs(list));
    }
    bool Receive(std::string_view command, bool silent = false) {
        // No filter is passed; a silent command stores the value without calling elements, as
        // SilentCommandStoresButCallsNobody shows.
        return hub.ProcessCommand(command, nullptr, silent);
    }

    TTerminal hub;
    TEventLog log;

private:
    std::vector<std::unique_ptr<TRecordingElement>> elements_;
};

TEST_F(Dispatch, CompileResultsByKind) {
    struct Case {
        int kind;
        const char* source;
        bool ok;
        bool empty;
        int outChannel;
        std::vector<int> dependsOn;
    };
    // A repeated reference lists the element once ("#5+#5" gives {5}). Text inputs accept only a
    // bare channel. An output takes a bare channel as OutChannel and gets no dependents. Blank or
    // whitespace sources count as empty and not ok.
    const Case cases[] = {
        {ioNumericInput, "#5+#5", true, false, 0, {5}},
        {ioNumericInput, "max(#1;#2)*#1", true, false, 0, {1, 2}},
        {ioNumericInput, "", false, true, 0, {}},
        {ioNumericInput, "   ", false, true, 0, {}},
        {ioNumericInput, "#5+", false, false, 0, {}},
        {ioTextInput, "#7", true, false, 0, {7}},
        {ioTextInput, "#3+1", false, false, 0, {}},
        {ioTextInput, "5", false, false, 0, {}},
        {ioInputOutput, "#7", true, false, 0, {7}},
        {ioInputOutput, "#7*2", true, false, 0, {7}},
        {ioOutput, "#12", true, false, 12, {}},
        {ioOutput, "#12+1", false, false, 0, {}},
        {ioOutput, "", false, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("kind ") + std::to_string(c.kind) + " source '" + c.source + "'");
        // A fresh hub per case keeps lists from earlier cases out of the count.
        TTerminal fresh;
        TRecordingElement element("x", c.kind, c.source, log);
        // CompileInputs still returns true when a source fails; the failure shows on InputOk.
        ASSERT_TRUE(fresh.CompileInputs({&element}));
        EXPECT_EQ(element.InputOk, c.ok);
        EXPECT_EQ(element.InputEmpty, c.empty);
        EXPECT_EQ(element.OutChannel, c.outChannel);
        std::vector<int> dependsOn;
        for (int ch = 0; ch < ChannelCount; ++ch) {
            const auto& deps = fresh.Channel(ch).Dependents;
            if (deps.Contains(&element)) {
                dependsOn.push_back(ch);
                EXPECT_EQ(deps.Count(), 1) << "listed twice on channel " << ch;
            }
        }
        EXPECT_EQ(dependsOn, c.dependsOn);
        if (c.kind == ioOutput) {
            EXPECT_TRUE(element.Channels.Empty());
        }
    }
}

TEST_F(Dispatch, OutputElementIsListedAsUserNotDependent) {
    auto& out = Add(ioOutput, "#12");
    auto& reader = Add(ioNumericInput, "#12*2");
    Compile();
    EXPECT_TRUE(hub.Channel(12).OutputUsers.Contains(&out));
    EXPECT_FALSE(hub.Channel(12).OutputUsers.Contains(&reader));
    EXPECT_FALSE(hub.Channel(12).Dependents.Contains(&out));
    // A number on its channel reaches the reader only.
    EXPECT_TRUE(Receive("#12F4;"));
    // The reader gets 4 * 2 = 8, while the output element is not called.
    EXPECT_EQ(log, TEventLog({"e1=8.000000"}));
}

TEST_F(Dispatch, DependentsAreCalledInSheetAndElementOrder) {
    // Elements arrive in sheet order; the first-registered order within each list holds.
    Add(ioNumericInput, "#3");
    Add(ioNumericInput, "#4+#3");
    Add(ioNumericInput, "#3*10");
    Compile();
    EXPECT_TRUE(Receive("#3F2;"));
    // e1 computes #4 + #3 with channel 4 never set, 0 + 2 = 2; e2 gives 2 * 10 = 20.
    EXPECT_EQ(log, TEventLog({"e0=2.000000", "e1=2.000000", "e2=20.000000"}));
}

TEST_F(Dispatch, NumbersAndTextsReachElementsByKind) {
    auto& number = Add(ioNumericInput, "#7");
    auto& text = Add(ioTextInput, "#7");
    auto& io = Add(ioInputOutput, "#7");
    auto& ioExpr = Add(ioInputOutput, "#7*2");
    Compile();

    // The comma is the decimal separator: 1,5 is 1.5, and the expression element gets 1.5 * 2 = 3.
    EXPECT_TRUE(Receive("#7F1,5;"));
    EXPECT_TRUE(Receive("#7SHallo;"));

    EXPECT_EQ(number.values, std::vector<double>({1.5}));
    EXPECT_TRUE(number.texts.empty());
    EXPECT_TRUE(text.values.empty());
    EXPECT_EQ(text.texts, std::vector<std::string>({"Hallo"}));
    EXPECT_EQ(io.values, std::vector<double>({1.5}));
    EXPECT_EQ(io.texts, std::vector<std::string>({"Hallo"}));
    EXPECT_EQ(ioExpr.values, std::vector<double>({3.0}));
    EXPECT_TRUE(ioExpr.texts.empty());
    // A text leaves the numeric value of the channel alone.
    EXPECT_EQ(hub.Value(7), 1.5);
}

TEST_F(Dispatch, SilentCommandStoresButCallsNobody) {
    auto& sum = Add(ioNumericInput, "#5+#6");
    Compile();
    // The silent command returns false since no element was called, yet channel 5 keeps 3, so the
    // next number on channel 6 gives 3 + 1 = 4.
    EXPECT_FALSE(Receive("#5F3;", /*silent=*/true));
    EXPECT_TRUE(sum.values.empty());
    EXPECT_EQ(hub.Value(5), 3.0);
    EXPECT_TRUE(Receive("#6F1;"));
    EXPECT_EQ(sum.values, std::vector<double>({4.0}));
    // The receive-simulation field: "/" before "#" makes it silent.
    EXPECT_FALSE(hub.SimulateReceive("/#6F10;"));
    EXPECT_EQ(sum.values.size(), 1u);
    // Text before the first # is skipped. The silent send stored 10 on channel 6, so the sum
    // becomes 0 + 10 = 10.
    EXPECT_TRUE(hub.SimulateReceive("abc#5F0;"));
    EXPECT_EQ(sum.values.back(), 10.0);
}

TEST_F(Dispatch, HandledOnlyWhenAnElementWasCalled) {
    Add(ioNumericInput, "#5");
    Add(ioTextInput, "#6");
    Compile();
    EXPECT_TRUE(Receive("#5F1;"));
    // No element lists channel 8, so nothing is handled.
    EXPECT_FALSE(Receive("#8F1;"));
    // The text element sits in channel 6's list, so a number there still counts as
    // handled though the element takes no numbers.
    EXPECT_TRUE(Receive("#6F1;"));
    EXPECT_TRUE(Receive("#6Sx;"));
    // An F with no number is not handled.
    EXPECT_FALSE(Receive("#5F;"));
}

TEST_F(Dispatch, RuntimeFaultsReachTheElementAsNaN) {
    auto& quotient = Add(ioNumericInput, "1/#5");
    Compile();
    EXPECT_TRUE(Receive("#5F0;"));
    ASSERT_EQ(quotient.values.size(), 1u);
    // Dividing by the received 0 reaches the element as a NaN value rather than as a skipped call.
    EXPECT_TRUE(std::isnan(quotient.values[0]));
}

TEST_F(Dispatch, RecompileReplacesTheOldLists) {
    auto& element = Add(ioNumericInput, "#5");
    Compile();
    element.SetSource("#9");
    Compile();
    // The second compile drops the element from channel 5's list.
    EXPECT_FALSE(hub.Channel(5).Dependents.Contains(&element));
    EXPECT_TRUE(hub.Channel(9).Dependents.Contains(&element));
    EXPECT_FALSE(Receive("#5F1;"));
    EXPECT_TRUE(Receive("#9F1;"));
}

TEST_F(Dispatch, NothingRecompilesWhileConnected) {
    auto& element = Add(ioNumericInput, "#5");
    Compile();
    ASSERT_TRUE(hub.Connect());
    element.SetSource("#9");
    // While connected, CompileInputs returns false and keeps the old lists, so the element still
    // follows channel 5.
    EXPECT_FALSE(hub.CompileInputs({&element}));
    EXPECT_TRUE(hub.Channel(5).Dependents.Contains(&element));
    EXPECT_TRUE(Receive("#5F2;"));
    EXPECT_EQ(element.values, std::vector<double>({2.0}));
    hub.Disconnect();
}

} // namespace
