// SPDX-License-Identifier: GPL-3.0-or-later
// Small persisted classes and a project made of them, for the entry-set tests.
#pragma once

#include "project/uFileLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

// One property of every entry kind, bound with the different accessor styles.
struct TProbe : TFLTarget {
    std::int32_t Count = 3;
    std::int32_t CountMax = 100;
    double Ratio = 0.25;
    bool Shown = false;
    TColor Back = 0x00C0C0C0;
    std::int32_t X = 1, Y = 2;
    std::string Name = "start";
    TFontSpec Font{"Initial", 20, 0x000000FF, {true, false, false, false}};
    std::int32_t Mode = 0;
    std::int32_t Captions = 2; // how many of Caption are in use
    std::array<std::string, 4> Caption{"off", "on", "", ""};
    int Loading = 0; // setters that ran while a project was read

    void GetCount(std::int32_t& v) const { v = Count; }
    void SetCount(const std::int32_t& v) { Count = v; }
    std::int32_t GetCountMax() const { return CountMax; }
    void SetCountMax(std::int32_t v) { CountMax = v; }
    void GetName(std::string& v) const { v = Name; }
    void SetName(std::string& v) {
        Name = v;
        if (TFileLoad::ProjectLoading) ++Loading;
    }
    // The count decides which of the numbered entries are written for this object.
    void GetCaptions(std::int32_t& v) const { v = Captions; }
    void SetCaptions(const std::int32_t& v) { Captions = std::clamp(v, 1, 4); }

    bool operator==(const TProbe& o) const {
        return Count == o.Count && CountMax == o.CountMax && Ratio == o.Ratio && Shown == o.Shown &&
               Back == o.Back && X == o.X && Y == o.Y && Name == o.Name && Font == o.Font &&
               Mode == o.Mode && Captions == o.Captions && Caption == o.Caption;
    }
};

// A settings-like object with a single key, to tell sections apart.
struct TTagged : TFLTarget {
    explicit TTagged(std::string tag = {}) : Tag(std::move(tag)) {}
    std::string Tag;
};

class TFakeProject : public TFLProject {
public:
    struct TSheet {
        TTagged Sheet;
        std::vector<TFLSection> Elements;
    };

    TFLSection Settings;
    std::vector<TFLSection> Ports;
    std::vector<TSheet> Sheets;
    int BeforeLoadCalls = 0;
    std::vector<std::string> Errors;

    TFLSection GeneralSettings() override { return Settings; }
    int InterfaceCount() override { return int(Ports.size()); }
    TFLSection Interface(int i) override { return Ports[std::size_t(i)]; }
    int SheetCount() override { return int(Sheets.size()); }
    TFLSection Sheet(int s) override { return {SheetSet, &Sheets[std::size_t(s)].Sheet}; }
    int ElementCount(int s) override { return int(Sheets[std::size_t(s)].Elements.size()); }
    TFLSection Element(int s, int i) override {
        return Sheets[std::size_t(s)].Elements[std::size_t(i)];
    }
    void BeforeLoad() override { ++BeforeLoadCalls; }
    void ReportError(std::string_view message) override { Errors.emplace_back(message); }

    TFLSet* SheetSet = nullptr;
};

// Declares the test sets in a fresh registry: QDSHEET, QDGENERAL, QDPORT (tagged
// objects with a "tag" key) and QDPROBE (every entry kind). Objects created while
// loading are kept in creation order.
class TFileLoaderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the lines (joined with LF) and returns the probes created.
    const std::vector<std::unique_ptr<TProbe>>& Load(std::initializer_list<std::string> lines);
    // The text written for one probe, as a single-element project.
    std::string SaveProbe(TProbe& probe);
    // Saves the probe and reads the text back into a new probe.
    TProbe RoundTrip(TProbe& probe);

    TFLSetOf<TProbe>* probeSet_ = nullptr;
    TFLSetOf<TTagged>* sheetSet_ = nullptr;
    TFLSetOf<TTagged>* generalSet_ = nullptr;
    TFLSetOf<TTagged>* portSet_ = nullptr;
    TFLEEnum* modeEntry_ = nullptr;
    std::vector<std::unique_ptr<TProbe>> probes_;
    std::vector<std::unique_ptr<TTagged>> tagged_; // sheets, settings, ports, in load order
    std::vector<std::string> loadOrder_;           // section names in load order
    TTagged settings_{"settings"};
    TFakeProject project_;
};
