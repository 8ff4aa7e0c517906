// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uInstrumentHost.h"

namespace {
// Null until the workspace installs its directory, so CurrentHost returns null and ForEachHost
// does nothing until then; the directory is only pointed to, never owned or deleted here.
const TInstrumentHost::TDirectory* directory = nullptr;
bool editMode = false;
} // namespace

void TInstrumentHost::SetDirectory(const TDirectory* d) {
    directory = d;
}

TInstrumentHost* TInstrumentHost::CurrentHost() {
    return directory ? directory->Current() : nullptr;
}

void TInstrumentHost::ForEachHost(const std::function<void(TInstrumentHost*)>& fn) {
    if (directory) directory->ForEach(fn);
}

bool TInstrumentHost::EditMode() {
    return editMode;
}

// One flag for every sheet at once; callers outside the class hierarchy can only read it, because
// the setter is protected.
void TInstrumentHost::SetEditMode(bool on) {
    editMode = on;
}
