// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the main initialisation before the event loop runs, and the second
// stage once the loop first becomes idle, which applies the command line to the
// window that is already shown.
#pragma once

#include "app/uCmdArgs.h"

#include <QString>
#include <functional>

class TMainForm;

// Loads the program's pictures; needed once before any window is built.
void InitResources();

// Builds the window's parts and shared objects in their fixed order.
void MainInit(TMainForm& form);

// Runs once, on the first idle turn of the event loop.
void SecondInit(TMainForm& form, const TCmdArgs& args);

// Applies language, view mode, project, run page and connect options.
void ApplyCommandLine(TMainForm& form, const TCmdArgs& args);

// Set near the end of MainInit.
bool ProgramInitialized();

// SIGINT and SIGTERM close the window the orderly way (disconnect, files closed),
// without asking anything. A project being read is left unfinished; when the GUI thread
// cannot take the signal within a second, the program ends at once.
void InstallTerminationHandlers(TMainForm& form);
// True once the window took SIGINT or SIGTERM: by the time the event loop returns, the
// interfaces are disconnected and the record files closed.
bool EndedBySignal();
