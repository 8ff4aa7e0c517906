#include "app/ulangstrings.h"

namespace ulangstrings {
QString stabrun = QStringLiteral("Ausführen");
QString stabedit = QStringLiteral("Bearbeiten");
QString stabconsole = QStringLiteral("Konsole");
QString stabterminal = QStringLiteral("Terminal");
QString stabinterface = QStringLiteral("Schnittstelle");

QString sbuttonconnect = QStringLiteral("Verbinden");
QString sbuttondisconnect = QStringLiteral("Trennen");
QString sbuttonvalreset = QStringLiteral("Werte löschen");
QString sbuttonfullwindow = QStringLiteral("Vollfenster");
QString sbuttonfullscreen = QStringLiteral("Vollbild");

QString sbuttondelete = QStringLiteral("Entfernen");
QString sbuttoninstad = QStringLiteral("Analog/Digital");
QString sbuttoninstchart = QStringLiteral("Diagramme");
QString sbuttoninsttext = QStringLiteral("Textinstrumente");
QString sbuttoninstswitches = QStringLiteral("Schaltinstrumente");
QString sbuttoninstopt = QStringLiteral("Optische Instr.");
QString sbuttoninstext = QStringLiteral("Erweiterte Instr.");
QString sbuttonkanalliste = QStringLiteral("Kanalliste");
QString sbuttonhintergrund = QStringLiteral("Hintergrund");

QString sbuttonclear = QStringLiteral("Anzeige Löschen");
QString sbuttonentf = QStringLiteral("Entfernen");
QString sbuttoncom = QStringLiteral("Serielle");
QString sbuttonudp = QStringLiteral("UDP-Verbindung");
QString sbuttontest = QStringLiteral("Verbindungstest");

QString sdatei = QStringLiteral("Datei");

QString shelpcons = QStringLiteral(
    "Wenn aktiviert, zeigt die Konsole alle Werte und Zeichenketten an, die über Kanal 0 "
    "eingehen. Kanal 0 ist reserviert für die Konsole. Zeilenumbrüche werden mit \"\\n\" "
    "erzeugt. Bsp: \"#0F12,3;\" (=\"12,3\") oder \"#0SEins\\n;\" (=\"Eins\" mit Umbruch).");
QString shelpterm = QStringLiteral(
    "Wenn aktiviert, zeigt das Terminal alle eingehenden Zeichen der in "
    "\"Terminalschnittstelle\" ausgewählten Schnittstelle an. Gültige Befehle dieser "
    "Schnittstelle werden im rechten Fenster aufgelistet. Das 'x' zeigt an, dass der Befehl an "
    "ein Instrument weitergeleitet wurde.");
QString shelpinterf = QStringLiteral(
    "Es können mehrere Schnittstellen eingerichtet werden. Bei aktiviertem Kanalfilter werden "
    "nur Befehle mit Kanälen innerhalb der angegebenen Bereiche entgegengenommen (Eingang) und "
    "gesendet (Ausgang). Kanal #0 bis #49 sind Broadcast-Kanäle (nicht filterbar).");

QString sterconnecting = QStringLiteral("Verbinden...");
QString sterconnec = QStringLiteral("Verbunden");
QString sterdiscon = QStringLiteral("Getrennt");

QString sfileopenerror = QStringLiteral("Fehler beim Öffnen der Datei");
} // namespace ulangstrings
