// SPDX-License-Identifier: GPL-3.0-or-later
// Translatable texts of the main window. They hold the German defaults; the
// language switch replaces them and then re-labels the window.
#pragma once

#include "ui/uText.h"

#include <QString>

namespace ulangstrings {
extern TText stabrun, stabedit, stabconsole, stabterminal, stabinterface;
extern TText sbuttonconnect, sbuttondisconnect, sbuttonresetvalues, sbuttonfullwindow,
    sbuttonfullscreen;
extern TText sbuttondeleteinstrument, sbuttoninstanalogdigital, sbuttoninstchart, sbuttoninsttext,
    sbuttoninstswitches, sbuttoninstoptical, sbuttoninstextended, sbuttonchannellist,
    sbuttonbackground;
extern TText sbuttonclear, sbuttonremoveport, sbuttonserial, sbuttonudp, sbuttontest;
extern TText sfile;
extern TText shelpconsole, shelpterminal, shelpinterface;
// Status texts of the connection field.
extern TText sstatusconnecting, sstatusconnected, sstatusdisconnected;
// Start-up.
extern TText sfileopenerror;
} // namespace ulangstrings
