// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the order SaveFile writes, how loading finds sections and lines, the
// numbered families and copying.
#include "fileloader_probe.h"

#include <cmath>

using TFileLoaderSections = TFileLoaderTest;

// The project has two ports and two sheets, and the first sheet mixes probes with a port element
// flagged IsOutputPart and an element with no set. The expected headers show that neither of those
// two is written under its sheet, and the probes keep their element order, a before b. The element
// without a set adds exactly one error to project_.Errors.
TEST_F(TFileLoaderSections, SaveWritesSettingsThenInterfacesThenEachSheetWithItsInstruments) {
    TTagged port1("com"), port2("udp"), inner("inner"), orphan("orphan");
    TProbe a, b, c;
    a.Name = "a";
    b.Name = "b";
    c.Name = "c";
    project_.Ports = {{portSet_, &port1}, {portSet_, &port2}};
    project_.Sheets.resize(2);
    project_.Sheets[0].Sheet.Tag = "Blatt 1";
    project_.Sheets[1].Sheet.Tag = "Blatt 2";
    project_.Sheets[0].Elements = {{probeSet_, &a},
                                   {portSet_, &inner, /*IsOutputPart=*/true},
                                   {nullptr, &orphan}, // a kind without a declared set
                                   {probeSet_, &b}};
    project_.Sheets[1].Elements = {{probeSet_, &c}};

    const std::string text = TFileLoad::SaveText(project_);

    // Split the saved text at each '\n'. Header lines start with "Q". The tag and name lines show
    // which object each section belongs to.
    std::vector<std::string> headers, tags;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        const std::string line = text.substr(pos, end - pos);
        if (line.starts_with("Q")) headers.push_back(line);
        if (line.starts_with("tag ") || line.starts_with("name ")) tags.push_back(line);
        pos = end + 1;
    }
    // Settings come first, then the ports in the order of project_.Ports, then each sheet followed
    // by its own instruments.
    EXPECT_EQ(headers, (std::vector<std::string>{"QDGENERAL", "QDPORT", "QDPORT", "QDSHEET",
                                                 "QDPROBE", "QDPROBE", "QDSHEET", "QDPROBE"}));
    EXPECT_EQ(tags, (std::vector<std::string>{"tag \"settings\"", "tag \"com\"", "tag \"udp\"",
                                              "tag \"Blatt 1\"", "name \"a\"", "name \"b\"",
                                              "tag \"Blatt 2\"", "name \"c\""}));
    EXPECT_EQ(project_.Errors, std::vector<std::string>{kFLMissingSetMessage});
}

// The stray first line comes before any header and is dropped. QDUNKNOWN opens no object, so its
// tag and name lines go nowhere and do not reach QDGENERAL. "QDPORT trailing characters" still
// opens QDPORT because the header is matched by its beginning. The blank line is ignored.
TEST_F(TFileLoaderSections, LoadingCreatesOneObjectPerSectionInFileOrder) {
    Load({
        "stray line before any header",
        "QDGENERAL",
        "tag \"g\"",
        "QDUNKNOWN",
        "tag \"swallowed\"",
        "name \"swallowed\"",
        "QDPORT trailing characters",
        "tag \"p\"",
        "",
        "QDSHEET",
        "QDPROBE",
        "name \"first\"",
        "QDPROBE",
        "name \"second\"",
    });
    // Five objects are created, one per known header, in file order. QDGENERAL, QDPORT and QDSHEET
    // all land in tagged_, which is why it holds three entries.
    EXPECT_EQ(loadOrder_,
              (std::vector<std::string>{"QDGENERAL", "QDPORT", "QDSHEET", "QDPROBE", "QDPROBE"}));
    ASSERT_EQ(tagged_.size(), 3u);
    EXPECT_EQ(tagged_[0]->Tag, "g");
    EXPECT_EQ(tagged_[1]->Tag, "p");
    EXPECT_EQ(tagged_[2]->Tag, ""); // empty section: created with its defaults
    ASSERT_EQ(probes_.size(), 2u);
    EXPECT_EQ(probes_[0]->Name, "first");
    EXPECT_EQ(probes_[1]->Name, "second"); // the section at the end of the file is complete
}

// Blank is true only when the text holds nothing but line breaks. Text without any header gives
// zero sections and zero skipped, but Blank is false. Each unknown header counts once under
// Skipped.
TEST_F(TFileLoaderSections, WhatWasReadIsCountedForTheCaller) {
    struct TCase {
        std::string text;
        int sections, skipped;
        bool blank;
    };
    const TCase cases[] = {
        {"", 0, 0, true},
        {"\n\r\n\n", 0, 0, true},
        {"just some text\nand more", 0, 0, false},
        {"QDUNKNOWN\ncount 1\nQDOTHER", 0, 2, false},
        {"QDPROBE\nQDUNKNOWN\nQDPROBE", 2, 1, false},
        // an editor's byte-order mark does not hide the first section
        {"\xEF\xBB\xBFQDPROBE\ncount 4", 1, 0, false},
    };
    for (const TCase& c : cases) {
        // probes_ is cleared before every case, so after the loop it holds only the probe from the
        // last case. That is the byte-order-mark case, with count 4.
        probes_.clear();
        TFileLoad::LoadText(c.text);
        EXPECT_EQ(TFileLoad::LastRead.Sections, c.sections) << c.text;
        EXPECT_EQ(TFileLoad::LastRead.Skipped, c.skipped) << c.text;
        EXPECT_EQ(TFileLoad::LastRead.Blank, c.blank) << c.text;
    }
    ASSERT_EQ(probes_.size(), 1u);
    EXPECT_EQ(probes_[0]->Count, 4);
}

// Keys may come in any order. The blank line and unknownKey are ignored. count and name each
// appear twice, and the later line wins: 10 and "two". The word "blink" maps to Mode 1.
TEST_F(TFileLoaderSections, LinesApplyInAnyOrderAndARepeatedKeyWinsLast) {
    const auto& probes = Load({
        "QDPROBE",
        "mode blink",
        "count 9",
        "",
        "name \"one\"",
        "unknownKey 5",
        "count 10",
        "position x=3 y=4",
        "name \"two\"",
    });
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0]->Mode, 1);
    EXPECT_EQ(probes[0]->Count, 10);
    EXPECT_EQ(probes[0]->Name, "two");
    EXPECT_EQ(probes[0]->X, 3);
    EXPECT_EQ(probes[0]->Y, 4);
}

TEST_F(TFileLoaderSections, LineEndsCrLfAndLoneCrReadLikeLf) {
    // A lone '\r' ends the name line, so "ignored rest" becomes a line of its own and is dropped
    // as an unknown key. The mode line after it is still applied.
    TFileLoad::LoadText("QDPROBE\r\ncount 5\r\nname \"x\"\rignored rest\nmode blink");
    ASSERT_EQ(probes_.size(), 1u);
    EXPECT_EQ(probes_[0]->Count, 5);
    EXPECT_EQ(probes_[0]->Name, "x");
    EXPECT_EQ(probes_[0]->Mode, 1);
}

TEST_F(TFileLoaderSections, SectionWithoutTargetIsReadOverAndTheNextOneLoads) {
    // A set whose factory returns nullptr creates no object. Its "count 5" line is read over and
    // does not reach the QDPROBE section that follows, which gets count 6.
    TFileLoad::DeclareSet<TProbe>("QDNOTHING", [] {
        return nullptr;
    }).Integer("count", &TProbe::GetCount, &TProbe::SetCount);
    const auto& probes = Load({"QDNOTHING", "count 5", "QDPROBE", "count 6"});
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0]->Count, 6);
}

TEST_F(TFileLoaderSections, TheFirstSetInRegistryOrderWhoseNameBeginsTheHeaderWins) {
    // QDPROBE is declared before QDPROBEX: a QDPROBEX header opens QDPROBE.
    TFileLoad::DeclareSet<TProbe>("QDPROBEX", [] { return nullptr; });
    Load({"QDPROBEX", "count 8"});
    ASSERT_EQ(probes_.size(), 1u);
    EXPECT_EQ(probes_[0]->Count, 8);
}

TEST_F(TFileLoaderSections, ProjectLoadingIsSetOnlyWhileReading) {
    // Loading equal to 1 shows the probe saw the flag while its section was read. Once loading is
    // over the flag is false again.
    Load({"QDPROBE", "name \"n\""});
    ASSERT_EQ(probes_.size(), 1u);
    EXPECT_EQ(probes_[0]->Loading, 1);
    EXPECT_FALSE(TFileLoad::ProjectLoading);
}

TEST_F(TFileLoaderSections, NamesAndKeysAreCutTo16Characters) {
    // Set names and keys keep at most 16 characters. The header keeps "QDMULTITIMECHART", dropping
    // the final X, and the key keeps the first 16 letters, ending in "Name".
    auto& set = TFileLoad::DeclareSet<TProbe>("QDMULTITIMECHARTX");
    auto& entry = set.Integer("aVeryLongKeyNameIndeed", &TProbe::GetCount, &TProbe::SetCount);
    EXPECT_EQ(set.Name, "QDMULTITIMECHART");
    EXPECT_EQ(entry.Key, "aVeryLongKeyName");
}

// ---- numbered families ----------------------------------------------------------

TEST_F(TFileLoaderSections, CountGetterDecidesWhichNumberedEntriesAreWritten) {
    // Probe two keeps its default caption count, which the file-format test shows is 2. Probe four
    // raises its count to 4. The same object four is listed twice and must be written twice.
    TProbe two, four;
    two.Caption = {"a", "b", "c", "d"};
    four.Captions = 4;
    four.Caption = {"w", "x", "y", "z"};
    project_.Sheets.resize(1);
    project_.Sheets[0].Elements = {{probeSet_, &four}, {probeSet_, &two}, {probeSet_, &four}};

    // Captions 2 and 3 are never written for the second probe. After loading, those slots hold the
    // fresh probe's empty strings, not "c" and "d".
    TFileLoad::LoadText(TFileLoad::SaveText(project_));

    ASSERT_EQ(probes_.size(), 3u);
    EXPECT_EQ(probes_[0]->Caption, four.Caption);
    EXPECT_EQ(probes_[0]->Captions, 4);
    // Only caption0 and caption1 were written for the second probe.
    EXPECT_EQ(probes_[1]->Caption, (std::array<std::string, 4>{"a", "b", "", ""}));
    EXPECT_EQ(probes_[2]->Caption, four.Caption);
}

TEST_F(TFileLoaderSections, UnusedEntriesAreNotWrittenButStillRead) {
    // When Used returns false, the mode line is left out on saving. A mode line found in a file is
    // still applied on loading.
    modeEntry_->Used = [](TFLTarget&) { return false; };
    TProbe probe;
    probe.Mode = 2;
    const std::string text = SaveProbe(probe);
    EXPECT_EQ(text.find("\nmode"), std::string::npos) << text;
    const auto& probes = Load({"QDPROBE", "mode blink"});
    EXPECT_EQ(probes[0]->Mode, 1);
}

// A setting added later: a section without its key stands for the old behaviour, which
// a new object need not have, and that value is not written, so an old file stays as it was.
TEST_F(TFileLoaderSections, AnAbsentEntryStandsForItsOldValueWhichIsNotWritten) {
    // With Absent set, a section lacking the mode key loads as "blink" (1), while a present key
    // such as steadyOn (2) overrides it. On saving, a value equal to Absent is left out, and any
    // other value, such as off, is written.
    modeEntry_->Absent = "blink";
    const auto& probes = Load({"QDPROBE", "count 5", "QDPROBE", "mode steadyOn"});
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0]->Mode, 1);
    EXPECT_EQ(probes[0]->Count, 5);
    EXPECT_EQ(probes[1]->Mode, 2);
    TProbe probe;
    probe.Mode = 1;
    EXPECT_EQ(SaveProbe(probe).find("\nmode"), std::string::npos);
    probe.Mode = 0;
    EXPECT_NE(SaveProbe(probe).find("\nmode off\n"), std::string::npos);
}

// ---- copying --------------------------------------------------------------------

TEST_F(TFileLoaderSections, ValueCopyCarriesEveryValueEvenThoseTextCannot) {
    // ValueCopy goes through the set's accessors, not through text. So the full double, the
    // trailing blank, the out-of-list Mode 9 and the unwritten mode entry all arrive unchanged.
    // CopySource and CopyDest still point at the pair afterwards.
    modeEntry_->Used = [](TFLTarget&) { return false; };
    TProbe source;
    source.Count = -12;
    source.Ratio = 0.1 + 0.2; // more digits than the file keeps
    source.Shown = true;
    source.Back = 0x12345678;
    source.X = -3;
    source.Y = 4;
    source.Name = "text \"quoted\" with trailing blank ";
    source.Font = {"Mono", 11, 0xFF, {false, true, false, false}};
    source.Mode = 9; // outside the word list, and the entry is not written
    source.Captions = 3;
    source.Caption = {"p", "q", "r", "unused"};
    TProbe dest;

    TFileLoad::ValueCopy(*probeSet_, dest, source);

    EXPECT_EQ(dest, source);
    EXPECT_EQ(TFileLoad::CopySource, &source);
    EXPECT_EQ(TFileLoad::CopyDest, &dest);
}

TEST_F(TFileLoaderSections, AccessorsOfAnotherClassLeaveAForeignTargetAlone) {
    TTagged foreign("keep");
    // The current target is a TTagged, but the line is read through the probe set. The TProbe name
    // accessor does not apply to that object, so its tag stays "keep". The pointer is reset so
    // later tests do not inherit it.
    TFileLoad::CurrentTarget = &foreign;
    int expected = 0;
    TFileLoad::LoadLine(*probeSet_, "name \"changed\"", expected);
    EXPECT_EQ(foreign.Tag, "keep");
    TFileLoad::CurrentTarget = nullptr;
}
