// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uEENumbers.h"

#include "project/uFileLoaderText.h"

#include <charconv>

bool TEEInt::Parse(const QString& text, V& value) {
    const std::string s = text.toStdString();
    if (s.empty()) return false;
    // The digit loop rejects what from_chars would accept, such as a leading "-", and it also
    // rejects blanks. For example, "-5" and " 5" fail, while "007" gives 7.
    for (char c : s)
        if (c < '0' || c > '9') return false;
    V parsed = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), parsed);
    // A value too big for 32 bits, such as "2147483648", makes from_chars report out of range, so
    // the parse fails.
    if (result.ec != std::errc() || result.ptr != s.data() + s.size()) return false;
    // value is written only on success. On any failure the caller's value is left unchanged.
    value = parsed;
    return true;
}

QString TEEInt::Text(V value) {
    return QString::number(value);
}

bool TEEReal::Parse(const QString& text, V& value) {
    return fltext::ReadReal(text.toStdString(), value);
}

QString TEEReal::Text(V value) {
    std::string s;
    fltext::WriteReal(s, value);
    return QString::fromStdString(s);
}

TEEEEinfachFeld::TEEEEinfachFeld()
    : Label(MakeEECaption(this)), Edit(MakeEEEdit(this, 140, 7, 90, 20)) {}

// The two short captions sit in front of their edits: 145 before 195, and 260 before 310.
TEEEPaarFeld::TEEEPaarFeld()
    : Label(MakeEECaption(this)), FirstLabel(MakeEELabel(this, 145, 10, 50, 20)),
      FirstEdit(MakeEEEdit(this, 195, 7, 50, 20)), SecondLabel(MakeEELabel(this, 260, 10, 50, 20)),
      SecondEdit(MakeEEEdit(this, 310, 7, 50, 20)) {}

TEEEDoppelFeld::TEEEDoppelFeld()
    : Label(MakeEECaption(this)), FirstEdit(MakeEEEdit(this, 140, 7, 50, 20)),
      SecondLabel(MakeEELabel(this, 200, 10, 110, 20)),
      SecondEdit(MakeEEEdit(this, 310, 7, 50, 20)) {}

void TEEEDoppelFeld::FinishEditing() {
    // Either edit applies both numbers; once is enough.
    if (FirstEdit->Pending())
        FirstEdit->FinishPending();
    else
        SecondEdit->FinishPending();
}
