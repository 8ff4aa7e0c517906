// SPDX-License-Identifier: GPL-3.0-or-later
// How the core reaches what the user sees of a port: its box on the interface page with the
// status indicator. The UI implements it; the core never sees a widget. The terminal page's
// feed (TPortMonitor) is declared with the hub's interfaces.
#pragma once

#include "datapath/uHubInterfaces.h"

#include <functional>
#include <memory>

class TQDPort;

// A port's box. Owned by its port: destroying the port destroys the box.
class TPortView {
public:
    virtual ~TPortView() = default;
    // Indicator green when connected, red when not, and visible. immediate: paint it now
    // (the connection test runs without returning to the event loop).
    virtual void ShowState(bool connected, bool immediate) = 0;
    virtual void HideState() = 0;
    // The port's settings changed outside the page (e.g. read from a project).
    virtual void SettingsChanged() {}
    // Commands the port dropped since it connected, because its device took nothing.
    virtual void ShowDropped(std::uint64_t count) { (void)count; }
    // Input the port could not use since it connected (overlong or malformed lines, names
    // without a channel left), or a format "Detect" settled on: the box shows both.
    virtual void ShowInput(std::uint64_t dropped) { (void)dropped; }
    // The port's table of names changed (a name learned from the input): a page showing it
    // shows it anew. False when it cannot now (the user is editing it); asked again later.
    virtual bool ShowNames() { return true; }
    // The connected port's link went down (false) and is being restored, or is back.
    virtual void ShowLink(bool up) { (void)up; }
};

// Makes the box of a newly created port; installed by the interface page.
using TPortViewFactory = std::function<std::unique_ptr<TPortView>(TQDPort&)>;
