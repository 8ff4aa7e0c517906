// SPDX-License-Identifier: GPL-3.0-or-later
// What every port kind keeps about its input besides the channel filter: the input format
// with its settings and table of names, and the requests it polls with. Ports inherit it,
// so the kinds' schemas reach these settings through one shared block (AddInputSettings).
#pragma once

#include "datapath/uInputFramer.h"
#include "ports/uPortPoller.h"

#include <string>

class TPortInput {
public:
    virtual ~TPortInput() = default;

    TInputConfig& Input() { return input_; }
    const TInputConfig& Input() const { return input_; }
    TPortPoller& Poller() { return poller_; }
    const TPortPoller& Poller() const { return poller_; }

    // The settings in the schema's terms.
    int InputFormatNumber() const { return int(input_.Format()); }
    void SetInputFormatNumber(int format);
    int FirstChannel() const { return input_.FirstChannel(); }
    void SetFirstChannel(int channel);
    int SeparatorNumber() const { return int(input_.Separator()); }
    void SetSeparatorNumber(int separator);
    bool TextAsString() const { return input_.TextAsString(); }
    void SetTextAsString(bool on);
    std::string NamesLine() const { return input_.Names().Text(); }
    void SetNamesLine(const std::string& line);
    std::string PollsLine() const { return poller_.Text(); }
    void SetPollsLine(const std::string& line);

    // The name that feeds channel on this port, or empty.
    std::string ChannelName(int channel) const { return input_.Names().NameOf(channel); }

protected:
    // A setting changed: the port's box shows it.
    virtual void InputSettingsChanged() = 0;

private:
    TInputConfig input_;
    TPortPoller poller_;
};
