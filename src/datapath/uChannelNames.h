// SPDX-License-Identifier: GPL-3.0-or-later
// A port's table of field names and the channels they feed. A device that prints
// "temp:21.5" or publishes {"hum":{"rel":40}} names its values; each new name takes the
// next free channel from the port's first channel on and keeps it, so the table is saved
// with the project and the user may give a name a channel of their choice. The receive
// thread looks names up for every field while the page may edit the table, hence the
// lock; a lookup of a known name allocates nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TNamedChannel {
    std::string Name;
    int Channel = 0;
    bool operator==(const TNamedChannel&) const = default;
};

class TChannelNames {
public:
    // Longer names are never taken: no device needs them, and they bound the table's memory.
    static constexpr std::size_t kMaxName = 64;

    // The channel of name, taking the next free one from first on for a new name. -1 when
    // the name is too long, no UTF-8 text, or no channel up to 999 is free.
    int Resolve(std::string_view name, int first);
    // The channel of a known name, or -1.
    int Find(std::string_view name) const;
    // The name that feeds channel, or empty.
    std::string NameOf(int channel) const;

    std::vector<TNamedChannel> Entries() const;
    // Replaces the table; entries with a bad channel, an empty or too long name, or a name
    // or channel given before are left out.
    void SetEntries(const std::vector<TNamedChannel>& entries);
    // The table as the user edited it, shown being the names the page showed: names learned
    // since then follow the edited ones, so an edit while values stream in loses none.
    void Edit(const std::vector<std::string>& shown, const std::vector<TNamedChannel>& edited);
    // Counts every change, so that a page can tell whether to show the table anew.
    std::uint32_t Version() const { return version_.load(std::memory_order_relaxed); }

    // The table as one line of the project file: "#1 temp #2 hum.rel", blanks and "%" in
    // a name written as %20 and %25.
    std::string Text() const;
    void SetText(std::string_view text);

private:
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    void Add(std::string_view name, int channel);
    void Replace(const std::vector<TNamedChannel>& entries); // under the lock

    mutable std::mutex lock_;
    std::vector<TNamedChannel> entries_;
    std::unordered_map<std::string, int, THash, std::equal_to<>> byName_;
    std::vector<bool> taken_ = std::vector<bool>(1000);
    int nextFree_ = 0; // no channel below it from the first one asked for is free
    int nextFirst_ = -1;
    std::atomic<std::uint32_t> version_{0};
};
