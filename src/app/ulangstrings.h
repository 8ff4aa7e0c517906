// Translatable texts of the main window. They hold the German defaults; the
// language switch replaces them and then re-labels the window.
#pragma once

#include <QString>

namespace ulangstrings {
extern QString stabrun, stabedit, stabconsole, stabterminal, stabinterface;
extern QString sbuttonconnect, sbuttondisconnect, sbuttonvalreset, sbuttonfullwindow,
    sbuttonfullscreen;
extern QString sbuttondelete, sbuttoninstad, sbuttoninstchart, sbuttoninsttext, sbuttoninstswitches,
    sbuttoninstopt, sbuttoninstext, sbuttonkanalliste, sbuttonhintergrund;
extern QString sbuttonclear, sbuttonentf, sbuttoncom, sbuttonudp, sbuttontest;
extern QString sdatei;
extern QString shelpcons, shelpterm, shelpinterf;
// Status texts of the connection field.
extern QString sterconnecting, sterconnec, sterdiscon;
// Start-up.
extern QString sfileopenerror;
} // namespace ulangstrings
