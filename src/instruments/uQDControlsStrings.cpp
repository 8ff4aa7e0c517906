/*
 * Defines the shared property-page captions declared in the header, one QString each, holding the
 * German defaults. They are plain mutable globals, not constants, so the language switch can
 * assign new texts before the page builders run again.
 */
#include "instruments/uQDControlsStrings.h"

namespace uqdcontrols {
QString sname = QStringLiteral("Name");
QString sshow = QStringLiteral("Zeigen");
QString sunit = QStringLiteral("Einheit");
QString sposition = QStringLiteral("Position");
QString sposx = QStringLiteral("X =");
QString sposy = QStringLiteral("Y =");
QString ssize = QStringLiteral("Abmaße");
QString swidth = QStringLiteral("Breite");
QString sheight = QStringLiteral("Höhe");
QString sdecimals = QStringLiteral("Nachkommastellen");
QString sfixeddecimals = QStringLiteral("Feste Kommastellen");
QString sfont = QStringLiteral("Schriftart");
QString sbckgndcolor = QStringLiteral("Hintergrundfarbe");
QString sframecolor = QStringLiteral("Rahmenfarbe");
QString sframewidth = QStringLiteral("Rahmenbreite");
} // namespace uqdcontrols
