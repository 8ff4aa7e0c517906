// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uChannelNames.h"

#include "datapath/uCommand.h"
#include "datapath/uInputFormat.h"

#include <algorithm>
#include <charconv>

namespace {

// ChannelCount bounds both the taken_ flags and every channel accepted by Resolve and Replace.
bool ValidChannel(int channel) {
    return channel >= 0 && channel < ChannelCount;
}

// A name shown in tables and captions and saved in the project: UTF-8 text with no control
// characters. Binary garbage that happens to hold a ":" takes no channel.
bool IsNameText(std::string_view name) {
    // The lead byte gives the sequence length: 0xxxxxxx is 1 byte, 110xxxxx is 2, 1110xxxx is 3
    // and 11110xxx is 4. Each following byte must be 10xxxxxx. Example: "é" is C3 A9, where C3>>5
    // is 6, giving length 2, and A9>>6 is 2, so it passes.
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) return false;
        const std::size_t length = c < 0x80           ? 1
                                   : (c >> 5) == 0x6  ? 2
                                   : (c >> 4) == 0xE  ? 3
                                   : (c >> 3) == 0x1E ? 4
                                                      : 0;
        // A sequence cut off at the end of the name is rejected.
        if (length == 0 || i + length > name.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(name[i + k]) >> 6) != 0x2) return false;
        i += length;
    }
    return true;
}

} // namespace

int TChannelNames::Resolve(std::string_view name, int first) {
    std::lock_guard lock(lock_);
    // The transparent hash looks the view up without building a std::string, so a known name costs
    // no allocation and skips the checks below.
    if (const auto it = byName_.find(name); it != byName_.end()) return it->second;
    if (name.empty() || name.size() > kMaxName || !ValidChannel(first) || !IsNameText(name))
        return -1;
    // The search goes on where the last one ended, so 999 names cost one walk, not 999.
    if (first != nextFirst_) {
        nextFirst_ = first;
        nextFree_ = first;
    }
    // nextFree_ is not moved past the channel just taken; the next call's walk skips it because
    // its taken_ flag is set.
    while (nextFree_ < ChannelCount && taken_[std::size_t(nextFree_)])
        ++nextFree_;
    // When no channel is free, the table is left unchanged. Later calls with the same first fail
    // at once, because nextFree_ stays at ChannelCount.
    if (nextFree_ >= ChannelCount) return -1;
    const int channel = nextFree_;
    Add(name, channel);
    version_.fetch_add(1, std::memory_order_relaxed);
    return channel;
}

int TChannelNames::Find(std::string_view name) const {
    std::lock_guard lock(lock_);
    const auto it = byName_.find(name);
    return it == byName_.end() ? -1 : it->second;
}

std::string TChannelNames::NameOf(int channel) const {
    std::lock_guard lock(lock_);
    // This is a linear walk, because the table keeps no map from channel to name.
    for (const TNamedChannel& e : entries_)
        if (e.Channel == channel) return e.Name;
    return {};
}

std::vector<TNamedChannel> TChannelNames::Entries() const {
    std::lock_guard lock(lock_);
    // The copy is returned so callers can use the table without holding the lock; Text relies on
    // this.
    return entries_;
}

void TChannelNames::SetEntries(const std::vector<TNamedChannel>& entries) {
    std::lock_guard lock(lock_);
    Replace(entries);
}

void TChannelNames::Edit(const std::vector<std::string>& shown,
                         const std::vector<TNamedChannel>& edited) {
    std::lock_guard lock(lock_);
    std::vector<TNamedChannel> entries = edited;
    auto in = [](const auto& list, const std::string& name, auto nameOf) {
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& e) { return nameOf(e) == name; });
    };
    // An old entry is kept only if its name was neither shown nor edited, that is, learned after
    // the page showed the table. A shown name missing from edited is dropped. Example: shown
    // {temp}, edited {temp #5}, table {temp, hum} gives {temp #5, hum}.
    for (const TNamedChannel& e : entries_)
        if (!in(shown, e.Name, [](const std::string& s) { return s; }) &&
            !in(edited, e.Name, [](const TNamedChannel& n) { return n.Name; }))
            entries.push_back(e);
    // Replace keeps the first entry for each name and channel, so an edited entry wins over a
    // learned one that clashes with it.
    Replace(entries);
}

void TChannelNames::Replace(const std::vector<TNamedChannel>& entries) {
    entries_.clear();
    byName_.clear();
    taken_.assign(std::size_t(ChannelCount), false);
    // A nextFirst_ of -1 forces the next Resolve to restart its walk, because freed channels may
    // now lie below the old nextFree_.
    nextFirst_ = -1;
    for (const TNamedChannel& e : entries)
        if (!e.Name.empty() && e.Name.size() <= kMaxName && ValidChannel(e.Channel) &&
            !taken_[std::size_t(e.Channel)] && !byName_.contains(e.Name))
            Add(e.Name, e.Channel);
    version_.fetch_add(1, std::memory_order_relaxed);
}

void TChannelNames::Add(std::string_view name, int channel) {
    entries_.push_back({std::string(name), channel});
    byName_.emplace(std::string(name), channel);
    taken_[std::size_t(channel)] = true;
}

std::string TChannelNames::Text() const {
    std::string out;
    for (const TNamedChannel& e : Entries()) {
        if (!out.empty()) out += ' ';
        out += '#';
        out += std::to_string(e.Channel);
        out += ' ';
        out += EscapeBlanks(e.Name);
    }
    return out;
}

void TChannelNames::SetText(std::string_view text) {
    std::vector<TNamedChannel> entries;
    ForEachWordPair(text, [&](std::string_view number, std::string_view name) {
        int channel = -1;
        // Only a word of '#' followed by nothing but an integer counts, so "#" and "#12a" are
        // skipped. A negative number parses but Replace drops it.
        if (number.size() < 2 || number[0] != '#' ||
            std::from_chars(number.data() + 1, number.data() + number.size(), channel).ptr !=
                number.data() + number.size())
            return;
        entries.push_back({UnescapeBlanks(name), channel});
    });
    // Parsing runs outside the lock; SetEntries takes it.
    SetEntries(entries);
}
