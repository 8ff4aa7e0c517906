// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ulangstrings.h"

namespace ulangstrings {
// Each text's key is its variable name with the namespace in front, so every variable has its own
// key, while the second argument is the German default shown until a language switch replaces it.
TText stabrun{"ulangstrings.stabrun", "Ausführen"};
TText stabedit{"ulangstrings.stabedit", "Bearbeiten"};
TText stabconsole{"ulangstrings.stabconsole", "Konsole"};
TText stabterminal{"ulangstrings.stabterminal", "Terminal"};
TText stabinterface{"ulangstrings.stabinterface", "Schnittstelle"};

TText sbuttonconnect{"ulangstrings.sbuttonconnect", "Verbinden"};
TText sbuttondisconnect{"ulangstrings.sbuttondisconnect", "Trennen"};
TText sbuttonvalreset{"ulangstrings.sbuttonvalreset", "Werte löschen"};
TText sbuttonfullwindow{"ulangstrings.sbuttonfullwindow", "Vollfenster"};
TText sbuttonfullscreen{"ulangstrings.sbuttonfullscreen", "Vollbild"};

// This text and sbuttonentf share the same German default but have separate keys, so a translation
// can word the two buttons differently.
TText sbuttondelete{"ulangstrings.sbuttondelete", "Entfernen"};
TText sbuttoninstad{"ulangstrings.sbuttoninstad", "Analog/Digital"};
TText sbuttoninstchart{"ulangstrings.sbuttoninstchart", "Diagramme"};
TText sbuttoninsttext{"ulangstrings.sbuttoninsttext", "Textinstrumente"};
TText sbuttoninstswitches{"ulangstrings.sbuttoninstswitches", "Schaltinstrumente"};
TText sbuttoninstopt{"ulangstrings.sbuttoninstopt", "Optische Instr."};
TText sbuttoninstext{"ulangstrings.sbuttoninstext", "Erweiterte Instr."};
TText sbuttonkanalliste{"ulangstrings.sbuttonkanalliste", "Kanalliste"};
TText sbuttonhintergrund{"ulangstrings.sbuttonhintergrund", "Hintergrund"};

TText sbuttonclear{"ulangstrings.sbuttonclear", "Anzeige Löschen"};
TText sbuttonentf{"ulangstrings.sbuttonentf", "Entfernen"};
TText sbuttoncom{"ulangstrings.sbuttoncom", "Serielle"};
TText sbuttonudp{"ulangstrings.sbuttonudp", "UDP-Verbindung"};
TText sbuttontest{"ulangstrings.sbuttontest", "Verbindungstest"};

TText sdatei{"ulangstrings.sdatei", "Datei"};

// In the C++ literal, \" gives a quotation mark and \\n gives a backslash followed by n, so the
// help shows the two characters a sender types, not a line break.
TText shelpcons{
    "ulangstrings.shelpcons",
    "Wenn aktiviert, zeigt die Konsole alle Werte und Zeichenketten an, die über Kanal 0 "
    "eingehen. Kanal 0 ist reserviert für die Konsole. Zeilenumbrüche werden mit \"\\n\" "
    "erzeugt. Bsp: \"#0F12,3;\" (=\"12,3\") oder \"#0SEins\\n;\" (=\"Eins\" mit Umbruch)."};
// Adjacent string literals join into one text at compile time, so a long help stays a single
// translatable entry under one key.
TText shelpterm{
    "ulangstrings.shelpterm",
    "Wenn aktiviert, zeigt das Terminal alle eingehenden Zeichen der in "
    "\"Terminalschnittstelle\" ausgewählten Schnittstelle an. Gültige Befehle dieser "
    "Schnittstelle werden im rechten Fenster aufgelistet. Das 'x' zeigt an, dass der Befehl an "
    "ein Instrument weitergeleitet wurde."};
TText shelpinterf{
    "ulangstrings.shelpinterf",
    "Es können mehrere Schnittstellen eingerichtet werden. Bei aktiviertem Kanalfilter werden "
    "nur Befehle mit Kanälen innerhalb der angegebenen Bereiche entgegengenommen (Eingang) und "
    "gesendet (Ausgang). Kanal #0 bis #49 sind Broadcast-Kanäle (nicht filterbar)."};

TText sterconnecting{"ulangstrings.sterconnecting", "Verbinden..."};
TText sterconnec{"ulangstrings.sterconnec", "Verbunden"};
TText sterdiscon{"ulangstrings.sterdiscon", "Getrennt"};

TText sfileopenerror{"ulangstrings.sfileopenerror", "Fehler beim Öffnen der Datei"};
} // namespace ulangstrings
