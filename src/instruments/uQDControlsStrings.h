// Captions that every instrument kind's property page shares. They hold the German
// defaults; the language switch replaces them and then re-runs the page builders.
#pragma once

#include <QString>

namespace uqdcontrols {
extern QString sname, sshow, sunit;
extern QString sposition, sposx, sposy;
extern QString ssize, swidth, sheight;
extern QString sdecimals, sfixeddecimals;
extern QString sfont, sbckgndcolor, sframecolor, sframewidth;
} // namespace uqdcontrols
