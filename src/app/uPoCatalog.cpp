// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uPoCatalog.h"

#include <optional>

namespace {

// Strips spaces and tabs at both ends. A trailing carriage return also goes, so files with CRLF
// line ends read like LF files.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A quoted PO string without its quotes, escapes resolved; nothing when it is not one.
std::optional<std::string> Unquote(std::string_view s) {
    s = Trim(s);
    // Needs a quote at each end. An unescaped quote inside, a backslash at the very end or any
    // escape other than the five below makes the line malformed. Example: "a\"b" gives a"b.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    s = s.substr(1, s.size() - 2);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == s.size()) return std::nullopt;
        switch (s[i]) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Writes the five escapes that Unquote reads. Every other byte passes unchanged, so multi-byte
// UTF-8 text survives.
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out + '"';
}

// Long texts are written as several strings, broken after line feeds as gettext does.
std::string QuoteField(std::string_view keyword, std::string_view s) {
    std::string out(keyword);
    const auto nl = s.find('\n');
    // A text with no line feed, or with one only at its end, fits one string. Example: "a\nb" is
    // written as an empty string, then "a\n", then "b", each on its own line.
    if (nl == std::string_view::npos || nl + 1 == s.size()) return out + ' ' + Quote(s) + '\n';
    out += " \"\"\n";
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t end = s.find('\n', start);
        end = end == std::string_view::npos ? s.size() : end + 1;
        out += Quote(s.substr(start, end - start)) + '\n';
        start = end;
    }
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

// Reads lines in order, one entry at a time. An entry is kept only with a msgid, a msgstr and a
// non-empty Id, so the header entry with its empty msgid is never returned.
std::vector<TPoEntry> ReadPo(std::string_view text) {
    std::vector<TPoEntry> entries;
    TPoEntry current;
    std::string* field = nullptr; // the field that continuation strings extend
    bool hasId = false, hasStr = false;

    const auto finish = [&] {
        if (hasId && hasStr && !current.Id.empty()) entries.push_back(std::move(current));
        current = TPoEntry{};
        field = nullptr;
        hasId = hasStr = false;
    };

    // A malformed line ends the reading; the entry before it is whole.
    const auto stop = [&] {
        // An entry that already has its msgstr is kept. One that stopped at msgid is dropped.
        if (hasStr) finish();
        return entries;
    };

    std::size_t pos = 0;
    // The <= lets a last line without a line feed be read. After it, pos is size + 1 and the loop
    // ends.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;

        if (line.empty()) continue;
        if (line.front() == '#') {
            // A comment after a msgstr starts the next entry. Comments before a msgid gather into
            // the entry being built.
            if (hasStr) finish();
            if (StartsWith(line, "#:")) {
                std::string_view refs = line.substr(2);
                // References are split at spaces and tabs, each kept as one string.
                while (!(refs = Trim(refs)).empty()) {
                    const auto space = refs.find_first_of(" \t");
                    current.References.emplace_back(refs.substr(0, space));
                    refs =
                        space == std::string_view::npos ? std::string_view{} : refs.substr(space);
                }
            } else if (StartsWith(line, "#,") && line.find("fuzzy") != std::string_view::npos) {
                current.Fuzzy = true;
            }
            continue;
        }
        if (line.front() == '"') {
            const auto s = Unquote(line);
            // A quoted line before any keyword has no field to extend, which ends the reading.
            if (!s || !field) return stop();
            *field += *s;
            continue;
        }
        const auto space = line.find(' ');
        const std::string_view keyword = line.substr(0, space);
        const auto value =
            space == std::string_view::npos ? std::nullopt : Unquote(line.substr(space));
        if (!value) return stop();
        if (keyword == "msgctxt") {
            if (hasStr) finish();
            current.Context = *value;
            field = &current.Context;
        } else if (keyword == "msgid") {
            if (hasStr) finish();
            if (hasId) return stop();
            current.Id = *value;
            field = &current.Id;
            hasId = true;
        } else if (keyword == "msgstr") {
            if (!hasId || hasStr) return stop();
            current.Str = *value;
            field = &current.Str;
            hasStr = true;
        } else {
            // Any other keyword ends the reading, msgid_plural included, so entries after it are
            // lost.
            return stop();
        }
    }
    // Keeps the last entry when the text ends without a malformed line.
    finish();
    return entries;
}

std::string WritePo(std::string_view comment, std::string_view language,
                    const std::vector<TPoEntry>& entries) {
    // Each comment line gets a "# " prefix. An empty comment writes none, and a trailing line feed
    // adds no empty line. The language is put into the header as given.
    std::string out;
    std::size_t start = 0;
    while (start < comment.size()) {
        std::size_t end = comment.find('\n', start);
        if (end == std::string_view::npos) end = comment.size();
        out += "# ";
        out += comment.substr(start, end - start);
        out += '\n';
        start = end + 1;
    }
    out += "msgid \"\"\nmsgstr \"\"\n";
    out += "\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    out += "\"Language: " + std::string(language) + "\\n\"\n";
    for (const TPoEntry& e : entries) {
        // A blank line comes before each entry. Context is written only when non-empty, which
        // matches how ReadPo leaves it empty.
        out += '\n';
        for (const std::string& r : e.References)
            out += "#: " + r + '\n';
        if (e.Fuzzy) out += "#, fuzzy\n";
        if (!e.Context.empty()) out += QuoteField("msgctxt", e.Context);
        out += QuoteField("msgid", e.Id);
        out += QuoteField("msgstr", e.Str);
    }
    return out;
}

TPoCatalog::TPoCatalog(const std::vector<TPoEntry>& entries) {
    for (const TPoEntry& e : entries) {
        // Fuzzy and untranslated entries answer no lookup. Every reference and a non-empty context
        // become keys for the translation. emplace keeps the first value for a repeated key.
        if (e.Fuzzy || e.Str.empty()) continue;
        for (const std::string& r : e.References)
            byKey_.emplace(r, e.Str);
        if (!e.Context.empty()) byKey_.emplace(e.Context, e.Str);
        // A German text shared by several keys is looked up by key; the first entry
        // answers for a text whose key the catalogue does not know.
        byId_.emplace(e.Id, e.Str);
    }
}

// Looks up the key first and falls back to the German text. Returns null when neither is known.
// The pointer stays valid as long as the catalogue does.
const std::string* TPoCatalog::Find(std::string_view key, std::string_view german) const {
    if (auto it = byKey_.find(std::string(key)); it != byKey_.end()) return &it->second;
    if (auto it = byId_.find(std::string(german)); it != byId_.end()) return &it->second;
    return nullptr;
}
