// The terminal page's two hand-off buffers as the monitored port fills them: raw bytes and
// framed commands with their handled result. Written by one receive thread, drained by the
// GUI thread (StartRead, then ReadNext until false).
#pragma once

#include "datapath/uBuffer.h"
#include "ports/uPortView.h"

class TMonitorBuffers : public TPortMonitor {
public:
    void AddRawChar(std::uint8_t c) override { Raw.Put(c); }
    void AddCommand(std::string_view text, bool handled) override { Commands.Put(text, handled); }

    TCharBuffer Raw{1000};
    TStringBoolBuffer Commands{100};
};
