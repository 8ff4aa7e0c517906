// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uPortInput.h"

#include <algorithm>

// The number comes from the schema or the project file; clamping keeps it inside the enum, so 9
// reads as Detect and -1 as the first format.
void TPortInput::SetInputFormatNumber(int format) {
    input_.SetFormat(TInputFormat(std::clamp(format, 0, int(TInputFormat::Detect))));
    InputSettingsChanged();
}

void TPortInput::SetFirstChannel(int channel) {
    // Channel 0 is never a first channel: 0 becomes 1, and a number past the last becomes
    // ChannelCount - 1.
    input_.SetFirstChannel(std::clamp(channel, 1, ChannelCount - 1));
    InputSettingsChanged();
}

void TPortInput::SetSeparatorNumber(int separator) {
    input_.SetSeparator(TColumnSeparator(std::clamp(separator, 0, int(TColumnSeparator::Blank))));
    InputSettingsChanged();
}

void TPortInput::SetTextAsString(bool on) {
    input_.SetTextAsString(on);
    InputSettingsChanged();
}

void TPortInput::SetNamesLine(const std::string& line) {
    input_.Names().SetText(line);
    InputSettingsChanged();
}

void TPortInput::SetPollsLine(const std::string& line) {
    poller_.SetText(line);
    InputSettingsChanged();
}
