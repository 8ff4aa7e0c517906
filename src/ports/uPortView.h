// How the core reaches what the user sees of a port: its box on the interface page with the
// status indicator, and the terminal page that shows the monitored port's traffic. The UI
// implements these; the core never sees a widget.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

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
};

// Makes the box of a newly created port; installed by the interface page.
using TPortViewFactory = std::function<std::unique_ptr<TPortView>(TQDPort&)>;

// The terminal page's hand-off buffers. Called on the receive thread of the monitored port
// only; the page reads them on the GUI thread.
class TPortMonitor {
public:
    virtual ~TPortMonitor() = default;
    // Every received byte, including those outside commands.
    virtual void AddRawChar(std::uint8_t c) = 0;
    // A framed command in apostrophes, with the hub's handled result.
    virtual void AddCommand(std::string_view text, bool handled) = 0;
};
