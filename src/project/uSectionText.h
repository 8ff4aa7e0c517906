// SPDX-License-Identifier: GPL-3.0-or-later
// Project text cut into its sections, without reading it into objects. Undo compares the
// sections of two versions of a project to change only the objects whose sections differ.
#pragma once

#include <string_view>
#include <vector>

struct TSectionText {
    std::string_view Header; // the header line, without its line break
    std::string_view Body;   // the entry lines after it, up to the next header
    std::string_view Whole;  // header and body as they stand in the text
    bool operator==(const TSectionText& o) const { return Whole == o.Whole; }
};

// The sections in text order. Lines before the first header belong to none, as on reading.
std::vector<TSectionText> SplitSections(std::string_view text);
// The key of every non-empty entry line of a body, in order.
std::vector<std::string_view> SectionKeys(std::string_view body);
// The non-empty lines of a body, in order.
std::vector<std::string_view> SectionLines(std::string_view body);
