// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/uFileLoader.h"

#include "project/uFileNames.h"

#include "project/uFileLoaderIO.h"
#include "project/uFileLoaderText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- module state -------------------------------------------------------------

std::vector<std::unique_ptr<TFLSet>> TFileLoad::SetRegistry;
// Points at the object whose values the entries read or write. Saving and loading set it per
// section and reset it to null when done.
TFLTarget* TFileLoad::CurrentTarget = nullptr;
TFLTarget* TFileLoad::CopySource = nullptr;
TFLTarget* TFileLoad::CopyDest = nullptr;
bool TFileLoad::ProjectLoading = false;
std::string TFileLoad::ProjectFileName;
std::string TFileLoad::ProjectPath;
TFLProject* TFileLoad::Project = nullptr;
// All file access during save goes through this; it can be replaced.
TFLFileSystem* TFileLoad::FileSystem = &TFLFileSystem::Posix();
// input_ and output_ are non-null only inside ReadProject and WriteProject, which set them through
// TScopedValue.
TFLLineReader* TFileLoad::input_ = nullptr;
TFLLineWriter* TFileLoad::output_ = nullptr;

namespace {

// A shorter text is returned whole; a longer one is cut to length characters.
std::string_view CutTo(std::string_view text, std::size_t length) {
    return text.substr(0, std::min(text.size(), length));
}

// Makes `slot` point at `value` for the scope, restoring the previous value after.
template <typename T> class TScopedValue {
public:
    // The old value is restored in the destructor, even on an early return. Nested scopes unwind
    // in reverse order, so they restore correctly.
    TScopedValue(T& slot, T value) : slot_(slot), old_(slot) { slot_ = value; }
    ~TScopedValue() { slot_ = old_; }
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;

private:
    T& slot_;
    T old_;
};

} // namespace

// ---- sets ---------------------------------------------------------------------

TFLSet::TFLSet(std::string_view name) : Name(CutTo(name, kMaxNameLength)) {}

// Linear search that returns the first entry whose key matches exactly.
TFLEintrag* TFLSet::Find(std::string_view key) const {
    for (const auto& entry : Entries)
        if (entry->Key == key) return entry.get();
    return nullptr;
}

TFLSet* TFileLoad::FindSet(std::string_view headerLine) {
    for (const auto& set : SetRegistry)
        if (!set->Name.empty() && headerLine.starts_with(set->Name)) return set.get();
    return nullptr;
}

// ---- entries ------------------------------------------------------------------

TFLEintrag::TFLEintrag(std::string_view key) : Key(CutTo(key, kMaxKeyLength)) {}

bool TFLEintrag::WrittenFor(TFLTarget& target) {
    // An entry whose Used check fails for this target is left out.
    if (Used && !Used(target)) return false;
    if (!Absent) return true;
    std::string text;
    ValueToText(target, text);
    // A value equal to its Absent text is left out. LoadSet restores that text when the line is
    // missing, so the round trip keeps the value.
    return text != *Absent;
}

bool TFLEintrag::Matches(std::string_view line) const {
    // The key must be followed by a space. For key "Size", "Size 12" matches, but "SizeX 3" and a
    // bare "Size" do not. The size test comes first so the index is valid.
    return line.size() > Key.size() && line[Key.size()] == ' ' && line.starts_with(Key);
}

void TFLEintrag::Load(TFLTarget& target, std::string_view line) {
    // Skips the key and its space; min keeps the substr start in range.
    LoadValue(target, line.substr(std::min(line.size(), Key.size() + 1)));
}

void TFLEInteger::ValueToText(TFLTarget& target, std::string& text) {
    fltext::WriteInteger(text, Fetch(target));
}
void TFLEInteger::LoadValue(TFLTarget& target, std::string_view valueText) {
    std::int32_t value = 0;
    // Each reader leaves the target unchanged when the text does not parse. A bad line keeps the
    // value already there.
    if (fltext::ReadInteger(valueText, value)) Put(target, value);
}

void TFLEReal::ValueToText(TFLTarget& target, std::string& text) {
    fltext::WriteReal(text, Fetch(target));
}
void TFLEReal::LoadValue(TFLTarget& target, std::string_view valueText) {
    double value = 0;
    if (fltext::ReadReal(valueText, value)) Put(target, value);
}

void TFLEBool::ValueToText(TFLTarget& target, std::string& text) {
    fltext::WriteBool(text, Fetch(target));
}
void TFLEBool::LoadValue(TFLTarget& target, std::string_view valueText) {
    bool value = false;
    if (fltext::ReadBool(valueText, value)) Put(target, value);
}

void TFLEColor::ValueToText(TFLTarget& target, std::string& text) {
    fltext::WriteColor(text, Fetch(target));
}
void TFLEColor::LoadValue(TFLTarget& target, std::string_view valueText) {
    TColor value = 0;
    if (fltext::ReadColor(valueText, value)) Put(target, value);
}

void TFLEString::ValueToText(TFLTarget& target, std::string& text) {
    fltext::WriteString(text, Fetch(target));
}
void TFLEString::LoadValue(TFLTarget& target, std::string_view valueText) {
    std::string value;
    if (fltext::ReadString(valueText, value)) Put(target, value);
}

void TFLEFileName::ValueToText(TFLTarget& target, std::string& text) {
    // The file name is written relative, through MakeRelative.
    fltext::WriteString(text, MakeRelative(Fetch(target)));
}

void TFLEFont::ValueToText(TFLTarget& target, std::string& text) {
    fltext::WriteFont(text, Fetch(target));
}
void TFLEFont::LoadValue(TFLTarget& target, std::string_view valueText) {
    // ReadFont returns a value for any text, so unlike the other kinds the font is always stored.
    Put(target, fltext::ReadFont(valueText));
}

TFLEEnum::TFLEEnum(std::string_view key, std::vector<std::string> names,
                   TFLGetter<std::int32_t> get, TFLSetter<std::int32_t> set)
    : TFLEValue(key, std::move(get), std::move(set)), Names(std::move(names)) {}
void TFLEEnum::ValueToText(TFLTarget& target, std::string& text) {
    fltext::WriteEnum(text, Names, Fetch(target));
}
void TFLEEnum::LoadValue(TFLTarget& target, std::string_view valueText) {
    std::int32_t index = 0;
    if (fltext::ReadEnum(valueText, Names, index)) Put(target, index);
}

TFLEIntXY::TFLEIntXY(std::string_view key, TFLGetter<std::int32_t> getX,
                     TFLSetter<std::int32_t> setX, TFLGetter<std::int32_t> getY,
                     TFLSetter<std::int32_t> setY)
    : TFLEintrag(key), GetX(std::move(getX)), SetX(std::move(setX)), GetY(std::move(getY)),
      SetY(std::move(setY)) {}

void TFLEIntXY::ValueToText(TFLTarget& target, std::string& text) {
    // A missing getter writes 0 for that coordinate.
    std::int32_t x = 0, y = 0;
    if (GetX) GetX(target, x);
    if (GetY) GetY(target, y);
    fltext::WriteIntXY(text, x, y);
}

void TFLEIntXY::LoadValue(TFLTarget& target, std::string_view valueText) {
    std::int32_t x = 0, y = 0;
    if (!fltext::ReadIntXY(valueText, x, y)) return;
    if (SetX) SetX(target, x);
    if (SetY) SetY(target, y);
}

void TFLEIntXY::ValueCopy(TFLTarget& dest, TFLTarget& source) {
    // Each coordinate is copied on its own, so an entry with only X accessors copies X alone.
    std::int32_t x = 0, y = 0;
    if (GetX) GetX(source, x);
    if (SetX) SetX(dest, x);
    if (GetY) GetY(source, y);
    if (SetY) SetY(dest, y);
}

// ---- line input and output ------------------------------------------------------

bool TFileLoad::ReadLine(std::string& line) {
    // Without an active reader this reads nothing, which ends every read loop.
    return input_ && input_->ReadLine(line);
}

void TFileLoad::PushBackLine(std::string_view line) {
    if (input_) input_->PushBackLine(line);
}

void TFileLoad::WriteLine(std::string_view text) {
    if (output_) output_->WriteLine(text);
}

// ---- saving -------------------------------------------------------------------

void TFileLoad::SaveSet(const TFLSet& set) {
    // Without a target not even the header line is written.
    if (!CurrentTarget) return;
    WriteLine(set.Name);
    std::string line;
    for (const auto& entry : set.Entries) {
        // Read the flag only now: a count getter written earlier may have changed it.
        if (!entry->WrittenFor(*CurrentTarget)) continue;
        line.assign(entry->Key);
        line.push_back(' ');
        entry->ValueToText(*CurrentTarget, line);
        // The writer is marked as holding a secret only when a Secret entry has a value text other
        // than a pair of quote marks. SaveFile passes that mark to Commit.
        if (entry->Secret && output_ && line.size() > entry->Key.size() + 1 &&
            std::string_view(line).substr(entry->Key.size() + 1) != "\"\"")
            output_->HoldsSecret = true;
        WriteLine(line);
    }
}

bool TFileLoad::WriteProject(TFLProject& project, TFLLineWriter& writer) {
    TScopedValue<TFLLineWriter*> scope(output_, &writer);
    bool allDeclared = true;
    auto write = [&](const TFLSection& section) {
        // Output parts and sections without a target are left out. A section with a target but no
        // set is left out too and makes the result false, but the remaining sections are still
        // written.
        if (section.IsOutputPart || !section.Target) return;
        if (!section.Set) {
            allDeclared = false;
            return;
        }
        CurrentTarget = section.Target;
        SaveSet(*section.Set);
    };
    // The file order is general settings, then the interfaces, then each sheet followed by its own
    // elements.
    write(project.GeneralSettings());
    for (int i = 0; i < project.InterfaceCount(); ++i)
        write(project.Interface(i));
    for (int s = 0; s < project.SheetCount(); ++s) {
        write(project.Sheet(s));
        for (int i = 0; i < project.ElementCount(s); ++i)
            write(project.Element(s, i));
    }
    CurrentTarget = nullptr;
    return allDeclared;
}

bool TFileLoad::SaveFile() {
    if (!Project || ProjectFileName.empty()) return false;
    bool ok = false;
    bool allDeclared = true;
    {
        // The file is closed at the end of this block, before any error is reported.
        TFLAtomicFile file(*FileSystem);
        if (file.Open(ProjectFileName)) {
            TFLLineWriter writer([&file](std::string_view data) { return file.Write(data); });
            allDeclared = WriteProject(*Project, writer);
            // Success needs both the flush of buffered lines and the commit. A missing set is
            // reported below but does not change the result.
            ok = writer.Flush() && file.Commit(writer.HoldsSecret);
        }
    }
    if (!allDeclared) Project->ReportError(kFLMissingSetMessage);
    return ok;
}

std::string TFileLoad::SaveText(TFLProject& project) {
    // The same output as SaveFile, collected in memory.
    TFLLineWriter writer;
    if (!WriteProject(project, writer)) project.ReportError(kFLMissingSetMessage);
    return writer.TakeText();
}

// ---- loading ------------------------------------------------------------------

int TFileLoad::LoadLine(const TFLSet& set, std::string_view line, int& expected) {
    const auto& entries = set.Entries;
    const int count = int(entries.size());
    int found = -1;
    // Files are written in set order, so a line usually matches the entry after the previous one
    // and needs a single test. Otherwise all entries are scanned. With entries A, B, C: after A, a
    // B line hits at once; a C line then a B line each take a scan.
    if (expected >= 0 && expected < count && entries[std::size_t(expected)]->Matches(line)) {
        found = expected;
    } else {
        for (int i = 0; i < count && found < 0; ++i)
            if (entries[std::size_t(i)]->Matches(line)) found = i;
    }
    // A line matching no key is ignored and leaves expected where it was.
    if (found < 0) return -1;
    expected = found + 1;
    // With no target the line is still consumed and expected still moves on, but nothing is
    // loaded.
    if (CurrentTarget) entries[std::size_t(found)]->Load(*CurrentTarget, line);
    return found;
}

void TFileLoad::LoadSet(const TFLSet& set) {
    CurrentTarget = set.GetTarget ? set.GetTarget() : nullptr;
    // The lines of a refused section are still read below, so they are not taken for other
    // sections.
    if (set.GetTarget && !CurrentTarget) ++LastRead.Refused;
    int expected = 0;
    std::vector<bool> read(set.Entries.size());
    std::string line;
    while (ReadLine(line)) {
        if (line.empty()) continue;
        // A line starting with 'Q' is the next section's header. It is pushed back for ReadProject
        // to handle.
        if (line.front() == 'Q') {
            PushBackLine(line);
            break;
        }
        if (const int found = LoadLine(set, line, expected); found >= 0)
            read[std::size_t(found)] = true;
    }
    if (!CurrentTarget) return;
    // Entries missing from the file get their Absent text. This mirrors WrittenFor, which leaves
    // such values out when saving.
    for (std::size_t i = 0; i < read.size(); ++i)
        if (!read[i] && set.Entries[i]->Absent)
            set.Entries[i]->LoadValue(*CurrentTarget, *set.Entries[i]->Absent);
}

void TFileLoad::ReadProject(TFLLineReader& reader) {
    TScopedValue<TFLLineReader*> input(input_, &reader);
    TScopedValue<bool> loading(ProjectLoading, true);
    // Counters start from zero on every read, whether from a file or from text.
    LastRead = TReadResult{};
    std::string line;
    bool first = true;
    // Abandon is checked only between sections here. LoadSet reads its whole section first.
    while (!Abandon.load(std::memory_order_relaxed) && ReadLine(line)) {
        // Editors on other systems begin a file with a byte-order mark.
        if (first && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        first = false;
        // Blank stays set only when every line read is empty.
        if (!line.empty()) LastRead.Blank = false;
        // Lines before the first header and the lines of unknown sections are skipped.
        if (line.empty() || line.front() != 'Q') continue;
        if (const TFLSet* set = FindSet(line)) {
            ++LastRead.Sections;
            LoadSet(*set);
        } else {
            ++LastRead.Skipped;
        }
    }
    CurrentTarget = nullptr;
}

bool TFileLoad::LoadFile() {
    // BeforeLoad runs and the counters are cleared even when no file is named or the open fails.
    if (Project) Project->BeforeLoad();
    LastRead = TReadResult{};
    if (ProjectFileName.empty()) return false;
    // Not blocking: opening a pipe would wait for a writer for ever.
    const int fd = ::open(ProjectFileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // Only regular files are read. Directories, pipes and devices are refused before any reading
    // starts.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    TFLLineReader reader(fd);
    ReadProject(reader);
    ::close(fd);
    // False when reading failed or the load was abandoned, even if some sections were loaded.
    return !reader.Failed() && !Abandon.load();
}

TFileLoad::TReadResult TFileLoad::LastRead;
std::atomic<bool> TFileLoad::Abandon{false};

void TFileLoad::LoadText(std::string_view text) {
    // The same parse as LoadFile, from memory, without BeforeLoad and without a result.
    TFLLineReader reader(text);
    ReadProject(reader);
}

// ---- copying ------------------------------------------------------------------

void TFileLoad::ValueCopy(const TFLSet& set, TFLTarget& dest, TFLTarget& source) {
    // These stay set after the call, for entries whose copy needs both targets.
    CopySource = &source;
    CopyDest = &dest;
    for (const auto& entry : set.Entries)
        entry->ValueCopy(dest, source);
}
