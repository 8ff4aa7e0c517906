// SPDX-License-Identifier: GPL-3.0-or-later
// A page of the main window: its part of the header ribbon, its view in the work area,
// and what happens when the page tab bar chooses it. The window keeps the pages in tab
// order and knows them only through this interface; a page knows the window only as
// its TPageHost.
#pragma once

#include "app/uRibbon.h"
#include "ui/uText.h"

#include <QObject>
#include <QPointer>

class QWidget;
class THubGui;
class TRunSheet;

enum TPageIndex { piRun = 0, piEdit = 1, piConsole = 2, piTerminal = 3, piInterface = 4 };

// What a page asks of the window.
class TPageHost {
public:
    virtual ~TPageHost() = default;
    // The work area that holds the page views.
    virtual QWidget* ViewArea() = 0;
    // Shows view in the work area and hides every other page view.
    virtual void ShowView(QWidget* view) = 0;
    // A property row being edited applies its value, then the panel hides.
    virtual void HidePropertyPanel() = 0;
    virtual void HideChannelTable() = 0;
    // Lists the channels the instruments use, in the panel at the right.
    virtual void ShowChannelTable() = 0;
    virtual THubGui& HubGui() = 0;
    virtual TRunSheet* Worksheets() = 0;
    // Chooses a page as a click on its tab does.
    virtual void SelectPage(int index) = 0;
};

class TPage : public QObject {
    Q_OBJECT
public:
    explicit TPage(TPageHost& host);
    ~TPage() override;

    // The page's part of the header ribbon, shown while the page is chosen.
    TRibbon* Ribbon() const { return ribbon_.data(); }
    // The page's view in the work area.
    virtual QWidget* View() const = 0;

    // The tab bar chose this page.
    virtual void Enter() = 0;
    // The tab bar is choosing another page.
    virtual void Leave() {}
    // The texts changed language: every bound caption again.
    virtual void UpdateCaptions();
    // The run loop's turn while connected: show what the receive threads handed over.
    virtual void Flush() {}

protected:
    // Hides the property panel and the channel table.
    void HidePanels();
    // What the console and terminal pages do when chosen: the panels hide, the view
    // shows, every input is compiled so that received values reach the instruments, and
    // the port indicators go.
    void ShowLiveView();

    TPageHost& Host;
    TCaptions Captions;

private:
    QPointer<TRibbon> ribbon_;
};
