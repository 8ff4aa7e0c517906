// Writes the program's message catalogues from its text registry:
//
//   quandor-catalogue RESOURCE_FOLDER
//
// Quandor.de.po is written anew: every text of the program with its key as reference,
// German to German. The translated catalogues keep the translation of every text whose
// German is unchanged; a new text gets an empty translation and a changed one keeps its
// old translation marked fuzzy, so the catalogue test names what is left to translate.
#include "app/uPoCatalog.h"
#include "ui/uText.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCE_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + '/';
    std::vector<TPoEntry> german = RegistryEntries();
    for (TPoEntry& e : german)
        e.Str = e.Id;
    bool ok = WriteFile(folder + "Quandor.de.po",
                        WritePo("Quandor: the program's own texts, German to German.\n"
                                "Written by quandor-catalogue; do not edit.",
                                "de", german));

    const struct {
        const char* code;
        const char* name;
    } languages[] = {{"en", "English"}, {"zh", "Chinese"}};
    for (const auto& lang : languages) {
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
        ok = WriteFile(path, WritePo(std::string("Quandor: ") + lang.name +
                                         " texts. Keep references and msgids as the tool "
                                         "writes them;\nfill in msgstr and remove \"fuzzy\" "
                                         "once a translation is checked.",
                                     lang.code, entries)) &&
             ok;
        std::printf("%s: %zu texts, %d to translate\n", path.c_str(), entries.size(), missing);
    }
    return ok ? 0 : 1;
}
