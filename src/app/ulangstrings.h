// SPDX-License-Identifier: GPL-3.0-or-later
// Translatable texts of the main window. They hold the German defaults; the
// language switch replaces them and then re-labels the window.
#pragma once

#include "ui/uText.h"

#include <QString>

namespace ulangstrings {
extern TText stabrun, stabedit, stabconsole, stabterminal, stabinterface;
extern TText sbuttonconnect, sbuttondisconnect, sbuttonvalreset, sbuttonfullwindow,
    sbuttonfullscreen;
extern TText sbuttondelete, sbuttoninstad, sbuttoninstchart, sbuttoninsttext, sbuttoninstswitches,
    sbuttoninstopt, sbuttoninstext, sbuttonkanalliste, sbuttonhintergrund;
extern TText sbuttonclear, sbuttonentf, sbuttoncom, sbuttonudp, sbuttontest;
extern TText sdatei;
extern TText shelpcons, shelpterm, shelpinterf;
// Status texts of the connection field.
extern TText sterconnecting, sterconnec, sterdiscon;
// Start-up.
extern TText sfileopenerror;
} // namespace ulangstrings
