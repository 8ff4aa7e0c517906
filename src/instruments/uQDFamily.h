// A numbered family of one kind's settings, such as the LED's ten light colours or the
// picture's ten files: one entry and one property row per number, of which only the
// first ones are in use. Entries not in use are not written to the file, rows not in
// use are hidden.
#pragma once

#include "ui/uPropertyEditor.h"

#include <QPointer>
#include <array>
#include <string>

class TFLSet;

class TQDFamily {
public:
    static constexpr int kMaxNumber = 10;

    // Entries named prefix followed by the number, numbers 1 to kMaxNumber.
    explicit TQDFamily(const char* prefix) : prefix_(prefix) {}

    // The key of number n.
    std::string Key(int n) const { return prefix_ + std::to_string(n); }

    // The page builder's row for number n. A row made anew is hidden beyond number 1;
    // a row that is only re-captioned keeps what it shows.
    void Row(int n, TEEEintrag* row);
    // Numbers 1 to count are in use: their entries are written, their rows shown. The
    // page is re-stacked when it is the one on show.
    void Use(TFLSet* set, int count);

private:
    std::string prefix_;
    std::array<QPointer<TEEEintrag>, kMaxNumber + 1> rows_{};
};
