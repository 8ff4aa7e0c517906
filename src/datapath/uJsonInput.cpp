// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uJsonInput.h"

#include <charconv>
#include <cstring>
#include <simdjson.h>
#include <vector>

namespace {

namespace dom = simdjson::dom;

// Walks the checked document, keeping the path of the current value in a fixed buffer.
class TWalker {
public:
    // The prefix goes in as is and MarkPrefix then takes its length, so the first key follows it
    // without a dot: prefix "lab/" and {"hum":{"rel":5}} give the leaf "lab/hum.rel".
    TWalker(const TJsonReader::TLeafSink& sink, std::string_view prefix) : sink_(sink) {
        Append(prefix);
    }

    void Walk(dom::element e) {
        switch (e.type()) {
        case dom::element_type::OBJECT:
            for (dom::key_value_pair field : dom::object(e)) {
                // Each child's part is cut off again after its walk, so siblings reuse the buffer
                // from the parent's path on.
                const std::size_t mark = length_;
                // A dot goes only between keys, never straight after the prefix; array indices
                // join with no dot, so {"a":[7]} names its leaf "a[0]".
                if (length_ > prefixLength_) Append(".");
                Append(field.key);
                Walk(field.value);
                length_ = mark;
            }
            break;
        case dom::element_type::ARRAY: {
            std::size_t index = 0;
            for (dom::element item : dom::array(e)) {
                const std::size_t mark = length_;
                char digits[24];
                digits[0] = '[';
                // digits holds '[', up to 20 decimal digits of a size_t and ']'; to_chars is given
                // one byte less than the buffer, so the ']' always fits.
                const auto end = std::to_chars(digits + 1, digits + sizeof digits - 1, index++).ptr;
                *end = ']';
                Append(std::string_view(digits, std::size_t(end + 1 - digits)));
                Walk(item);
                length_ = mark;
            }
            break;
        }
        case dom::element_type::INT64:
            // A number goes on as its value and as the text to_chars makes of it in number_, whose
            // 32 bytes hold any int64, any uint64 or the shortest form of a double.
            Number(double(int64_t(e)),
                   std::to_chars(number_, number_ + sizeof number_, int64_t(e)).ptr);
            break;
        case dom::element_type::UINT64:
            Number(double(uint64_t(e)),
                   std::to_chars(number_, number_ + sizeof number_, uint64_t(e)).ptr);
            break;
        case dom::element_type::DOUBLE:
            Number(double(e), std::to_chars(number_, number_ + sizeof number_, double(e)).ptr);
            break;
        case dom::element_type::BOOL:
            // true and false go on as the text "1" or "0" with the value 1 or 0.
            number_[0] = bool(e) ? '1' : '0';
            Number(bool(e) ? 1 : 0, number_ + 1);
            break;
        case dom::element_type::STRING:
            // A string goes on with its own text, a value of 0 and false where numbers carry true;
            // a null yields no leaf at all.
            Leaf({std::string_view(e), 0, false});
            break;
        case dom::element_type::NULL_VALUE:
            break;
        }
    }

    void MarkPrefix() { prefixLength_ = length_; }

private:
    void Append(std::string_view part) {
        if (part.empty()) return;
        // A part that would not fit is not copied, but length_ still grows, so the restore to mark
        // in Walk stays right and Leaf skips the path.
        if (overlong_ || length_ + part.size() > TJsonReader::kMaxPath) {
            overlong_ = true;
            length_ += part.size();
            return;
        }
        std::memcpy(path_ + length_, part.data(), part.size());
        length_ += part.size();
    }

    void Number(double value, const char* end) {
        Leaf({std::string_view(number_, std::size_t(end - number_)), value, true});
    }

    void Leaf(const TInputField& value) {
        if (length_ > TJsonReader::kMaxPath) return;
        overlong_ = false;
        sink_(std::string_view(path_, length_), value);
    }

    const TJsonReader::TLeafSink& sink_;
    char path_[TJsonReader::kMaxPath];
    char number_[32];
    std::size_t length_ = 0;
    std::size_t prefixLength_ = 0;
    bool overlong_ = false;
};

} // namespace

struct TJsonReader::TImpl {
    // The parser's maximum capacity is kMaxDocument, the same bound Read checks first.
    dom::parser Parser{kMaxDocument};
    std::vector<char> Padded;
};

TJsonReader::TJsonReader() : impl_(std::make_unique<TImpl>()) {}

TJsonReader::~TJsonReader() = default;

bool TJsonReader::Read(std::string_view document, const TLeafSink& sink, std::string_view prefix) {
    if (document.size() > kMaxDocument) return false;
    TImpl& impl = *impl_;
    // The first Read allocates for its document (at least 512 bytes) and a depth of kMaxDepth + 1;
    // later reads see that depth and skip this, and a larger document is left to the parser's own
    // growth up to its maximum capacity.
    if (impl.Parser.max_depth() != kMaxDepth + 1 &&
        impl.Parser.allocate(std::max<std::size_t>(document.size(), 512), kMaxDepth + 1) !=
            simdjson::SUCCESS)
        return false;
    // The parser reads a little past the end; a buffer of our own spares it a copy of its own.
    const std::size_t room = document.size() + simdjson::SIMDJSON_PADDING;
    // Padded only grows, so once the largest document has been seen no read allocates here.
    if (impl.Padded.size() < room) impl.Padded.resize(room);
    std::memcpy(impl.Padded.data(), document.data(), document.size());
    dom::element root;
    // false: the parser reads the document and the padding after it in Padded in place rather than
    // copy them.
    if (impl.Parser.parse(impl.Padded.data(), document.size(), false).get(root) !=
        simdjson::SUCCESS)
        return false;
    TWalker walker(sink, prefix);
    walker.MarkPrefix();
    walker.Walk(root);
    return true;
}
