// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uLangStrings.h"

namespace ulangstrings {
// Each text pairs a catalogue key with its German default. The language switch looks a translation
// up by this key together with the German text, so changing either string loses the existing
// translation. The five tab captions are handed to the tab bar in this order, which is the order
// of the pages.
TText stabrun{"ulangstrings.stabrun", "Ausführen"};
TText stabedit{"ulangstrings.stabedit", "Bearbeiten"};
TText stabconsole{"ulangstrings.stabconsole", "Konsole"};
TText stabterminal{"ulangstrings.stabterminal", "Terminal"};
TText stabinterface{"ulangstrings.stabinterface", "Schnittstelle"};

TText sbuttonconnect{"ulangstrings.sbuttonconnect", "Verbinden"};
TText sbuttondisconnect{"ulangstrings.sbuttondisconnect", "Trennen"};
// The key need not follow the variable name: this text and the two delete texts below are found in
// the catalogues under the key written here, not under one derived from the variable.
TText sbuttonresetvalues{"ulangstrings.sbuttonvalreset", "Werte löschen"};
TText sbuttonfullwindow{"ulangstrings.sbuttonfullwindow", "Vollfenster"};
TText sbuttonfullscreen{"ulangstrings.sbuttonfullscreen", "Vollbild"};

TText sbuttondeleteinstrument{"ulangstrings.sbuttondelete", "Entfernen"};
TText sbuttoninstanalogdigital{"ulangstrings.sbuttoninstad", "Analog/Digital"};
TText sbuttoninstchart{"ulangstrings.sbuttoninstchart", "Diagramme"};
TText sbuttoninsttext{"ulangstrings.sbuttoninsttext", "Textinstrumente"};
TText sbuttoninstswitches{"ulangstrings.sbuttoninstswitches", "Schaltinstrumente"};
TText sbuttoninstoptical{"ulangstrings.sbuttoninstopt", "Optische Instr."};
TText sbuttoninstextended{"ulangstrings.sbuttoninstext", "Erweiterte Instr."};
TText sbuttonchannellist{"ulangstrings.sbuttonkanalliste", "Kanalliste"};
TText sbuttonbackground{"ulangstrings.sbuttonhintergrund", "Hintergrund"};

TText sbuttonclear{"ulangstrings.sbuttonclear", "Anzeige Löschen"};
// This has the same German default as the instrument delete text but a key of its own, so a
// language can word the two differently.
TText sbuttonremoveport{"ulangstrings.sbuttonentf", "Entfernen"};
TText sbuttonserial{"ulangstrings.sbuttoncom", "Serielle"};
TText sbuttonudp{"ulangstrings.sbuttonudp", "UDP-Verbindung"};
TText sbuttontest{"ulangstrings.sbuttontest", "Verbindungstest"};

TText sfile{"ulangstrings.sdatei", "Datei"};

// The escaped backslash puts a literal backslash-n into the text, as it must be typed in a
// command; it is not a line break of the help text.
TText shelpconsole{
    "ulangstrings.shelpcons",
    "Wenn aktiviert, zeigt die Konsole alle Werte und Zeichenketten an, die über Kanal 0 "
    "eingehen. Kanal 0 ist reserviert für die Konsole. Zeilenumbrüche werden mit \"\\n\" "
    "erzeugt. Bsp: \"#0F12,3;\" (=\"12,3\") oder \"#0SEins\\n;\" (=\"Eins\" mit Umbruch)."};
TText shelpterminal{
    "ulangstrings.shelpterm",
    "Wenn aktiviert, zeigt das Terminal alle eingehenden Zeichen der in "
    "\"Terminalschnittstelle\" ausgewählten Schnittstelle an. Gültige Befehle dieser "
    "Schnittstelle werden im rechten Fenster aufgelistet. Das 'x' zeigt an, dass der Befehl an "
    "ein Instrument weitergeleitet wurde."};
TText shelpinterface{
    "ulangstrings.shelpinterf",
    "Es können mehrere Schnittstellen eingerichtet werden. Bei aktiviertem Kanalfilter werden "
    "nur Befehle mit Kanälen innerhalb der angegebenen Bereiche entgegengenommen (Eingang) und "
    "gesendet (Ausgang). Kanal #0 bis #49 sind Broadcast-Kanäle (nicht filterbar)."};

// The disconnected text is also the status field's first caption in the main window.
TText sstatusconnecting{"ulangstrings.sterconnecting", "Verbinden..."};
TText sstatusconnected{"ulangstrings.sterconnec", "Verbunden"};
TText sstatusdisconnected{"ulangstrings.sterdiscon", "Getrennt"};

TText sfileopenerror{"ulangstrings.sfileopenerror", "Fehler beim Öffnen der Datei"};
} // namespace ulangstrings
