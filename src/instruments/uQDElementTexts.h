// SPDX-License-Identifier: GPL-3.0-or-later
// Captions that every instrument kind's property page shares. They hold the German
// defaults; the language switch replaces them and then re-runs the page builders.
#pragma once

#include "ui/uText.h"

#include <QString>

namespace uqdcontrols {
extern TText sname, sshow, sunit;
// Joins a name and its unit in a caption ("Pegel in m").
extern TText sunitin;
extern TText sposition, sposx, sposy;
extern TText ssize, swidth, sheight;
extern TText sdecimals, sfixeddecimals;
extern TText sfont, sbckgndcolor, sframecolor, sframewidth;
} // namespace uqdcontrols
