// Runs a postfix program over the current channel values.
#pragma once

#include "formula/UTokens.h"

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

    // Evaluates on the shared UPNStack, so calls must be serialised (the hub lock
    // does that). An empty program gives 0.0.
    double Interpret(const TUPNList& upn) const;

private:
    const TChannelValues* channels_;
};
