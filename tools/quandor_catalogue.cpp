// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's message catalogues from its text registry:
//
//   quandor-catalogue RESOURCE_FOLDER
//   quandor-catalogue --check RESOURCE_FOLDER
//
// Quandor.de.po is written anew: every text of the program with its key as reference,
// German to German. The translated catalogues keep the translation of every text whose
// German is unchanged; a new text gets an empty translation and a changed one keeps its
// old translation marked fuzzy, so the catalogue test names what is left to translate.
//
// --check writes nothing: it fails when the German catalogue is not what the registry
// gives, or when a translated catalogue lacks a translation, carries a guess, or loses a
// placeholder or a field separator of its German text.
#include "app/uPoCatalog.h"
#include "ui/uText.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::vector<TPoEntry> RegistryEntries() {
    std::vector<TPoEntry> entries;
    std::map<std::string, int> uses;
    for (const TText* t : TTexts::All())
        ++uses[t->German().toStdString()];
    for (const TText* t : TTexts::All()) {
        TPoEntry e;
        e.References = {t->Key()};
        e.Id = t->German().toStdString();
        // A German text that several keys show carries its key as context, so each
        // may be translated on its own.
        if (uses[e.Id] > 1) e.Context = t->Key();
        entries.push_back(std::move(e));
    }
    std::sort(entries.begin(), entries.end(), [](const TPoEntry& a, const TPoEntry& b) {
        return a.References.front() < b.References.front();
    });
    return entries;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return bool(out);
}

// The catalogues are ours like the code, and say so in their first line.
constexpr const char* kLicence = "SPDX-License-Identifier: GPL-3.0-or-later\n";

const struct {
    const char* code;
    const char* name;
} kLanguages[] = {{"en", "English"}, {"zh", "Chinese"}};

std::string GermanCatalogue() {
    std::vector<TPoEntry> german = RegistryEntries();
    for (TPoEntry& e : german)
        e.Str = e.Id;
    return WritePo(std::string(kLicence) + "Quandor: the program's own texts, German to German.\n"
                                           "Written by quandor-catalogue; do not edit.",
                   "de", german);
}

// What a translation must keep of its German text: placeholders and field separators.
std::multiset<std::string> Fixed(const std::string& s) {
    static const std::regex fixed(R"(%[0-9]|\|)");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), fixed); it != std::sregex_iterator();
         ++it)
        found.insert(it->str());
    return found;
}

int Check(const std::string& folder) {
    int faults = 0;
    const auto fault = [&faults](const std::string& what) {
        std::fprintf(stderr, "%s\n", what.c_str());
        ++faults;
    };
    if (ReadFile(folder + "Quandor.de.po") != GermanCatalogue())
        fault("Quandor.de.po is not what the program's texts give: run make catalogues");
    const std::vector<TPoEntry> german = RegistryEntries();
    for (const auto& lang : kLanguages) {
        const std::string name = std::string("Quandor.") + lang.code + ".po";
        std::map<std::string, TPoEntry> entries;
        for (TPoEntry& e : ReadPo(ReadFile(folder + name)))
            for (const std::string& r : e.References)
                entries.emplace(r, e);
        for (const TPoEntry& g : german) {
            const std::string& key = g.References.front();
            const auto it = entries.find(key);
            if (it == entries.end()) {
                fault(name + ": no entry for " + key);
                continue;
            }
            const TPoEntry& e = it->second;
            if (e.Id != g.Id)
                fault(name + ": " + key + " translates an older German text");
            else if (e.Str.empty())
                fault(name + ": " + key + " is not translated");
            else if (e.Fuzzy)
                fault(name + ": " + key + " is marked fuzzy");
            else if (Fixed(e.Str) != Fixed(e.Id))
                fault(name + ": " + key + " lost a placeholder or a \"|\"");
            entries.erase(it);
        }
        for (const auto& [key, e] : entries)
            fault(name + ": " + key + " is no text of the program");
    }
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: %s [--check] RESOURCE_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[argc - 1]) + '/';
    if (check) return Check(folder);
    bool ok = WriteFile(folder + "Quandor.de.po", GermanCatalogue());

    for (const auto& lang : kLanguages) {
        const std::string path = folder + "Quandor." + lang.code + ".po";
        std::map<std::string, TPoEntry> old;
        for (TPoEntry& e : ReadPo(ReadFile(path)))
            if (!e.References.empty()) old.emplace(e.References.front(), std::move(e));
        std::vector<TPoEntry> entries = RegistryEntries();
        int missing = 0;
        for (TPoEntry& e : entries) {
            const auto it = old.find(e.References.front());
            if (it != old.end()) {
                e.Str = it->second.Str;
                e.Fuzzy = it->second.Fuzzy || it->second.Id != e.Id;
            }
            if (e.Str.empty() || e.Fuzzy) ++missing;
        }
        ok = WriteFile(path, WritePo(std::string(kLicence) + "Quandor: " + lang.name +
                                         " texts. Keep references and msgids as the tool "
                                         "writes them;\nfill in msgstr and remove \"fuzzy\" "
                                         "once a translation is checked.",
                                     lang.code, entries)) &&
             ok;
        std::printf("%s: %zu texts, %d to translate\n", path.c_str(), entries.size(), missing);
    }
    return ok ? 0 : 1;
}
