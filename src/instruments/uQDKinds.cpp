// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDKinds.h"

#include "instruments/uQDAnalogDisp.h"
#include "instruments/uQDBargraph.h"
#include "instruments/uQDButton.h"
#include "instruments/uQDFileRec.h"
#include "instruments/uQDInOut.h"
#include "instruments/uQDKind.h"
#include "instruments/uQDLed.h"
#include "instruments/uQDMultiTimeChart.h"
#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDNumericOut.h"
#include "instruments/uQDPicture.h"
#include "instruments/uQDRemoteLabel.h"
#include "instruments/uQDStringSend.h"
#include "instruments/uQDSwitch.h"
#include "instruments/uQDTimeChart.h"

#include <QObject>
#include <array>

// The palette items: captions of the window's stored layout.
namespace uqdkinds {
// Palette captions, each a text key with a German default; the rows of kKinds hold references to
// these objects, not copies, so they stay defined at namespace scope for as long as the table.
TText snumericdisp{"tmainform.buttonadddigital.caption", "Numerische Anzeige"};
TText snumericout{"tmainform.menuitem1.caption", "Numerische Ausgabe"};
TText sanalogdisp{"tmainform.buttonaddgraph.caption", "Analogeanzeige/-schieber"};
TText sbargraph{"tmainform.buttonaddbargraph.caption", "Balkenanzeige"};
TText stimechart{"tmainform.buttonaddtimechart.caption", "Zeitdiagramm"};
TText smultitimechart{"tmainform.buttonaddmultitimechart.caption", "Mehrfachzeitdiagramm"};
TText sremotelabel{"tmainform.buttonaddremotelabel.caption", "Fernanzeige"};
TText sstringsend{"tmainform.buttonaddstringsend.caption", "Zeichenausgabe"};
TText sbutton{"tmainform.buttonaddbutton.caption", "Taster"};
TText sswitch{"tmainform.buttonaddswitch.caption", "Schaltleiste"};
TText sled{"tmainform.buttonaddled.caption", "LED-Anzeige"};
TText spicture{"tmainform.buttonaddpicture.caption", "Bildanzeige"};
TText sinout{"tmainform.buttonaddinout.caption", "E/A-Kanal"};
TText sfilerec{"tmainform.buttonaddfilerec.caption", "Dateirekorder"};
} // namespace uqdkinds

namespace {
using namespace uqdkinds;

// clang-format off
const std::array<TKindRow, ikKindCount> kKinds{{
    {ikNumericDisp,    "QDNUMERICDISP",    snumericdisp,    pgAnalogDigital, "kind_numericdisp",    &RegisterKindOf<TQDNumericDisp>},
    {ikNumericOut,     "QDNUMERICOUT",     snumericout,     pgAnalogDigital, "kind_numericout",     &RegisterKindOf<TQDNumericOut>},
    {ikAnalogDisp,     "QDANALOGDISP",     sanalogdisp,     pgAnalogDigital, "kind_analogdisp",     &RegisterKindOf<TQDAnalogDisp>},
    {ikBargraph,       "QDBarGraph",       sbargraph,       pgAnalogDigital, "kind_bargraph",       &RegisterKindOf<TQDBargraph>},
    {ikTimeChart,      "QDTIMECHART",      stimechart,      pgCharts,        "kind_timechart",      &RegisterKindOf<TQDTimeChart>},
    {ikMultiTimeChart, "QDMULTITIMECHART", smultitimechart, pgCharts,        "kind_multitimechart", &RegisterKindOf<TQDMultiTimeChart>},
    {ikRemoteLabel,    "QDREMOTELABEL",    sremotelabel,    pgText,          "kind_remotelabel",    &RegisterKindOf<TQDRemoteLabel>},
    {ikStringSend,     "QDSTRINGSEND",     sstringsend,     pgText,          "kind_stringsend",     &RegisterKindOf<TQDStringSend>},
    {ikButton,         "QDBUTTON",         sbutton,         pgSwitches,      "kind_button",         &RegisterKindOf<TQDButton>},
    {ikSwitch,         "QDSWITCH",         sswitch,         pgSwitches,      "kind_switch",         &RegisterKindOf<TQDSwitch>},
    {ikLed,            "QDLED",            sled,            pgOptical,       "kind_led",            &RegisterKindOf<TQDled>},
    {ikPicture,        "QDPICTURE",        spicture,        pgOptical,       "kind_picture",        &RegisterKindOf<TQDPicture>},
    {ikInOut,          "QDINOUT",          sinout,          pgExtended,      "kind_inout",          &RegisterKindOf<TQDInOut>},
    {ikFileRec,        "QDFILEREC",        sfilerec,        pgExtended,      "kind_filerec",        &RegisterKindOf<TQDFileRec>},
}};
// clang-format on
} // namespace

// A view over the fixed array of ikKindCount rows, in the order the rows are written, which is
// palette order.
std::span<const TKindRow> KindTable() {
    return kKinds;
}

// Indexes the array directly by the kind's value, so row k must carry kind k, and the kind must
// lie below ikKindCount.
const TKindRow& KindRow(TInstrumentKind kind) {
    return kKinds[std::size_t(kind)];
}

void RegisterInstrumentKinds() {
    // A row without a Register function is skipped; every row written here has one.
    for (const TKindRow& row : kKinds)
        if (row.Register) row.Register(row);
    // The initializer of a function-local static runs once, so calling RegisterInstrumentKinds
    // again registers the rows again but connects the language signal only once; otherwise each
    // call would add another connection and every element would get LanguageChanged several times
    // per switch.
    static const bool followsLanguage = [] {
        QObject::connect(&TTexts::Notifier(), &TLanguageNotifier::Changed, [] {
            // On each language change, every existing element is told to take up the new texts.
            TQDElement::ForEachElement([](TQDElement* e) { e->LanguageChanged(); });
        });
        return true;
    }();
    (void)followsLanguage;
}
