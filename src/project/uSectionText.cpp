// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/uSectionText.h"

namespace {
// A header begins with 'Q', as the reader decides (uFileLoader.cpp).
bool IsHeader(std::string_view line) {
    // Only the first byte decides; an empty line is never a header, so a blank line between
    // sections joins the body of the section before it.
    return !line.empty() && line.front() == 'Q';
}
} // namespace

std::vector<TSectionText> SplitSections(std::string_view text) {
    std::vector<TSectionText> sections;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // next is the start of the following line. For "Qa\nx" the first line gives end 2 and next
        // 3; the last line has no break, so end and next are both 4.
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        if (IsHeader(line)) {
            // Body starts empty, just past the header's line break, and Whole holds the header
            // with its break. Later lines are joined to both by widening the views.
            sections.push_back({line, text.substr(next, 0), text.substr(pos, next - pos)});
        } else if (!sections.empty()) {
            TSectionText& s = sections.back();
            // A section's lines lie next to each other in text, so widening the view over the same
            // memory takes in this line with its break. Lines met before any header are skipped.
            s.Body = std::string_view(s.Body.data(), s.Body.size() + (next - pos));
            s.Whole = std::string_view(s.Whole.data(), s.Whole.size() + (next - pos));
        }
        pos = next;
    }
    return sections;
}

std::vector<std::string_view> SectionLines(std::string_view body) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < body.size()) {
        std::size_t end = body.find('\n', pos);
        if (end == std::string_view::npos) end = body.size();
        // Empty lines are skipped: "a\n\nb" gives "a" and "b".
        if (end > pos) lines.push_back(body.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

std::vector<std::string_view> SectionKeys(std::string_view body) {
    std::vector<std::string_view> keys = SectionLines(body);
    for (std::string_view& k : keys)
        k = k.substr(0, k.find(' '));
    return keys;
}
