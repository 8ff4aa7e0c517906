/*
 * Maps a page index from the tab bar to the views the host shows and the optional hooks it fires.
 * Each case first sets the ribbon page, then hides panels, shows one view and calls its hooks in a
 * fixed order. An index outside the five pages changes only the ribbon page.
 */
#include "workspace/uSheetSelect.h"

#include "instruments/uQDControls.h"
#include "workspace/uRunSheet.h"
#include "workspace/uTabLeiste.h"

void TSheetSelect::TabChange(int index) {
    host_.SetRibbonPage(index);
    TRunSheet* sheets = host_.Worksheets();
    switch (index) {
    case piRun:
        host_.HidePropertyPanel();
        host_.HideChannelTable();
        host_.ShowPageView(pvWorksheet);
        if (sheets) sheets->RunMode();
        TQDElement::SetHiddenVisible(false);
        Call(CompileInputs);
        TQDElement::ShowCompileState();
        Call(HideIndicators);
        if (sheets) sheets->Strip()->SetEditAllowed(false);
        break;
    case piEdit:
        // Edit is the only page that calls Disconnect, turns hidden elements visible and lets the
        // strip's context menu work; run turns both back off, and the other pages leave them as
        // they were.
        Call(Disconnect);
        TQDElement::HideCompileState();
        host_.ShowPageView(pvWorksheet);
        TQDElement::SetHiddenVisible(true);
        if (sheets) sheets->EditMode();
        Call(HideIndicators);
        if (sheets) sheets->Strip()->SetEditAllowed(true);
        break;
    case piConsole:
        host_.HidePropertyPanel();
        host_.HideChannelTable();
        host_.ShowPageView(pvConsole);
        Call(PrepareConsoleView);
        Call(CompileInputs);
        Call(HideIndicators);
        break;
    case piTerminal:
        host_.HidePropertyPanel();
        host_.HideChannelTable();
        host_.ShowPageView(pvTerminal);
        Call(CompileInputs);
        Call(HideIndicators);
        Call(RefreshPortChoice);
        break;
    case piInterface:
        host_.HidePropertyPanel();
        host_.HideChannelTable();
        // Unlike the other pages, the interface page is prepared before its view is shown.
        Call(PrepareInterfacePage);
        host_.ShowPageView(pvInterface);
        Call(UpdatePorts);
        break;
    default:
        break;
    }
}
