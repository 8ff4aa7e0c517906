// SPDX-License-Identifier: GPL-3.0-or-later
// What the formula function sheet() needs from the workspace. The function runs on
// a receive thread, so an implementation answers from thread-safe state and posts
// the actual switch to the GUI thread.
#pragma once

class TSheetSwitch {
public:
    virtual ~TSheetSwitch() = default;
    virtual int SheetCount() const = 0;
    virtual int VisibleSheet() const = 0; // one-based
    // Asks for sheet number (one-based, already checked to exist) to become visible.
    virtual void ShowSheet(int number) = 0;
};

// Set once at start-up; null (the default) makes sheet() yield NaN.
void SetSheetSwitch(TSheetSwitch* sheetSwitch);
TSheetSwitch* GetSheetSwitch();
