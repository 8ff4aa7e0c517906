// SPDX-License-Identifier: GPL-3.0-or-later
// Entry sets and the project file. Every persisted kind of object declares once, at
// start-up, a named and ordered set of typed entries bound to its accessors. The same
// sets write the project file, read it back (creating each object when its section is
// met) and copy all persisted values from one object to another.
//
// Declaring a set (L standing for the owning class):
//
//   auto& set = TFileLoad::DeclareSet<L>("QDLAMP", [] { return NewLampOnCurrentSheet(); });
//   set.String("denom", &L::GetDenom, &L::SetDenom);
//   set.IntXY("position", &L::GetLeft, &L::SetLeft, &L::GetTop, &L::SetTop);
//   set.Enum("mode", {"off", "blink"}, &L::GetMode, &L::SetMode);
//
// A kind's settings are usually described by its schema (uSchema.h), which declares its
// entries here; a numbered family's accessors then take the number as an argument.
//
// The file: sections one after the other, each a header line holding the set's name,
// then one "key value" line per entry written for the object. All of it runs on the GUI thread.
#pragma once

#include "project/uCoreValues.h"
#include "project/uFileLoaderAccessors.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TFLSet;
template <class C> class TFLSetOf;
class TFLFileSystem;
class TFLLineReader;
class TFLLineWriter;

// Shown when an object to be saved has no declared set (a set-up error of the program).
inline constexpr const char* kFLMissingSetMessage = "QDFileLoadSet not assigned in Unit uInit!";

// One persisted object as SaveFile meets it.
struct TFLSection {
    TFLSet* Set = nullptr; // nullptr: the object's kind declared no set
    TFLTarget* Target = nullptr;
    bool IsOutputPart = false; // an inner part written by its owner's section
};

// The project as the file holds it, in file order. The application implements it over
// its settings, interface list and worksheets.
class TFLProject {
public:
    virtual ~TFLProject() = default;
    virtual TFLSection GeneralSettings() = 0;
    virtual int InterfaceCount() = 0;
    virtual TFLSection Interface(int index) = 0;
    virtual int SheetCount() = 0;
    virtual TFLSection Sheet(int index) = 0;
    virtual int ElementCount(int sheet) = 0;
    virtual TFLSection Element(int sheet, int index) = 0;
    // Called before a file is read (the property editor must not hold an object).
    virtual void BeforeLoad() {}
    // A set-up error found while saving, e.g. kFLMissingSetMessage.
    virtual void ReportError(std::string_view message) { (void)message; }
};

// Class-level operations and module state of the project file.
class TFileLoad {
public:
    // Every declared set, in the order of declaration.
    static std::vector<std::unique_ptr<TFLSet>> SetRegistry;
    // The object whose properties the entries read or write while saving or loading.
    static TFLTarget* CurrentTarget;
    static TFLTarget* CopySource;
    static TFLTarget* CopyDest;
    // True only while a project is read.
    static bool ProjectLoading;
    static std::string ProjectFileName; // full path; empty for a new project
    static std::string ProjectPath;     // folder of ProjectFileName, ending with "/"
    // What SaveFile writes and LoadFile reports to; set at start-up.
    static TFLProject* Project;
    // The system calls of a save.
    static TFLFileSystem* FileSystem;

    // Creates a set of class C, appended to SetRegistry. getTarget yields the object
    // that receives a section being read (newly created, or the one to fill).
    template <class C>
    static TFLSetOf<C>& DeclareSet(std::string_view name, std::function<C*()> getTarget = {});
    // The first set in registry order whose name begins the header line.
    static TFLSet* FindSet(std::string_view headerLine);

    // Saves Project to ProjectFileName, replacing the file only when all was written.
    static bool SaveFile();
    // Reads ProjectFileName into the project. False if it cannot be opened or read, or
    // when it is no regular file (a pipe or a device would never end).
    static bool LoadFile();

    // What the last LoadFile or LoadText found.
    struct TReadResult {
        int Sections = 0;  // sections of a declared set
        int Skipped = 0;   // sections of a kind no set declares
        int Refused = 0;   // sections whose object could not be made (a full sheet)
        bool Blank = true; // nothing but empty lines
    };
    static TReadResult LastRead;
    // Any thread: the program is ending, a file being read is left at once.
    static std::atomic<bool> Abandon;
    // The same on text in memory.
    static std::string SaveText(TFLProject& project);
    static void LoadText(std::string_view text);

    // One section for CurrentTarget, to the file being written.
    static void SaveSet(const TFLSet& set);
    // One section of the file being read, after its header line.
    static void LoadSet(const TFLSet& set);
    // Applies one entry line to CurrentTarget. `expected` is the entry the line most
    // likely belongs to; lines in declaration order need one key comparison each.
    // Returns the index of the entry that took the line, or -1.
    static int LoadLine(const TFLSet& set, std::string_view line, int& expected);
    // Copies every value of the set, written or not, without passing through text.
    static void ValueCopy(const TFLSet& set, TFLTarget& dest, TFLTarget& source);

    static bool ReadLine(std::string& line);
    static void PushBackLine(std::string_view line);
    static void WriteLine(std::string_view text);

private:
    static bool WriteProject(TFLProject& project, TFLLineWriter& writer);
    static void ReadProject(TFLLineReader& reader);
    static TFLLineReader* input_;
    static TFLLineWriter* output_;
};

// One typed entry of a set.
class TFLEintrag : public TFileLoad {
public:
    static constexpr std::size_t kMaxKeyLength = 16;

    explicit TFLEintrag(std::string_view key);
    virtual ~TFLEintrag() = default;

    std::string Key;
    // A secret such as a password: a file holding one is written for its owner only.
    bool Secret = false;
    // Written only for the objects it holds for; none: for every object.
    std::function<bool(TFLTarget&)> Used;

    // The value text a section without this entry stands for, set when the section has
    // been read; an entry at that value is not written. For a setting added later, its
    // behaviour before, so that older files read and are written as they were.
    std::optional<std::string> Absent;

    // Whether saving target writes this entry.
    bool WrittenFor(TFLTarget& target);

    // True when the line begins with the key and one blank.
    bool Matches(std::string_view line) const;
    // Applies the value text of an entry line to target.
    void Load(TFLTarget& target, std::string_view line);

    // Appends the value text of target's property.
    virtual void ValueToText(TFLTarget& target, std::string& text) = 0;
    // Stores a valid value text in target's property; anything else changes nothing.
    virtual void LoadValue(TFLTarget& target, std::string_view valueText) = 0;
    virtual void ValueCopy(TFLTarget& dest, TFLTarget& source) = 0;
};

// An entry with one accessor pair of value type V.
template <typename V> class TFLEValue : public TFLEintrag {
public:
    TFLEValue(std::string_view key, TFLGetter<V> get, TFLSetter<V> set)
        : TFLEintrag(key), Get(std::move(get)), Set(std::move(set)) {}

    TFLGetter<V> Get;
    TFLSetter<V> Set;

    void ValueCopy(TFLTarget& dest, TFLTarget& source) override { Put(dest, Fetch(source)); }

protected:
    // The getter fills a fresh value (for a font: the default font).
    V Fetch(TFLTarget& target) {
        V value{};
        if (Get) Get(target, value);
        return value;
    }
    void Put(TFLTarget& target, const V& value) {
        if (Set) Set(target, value);
    }
};

class TFLEInteger : public TFLEValue<std::int32_t> {
public:
    using TFLEValue::TFLEValue;
    void ValueToText(TFLTarget& target, std::string& text) override;
    void LoadValue(TFLTarget& target, std::string_view valueText) override;
};

class TFLEReal : public TFLEValue<double> {
public:
    using TFLEValue::TFLEValue;
    void ValueToText(TFLTarget& target, std::string& text) override;
    void LoadValue(TFLTarget& target, std::string_view valueText) override;
};

class TFLEBool : public TFLEValue<bool> {
public:
    using TFLEValue::TFLEValue;
    void ValueToText(TFLTarget& target, std::string& text) override;
    void LoadValue(TFLTarget& target, std::string_view valueText) override;
};

class TFLEColor : public TFLEValue<TColor> {
public:
    using TFLEValue::TFLEValue;
    void ValueToText(TFLTarget& target, std::string& text) override;
    void LoadValue(TFLTarget& target, std::string_view valueText) override;
};

class TFLEString : public TFLEValue<std::string> {
public:
    using TFLEValue::TFLEValue;
    void ValueToText(TFLTarget& target, std::string& text) override;
    void LoadValue(TFLTarget& target, std::string_view valueText) override;
};

// A file name: written relative to the project's folder when it lies in it or below, so that
// the folder can move; the object keeps the name as it was given.
class TFLEFileName : public TFLEString {
public:
    using TFLEString::TFLEString;
    void ValueToText(TFLTarget& target, std::string& text) override;
};

class TFLEFont : public TFLEValue<TFontSpec> {
public:
    using TFLEValue::TFLEValue;
    void ValueToText(TFLTarget& target, std::string& text) override;
    // Always calls the setter: the parts found over the default font.
    void LoadValue(TFLTarget& target, std::string_view valueText) override;
};

// A 0-based index into Names, written as the word.
class TFLEEnum : public TFLEValue<std::int32_t> {
public:
    TFLEEnum(std::string_view key, std::vector<std::string> names, TFLGetter<std::int32_t> get,
             TFLSetter<std::int32_t> set);
    std::vector<std::string> Names;
    void ValueToText(TFLTarget& target, std::string& text) override;
    void LoadValue(TFLTarget& target, std::string_view valueText) override;
};

// A pair of integers with an accessor pair each, written "x=.. y=..".
class TFLEIntXY : public TFLEintrag {
public:
    TFLEIntXY(std::string_view key, TFLGetter<std::int32_t> getX, TFLSetter<std::int32_t> setX,
              TFLGetter<std::int32_t> getY, TFLSetter<std::int32_t> setY);
    TFLGetter<std::int32_t> GetX;
    TFLSetter<std::int32_t> SetX;
    TFLGetter<std::int32_t> GetY;
    TFLSetter<std::int32_t> SetY;
    void ValueToText(TFLTarget& target, std::string& text) override;
    void LoadValue(TFLTarget& target, std::string_view valueText) override;
    void ValueCopy(TFLTarget& dest, TFLTarget& source) override;
};

// A named, ordered list of entries; the section header is its Name.
class TFLSet {
public:
    static constexpr std::size_t kMaxNameLength = 16;

    explicit TFLSet(std::string_view name);
    virtual ~TFLSet() = default;
    TFLSet(const TFLSet&) = delete;
    TFLSet& operator=(const TFLSet&) = delete;

    std::string Name;
    std::vector<std::unique_ptr<TFLEintrag>> Entries;
    std::function<TFLTarget*()> GetTarget;

    template <class E> E& Add(std::unique_ptr<E> entry) {
        E& added = *entry;
        Entries.push_back(std::move(entry));
        return added;
    }
    TFLEintrag* Find(std::string_view key) const;
};

// A set of objects of class C: entries bind C's accessors directly.
template <class C> class TFLSetOf : public TFLSet {
public:
    using TFLSet::TFLSet;

    template <class G, class S> TFLEInteger& Integer(std::string_view key, G get, S set) {
        return Add(std::make_unique<TFLEInteger>(key, Getter<std::int32_t>(get),
                                                 Setter<std::int32_t>(set)));
    }
    template <class G, class S> TFLEReal& Real(std::string_view key, G get, S set) {
        return Add(std::make_unique<TFLEReal>(key, Getter<double>(get), Setter<double>(set)));
    }
    template <class G, class S> TFLEBool& Bool(std::string_view key, G get, S set) {
        return Add(std::make_unique<TFLEBool>(key, Getter<bool>(get), Setter<bool>(set)));
    }
    template <class G, class S> TFLEColor& Color(std::string_view key, G get, S set) {
        return Add(std::make_unique<TFLEColor>(key, Getter<TColor>(get), Setter<TColor>(set)));
    }
    template <class G, class S> TFLEString& String(std::string_view key, G get, S set) {
        return Add(
            std::make_unique<TFLEString>(key, Getter<std::string>(get), Setter<std::string>(set)));
    }
    template <class G, class S> TFLEFileName& FileName(std::string_view key, G get, S set) {
        return Add(std::make_unique<TFLEFileName>(key, Getter<std::string>(get),
                                                  Setter<std::string>(set)));
    }
    template <class G, class S> TFLEFont& Font(std::string_view key, G get, S set) {
        return Add(std::make_unique<TFLEFont>(key, Getter<TFontSpec>(get), Setter<TFontSpec>(set)));
    }
    template <class G, class S>
    TFLEEnum& Enum(std::string_view key, std::vector<std::string> names, G get, S set) {
        return Add(std::make_unique<TFLEEnum>(key, std::move(names), Getter<std::int32_t>(get),
                                              Setter<std::int32_t>(set)));
    }
    template <class GX, class SX, class GY, class SY>
    TFLEIntXY& IntXY(std::string_view key, GX getX, SX setX, GY getY, SY setY) {
        return Add(
            std::make_unique<TFLEIntXY>(key, Getter<std::int32_t>(getX), Setter<std::int32_t>(setX),
                                        Getter<std::int32_t>(getY), Setter<std::int32_t>(setY)));
    }

private:
    template <class V, class F> static TFLGetter<V> Getter(F f) { return MakeFLGetter<C, V>(f); }
    template <class V, class F> static TFLSetter<V> Setter(F f) { return MakeFLSetter<C, V>(f); }
};

template <class C>
TFLSetOf<C>& TFileLoad::DeclareSet(std::string_view name, std::function<C*()> getTarget) {
    static_assert(std::is_base_of_v<TFLTarget, C>, "the owning class must derive from TFLTarget");
    auto set = std::make_unique<TFLSetOf<C>>(name);
    if (getTarget) set->GetTarget = [get = std::move(getTarget)]() -> TFLTarget* { return get(); };
    TFLSetOf<C>& declared = *set;
    SetRegistry.push_back(std::move(set));
    return declared;
}
