// SPDX-License-Identifier: GPL-3.0-or-later
// Message catalogues in gettext's PO form: read from the program's resources at a
// language switch, written by the catalogue tool. Plain text in, plain text out.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TPoEntry {
    std::vector<std::string> References; // "#:" lines: the keys that show this text
    std::string Context;                 // msgctxt, empty when there is none
    std::string Id;                      // msgid: the German text
    std::string Str;                     // msgstr: the translation, empty when missing
    bool Fuzzy = false;                  // "#, fuzzy": a guess that is not used
};

// Reads a PO text. The header entry (empty msgid) is skipped; an entry that is cut off
// or malformed ends the reading with what was read before it.
std::vector<TPoEntry> ReadPo(std::string_view text);

// Writes entries after a header comment and the header entry naming the language.
std::string WritePo(std::string_view comment, std::string_view language,
                    const std::vector<TPoEntry>& entries);

// Lookup of translations as a language switch uses it: by key first, then by German text.
class TPoCatalog {
public:
    explicit TPoCatalog(const std::vector<TPoEntry>& entries);
    // The translation for a text with this key and German default, or nullptr.
    const std::string* Find(std::string_view key, std::string_view german) const;
    bool Empty() const { return byKey_.empty() && byId_.empty(); }

private:
    std::unordered_map<std::string, std::string> byKey_;
    std::unordered_map<std::string, std::string> byId_;
};
