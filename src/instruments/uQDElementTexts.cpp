// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDElementTexts.h"

namespace uqdcontrols {
// Each text pairs a lookup key with its German default, and the language switch finds the text by
// that key.
TText sname{"uqdcontrols.sname", "Name"};
TText sshow{"uqdcontrols.sshow", "Zeigen"};
TText sunit{"uqdcontrols.sunit", "Einheit"};
// Its key sits under "uqdanalogdisp", not "uqdcontrols" like its neighbours, so a translation has
// to supply it under that name.
TText sunitin{"uqdanalogdisp.sunitin", " in "};
TText sposition{"uqdcontrols.sposition", "Position"};
TText sposx{"uqdcontrols.sposx", "X ="};
TText sposy{"uqdcontrols.sposy", "Y ="};
TText ssize{"uqdcontrols.ssize", "Abmaße"};
TText swidth{"uqdcontrols.swidth", "Breite"};
TText sheight{"uqdcontrols.sheight", "Höhe"};
TText sdecimals{"uqdcontrols.sdecimals", "Nachkommastellen"};
TText sfixeddecimals{"uqdcontrols.sfixeddecimals", "Feste Kommastellen"};
TText sfont{"uqdcontrols.sfont", "Schriftart"};
TText sbckgndcolor{"uqdcontrols.sbckgndcolor", "Hintergrundfarbe"};
TText sframecolor{"uqdcontrols.sframecolor", "Rahmenfarbe"};
TText sframewidth{"uqdcontrols.sframewidth", "Rahmenbreite"};
} // namespace uqdcontrols
