// SPDX-License-Identifier: GPL-3.0-or-later
// Applying one version of the project text onto the live project, section by section.
#include "instruments/uQDElement.h"
#include "instruments/uQDKinds.h"
#include "project/uFileLoader.h"
#include "project/uSectionText.h"
#include "workspace/uSheet.h"
#include "workspace/uUndo.h"

#include <algorithm>

namespace {

enum class TPlace { General, Port, Sheet, Element };

// A live object that writes a section, in the order of the text.
struct TLive {
    TPlace Place;
    TFLSet* Set;
    TFLTarget* Target;
    TSheet* OnSheet = nullptr;
    TQDElement* Element = nullptr;
};

std::vector<TLive> LiveSections(TFLProject& project) {
    std::vector<TLive> live;
    auto add = [&live](TPlace place, const TFLSection& s) {
        if (!s.IsOutputPart && s.Target && s.Set) live.push_back({place, s.Set, s.Target});
    };
    add(TPlace::General, project.GeneralSettings());
    for (int i = 0; i < project.InterfaceCount(); ++i)
        add(TPlace::Port, project.Interface(i));
    for (int s = 0; s < project.SheetCount(); ++s) {
        add(TPlace::Sheet, project.Sheet(s));
        TSheet* sheet = TSheet::List()[std::size_t(s)];
        if (!live.empty() && live.back().Place == TPlace::Sheet) live.back().OnSheet = sheet;
        for (TQDElement* e : sheet->Elements())
            if (!e->IsOutputPart && e->EntrySet)
                live.push_back({TPlace::Element, e->EntrySet, e, sheet, e});
    }
    return live;
}

bool IsInstrumentHeader(std::string_view header) {
    return std::any_of(KindTable().begin(), KindTable().end(),
                       [header](const TKindRow& row) { return header == row.SetName; });
}

// Sets every value of a body on its object, as reading a file would.
void ApplyLines(const TFLSet& set, TFLTarget& target, std::string_view body) {
    const bool loading = TFileLoad::ProjectLoading;
    TFileLoad::ProjectLoading = true;
    TFileLoad::CurrentTarget = &target;
    int expected = 0;
    for (std::string_view line : SectionLines(body))
        TFileLoad::LoadLine(set, line, expected);
    TFileLoad::CurrentTarget = nullptr;
    TFileLoad::ProjectLoading = loading;
}

int IndexOn(TSheet* sheet, const TQDElement* e) {
    const auto& list = sheet->Elements();
    return int(std::find(list.begin(), list.end(), e) - list.begin());
}

// Deletes doomed from sheet and reads the instruments of text in their place, at index of
// the sheet's stacking order (which counts inner output parts).
void ReplaceElements(TSheet* sheet, int index, const std::vector<TQDElement*>& doomed,
                     std::string_view text) {
    for (TQDElement* e : doomed)
        delete e; // takes its handle and its inner output part along
    const auto& list = sheet->Elements();
    index = std::clamp(index, 0, int(list.size()));
    const std::vector<TQDElement*> tail(list.begin() + index, list.end());
    if (!text.empty()) {
        TSheet* current = TSheet::Current();
        TSheet::SetCurrent(sheet); // read instruments go onto the current sheet
        TFileLoad::LoadText(text);
        TSheet::SetCurrent(current);
    }
    if (tail.empty()) return;
    // The new instruments were put on top; those that stood above them go back on top.
    for (TQDElement* e : tail) {
        sheet->MoveElementToEnd(e);
        e->raise();
        if (e->EditComp) e->EditComp->raise();
    }
    if (QWidget* overlay = sheet->EditOverlay()) overlay->raise();
}

// The sections differ in number: only instruments added or removed on one sheet are
// applied here.
bool ApplyStructure(const std::vector<TLive>& live, const std::vector<TSectionText>& from,
                    const std::vector<TSectionText>& to) {
    std::size_t prefix = 0;
    while (prefix < from.size() && prefix < to.size() && from[prefix] == to[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < from.size() - prefix && suffix < to.size() - prefix &&
           from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix])
        ++suffix;
    if (prefix == 0) return false;
    std::vector<TQDElement*> doomed;
    TSheet* sheet = nullptr;
    for (std::size_t i = prefix; i < from.size() - suffix; ++i) {
        if (live[i].Place != TPlace::Element) return false;
        if (sheet && live[i].OnSheet != sheet) return false;
        sheet = live[i].OnSheet;
        doomed.push_back(live[i].Element);
    }
    std::string added;
    for (std::size_t i = prefix; i < to.size() - suffix; ++i) {
        if (!IsInstrumentHeader(to[i].Header)) return false;
        added.append(to[i].Whole);
    }
    int index = 0;
    if (!doomed.empty()) {
        index = IndexOn(sheet, doomed.front());
    } else {
        const TLive& before = live[prefix - 1];
        if (before.Place == TPlace::Sheet) {
            sheet = before.OnSheet;
        } else if (before.Place == TPlace::Element) {
            sheet = before.OnSheet;
            index = IndexOn(sheet, before.Element) + 1;
            // An instrument's inner output part stands right above it and goes with it.
            const auto& list = sheet->Elements();
            while (index < int(list.size()) && list[std::size_t(index)]->IsOutputPart)
                ++index;
        } else {
            return false;
        }
    }
    if (!sheet) return false;
    ReplaceElements(sheet, index, doomed, added);
    return true;
}

} // namespace

bool ApplyProjectText(TFLProject& project, const std::string& fromText, const std::string& toText) {
    const std::vector<TSectionText> from = SplitSections(fromText);
    const std::vector<TSectionText> to = SplitSections(toText);
    const std::vector<TLive> live = LiveSections(project);
    if (live.size() != from.size()) return false;
    bool sameHeaders = from.size() == to.size();
    for (std::size_t i = 0; sameHeaders && i < from.size(); ++i)
        sameHeaders = from[i].Header == to[i].Header;
    if (!sameHeaders) return ApplyStructure(live, from, to);
    // Checked first, so that nothing is applied of a change that cannot be applied here.
    for (std::size_t i = 0; i < from.size(); ++i)
        if (!(from[i] == to[i]) && live[i].Place == TPlace::Port) return false;
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i] == to[i]) continue;
        const TLive& l = live[i];
        if (SectionKeys(from[i].Body) == SectionKeys(to[i].Body)) {
            ApplyLines(*l.Set, *l.Target, to[i].Body);
            if (l.Element) l.Element->PropertyChanged();
        } else if (l.Place == TPlace::Element) {
            ReplaceElements(l.OnSheet, IndexOn(l.OnSheet, l.Element), {l.Element}, to[i].Whole);
        } else {
            return false;
        }
    }
    return true;
}
