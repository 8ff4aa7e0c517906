// SPDX-License-Identifier: GPL-3.0-or-later
// The three view modes of the main window: normal, full window (the header
// hidden, the worksheet fills the window) and full screen (the same, borderless
// on the whole monitor the window is on).
#pragma once

#include <QRect>

class TMainForm;

enum TViewModeKind { vmNormal = 0, vmFullWindow = 1, vmFullScreen = 2 };

class TViewMode {
public:
    static void SetForm(TMainForm* form);
    static int Mode();
    static void FullWindow();
    static void StopFullWindow();
    static void FullScreen();
    static void StopFullScreen();
    // The placement saved when full screen was entered.
    static bool SavedMaximized();
    static QRect SavedBounds();
};
