// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a postfix program over the current channel values.
#pragma once

#include "formula/uTokens.h"

// Where channel values come from; the terminal hub implements it. Called under the
// hub lock, with a channel number 0..999.
class TChannelValues {
public:
    virtual double ChannelValue(int channel) const = 0;

protected:
    ~TChannelValues() = default;
};

class TInterpreter {
public:
    explicit TInterpreter(const TChannelValues& channels) : channels_(&channels) {}

    // Evaluates on a value stack of the calling thread, so formulas may be evaluated on
    // several threads at once; the channel values must be safe to read there (the hub
    // reads them under its lock). An empty program gives 0.0.
    double Interpret(const TUPNList& upn) const;

private:
    const TChannelValues* channels_;
};
