// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uEENumbers.h"

#include "project/uFileLoaderText.h"

#include <charconv>

bool TEEInt::Parse(const QString& text, V& value) {
    const std::string s = text.toStdString();
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    V parsed = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (result.ec != std::errc() || result.ptr != s.data() + s.size()) return false;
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

TEEEPaarFeld::TEEEPaarFeld()
    : Label(MakeEECaption(this)), Label1(MakeEELabel(this, 145, 10, 50, 20)),
      Edit1(MakeEEEdit(this, 195, 7, 50, 20)), Label2(MakeEELabel(this, 260, 10, 50, 20)),
      Edit2(MakeEEEdit(this, 310, 7, 50, 20)) {}

TEEEDoppelFeld::TEEEDoppelFeld()
    : Label(MakeEECaption(this)), Edit1(MakeEEEdit(this, 140, 7, 50, 20)),
      Label2(MakeEELabel(this, 200, 10, 110, 20)), Edit2(MakeEEEdit(this, 310, 7, 50, 20)) {}

void TEEEDoppelFeld::FinishEditing() {
    // Either edit applies both numbers; once is enough.
    if (Edit1->Pending())
        Edit1->FinishPending();
    else
        Edit2->FinishPending();
}
