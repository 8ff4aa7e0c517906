// Page switching: what happens when the page tab bar selects run, edit, console,
// terminal or interface. The window provides the views through TPageHost.
#pragma once

#include <functional>

class TRunSheet;

enum TPageIndex { piRun = 0, piEdit = 1, piConsole = 2, piTerminal = 3, piInterface = 4 };
enum TPageView { pvWorksheet, pvConsole, pvTerminal, pvInterface };

class TPageHost {
public:
    virtual ~TPageHost() = default;
    virtual void SetRibbonPage(int index) = 0;
    // Shows one page view and hides the others.
    virtual void ShowPageView(TPageView view) = 0;
    virtual void HidePropertyPanel() = 0;
    virtual void HideChannelTable() = 0;
    virtual TRunSheet* Worksheets() = 0;
};

class TSheetSelect {
public:
    TSheetSelect(TPageHost& host) : host_(host) {}

    // The tab bar's change event.
    void TabChange(int index);

    // Supplied by the modules that arrive later; each may stay unset.
    std::function<void()> CompileInputs;
    std::function<void()> Disconnect;
    std::function<void()> HideIndicators;
    std::function<void()> PrepareConsoleView;
    std::function<void()> PrepareInterfacePage;
    std::function<void()> UpdatePorts;
    std::function<void()> RefreshPortChoice;

private:
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }

    TPageHost& host_;
};
