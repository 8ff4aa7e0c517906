// SPDX-License-Identifier: GPL-3.0-or-later
// Copy and paste of instruments in edit mode, within one running program. The
// clipboard carries only references to the copied instruments; a paste looks each
// one up among the instruments that exist then and asks it to clone itself onto the
// current sheet, so the copies take the settings the instruments have at that moment.
//
// A reference is the instrument's serial number, which is never given twice, together
// with a number that tells this program run from any other: a reference can name the
// instrument it was taken from or none, never another.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

class TQDElement;

class TCopyPaste {
public:
    // The clipboard format of the references.
    static const char* const kFormat;

    // Puts references to the instruments on the clipboard, replacing what it held.
    // Nothing happens without instruments.
    static void Copy(const std::vector<TQDElement*>& elements);
    // The serial numbers on the clipboard; false when it holds no references of this
    // program run.
    static bool Paste(std::vector<std::uint64_t>& serials);
    // Clones every referenced instrument that still exists onto the current sheet, in
    // the order they were copied; returns the clones. Never more than a sheet holds
    // (references come from any program on the desktop): refused counts those left out.
    static std::vector<TQDElement*> PasteAction(int* refused = nullptr);

    // The instrument with this serial number on any sheet; none when it is gone.
    static TQDElement* Find(std::uint64_t serial);

    // The clipboard data for serial numbers, and back; exposed for the tests.
    static QByteArray Encode(const std::vector<std::uint64_t>& serials);
    static bool Decode(const QByteArray& data, std::vector<std::uint64_t>& serials);
};
