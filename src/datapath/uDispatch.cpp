// SPDX-License-Identifier: GPL-3.0-or-later
// From a changed channel to the elements that read it, and the compiling that
// builds those lists from the elements' sources.
#include "datapath/uTerminal.h"
#include "formula/uCompiledElement.h"

// Evaluates each element registered as reading this channel, in registration order. Returns true
// only when the channel has at least one dependent, whether or not any of them actually changed.
bool TTerminal::DispatchNumber(TKanal& channel) {
    for (TCompiledElement* element : channel.Dependents)
        Calculate(*element);
    return !channel.Dependents.Empty();
}

// This is the text counterpart of DispatchNumber: each dependent is offered the channel's text
// through StringUpdate, and the result again only says whether the channel has dependents.
bool TTerminal::DispatchText(TKanal& channel) {
    for (TCompiledElement* element : channel.Dependents)
        StringUpdate(*element);
    return !channel.Dependents.Empty();
}

// An element whose compile failed keeps its value, and so does any kind other than numeric input
// or input/output. The others take the result of their compiled expression, evaluated with the
// terminal's interpreter.
void TTerminal::Calculate(TCompiledElement& element) {
    if (!element.InputOk) return;
    if (element.IOKind != ioNumericInput && element.IOKind != ioInputOutput) return;
    element.SetValue(element.Evaluate(interpreter_));
}

// Only the first channel is read, because compiling accepts a text input only when it is a single
// channel reference. An input/output takes text only when its source is a plain reference and not
// an expression.
void TTerminal::StringUpdate(TCompiledElement& element) {
    if (!element.InputOk || element.Channels.Empty()) return;
    const bool takesText = element.IOKind == ioTextInput ||
                           (element.IOKind == ioInputOutput && !element.InputIsExpression);
    if (takesText) element.SetText(channels_[element.Channels[0]].Text);
}

// Refused (false) while connected. Otherwise, under the hub lock, every dependent and output-user
// list is emptied and rebuilt from the non-null elements, so an element left out reads no channel
// afterwards.
bool TTerminal::CompileInputs(const std::vector<TCompiledElement*>& elements) {
    if (Connected()) return false;
    std::lock_guard lock(HubLock);
    ClearDependents();
    ClearOutputUsers();
    for (TCompiledElement* element : elements)
        if (element) CompileElement(*element);
    return true;
}

void TTerminal::CompileElement(TCompiledElement& element) {
    // Clears the old compiled form, UPN before the tokens it points into.
    element.TokeniseSource();
    switch (element.IOKind) {
    case ioNumericInput:
        if (element.InputOk && element.ParseTokens())
            for (int c : element.Channels)
                AddDependent(c, &element);
        break;
    // A text input must be exactly one channel reference; anything else is marked failed and
    // registers nowhere.
    case ioTextInput:
        element.InputOk = element.InputOk && element.IsSingleChannelReference();
        if (element.InputOk) AddDependent(element.Channels[0], &element);
        break;
    case ioInputOutput:
        if (!element.InputOk) break;
        // A source that is more than a single channel reference is an expression. It is still
        // registered on every channel it names, but StringUpdate gives it no text.
        element.InputIsExpression = !element.IsSingleChannelReference();
        if (element.ParseTokens())
            for (int c : element.Channels)
                AddDependent(c, &element);
        break;
    case ioOutput:
        element.InputOk = element.InputOk && element.IsSingleChannelReference();
        if (element.InputOk) {
            element.OutChannel = element.Channels[0];
            AddOutputUser(element.OutChannel, &element);
        }
        // An output names where it sends; it never counts as reading a channel.
        element.Channels.Clear();
        break;
    // Unknown kinds are marked failed and never registered.
    default:
        element.InputOk = false;
        break;
    }
}
