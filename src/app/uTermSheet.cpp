/*
 * Builds the terminal page's hidden light-grey view and its ribbon: the action group from the
 * ribbon's shared set, then a port choice and a help group placed by fixed pixel values. Entering
 * the page only shows the live view; nothing here fills the port choice or connects its widgets.
 */
#include "app/uTermSheet.h"

#include "app/ulangstrings.h"

namespace utermsheet {
TText sgroupaction{"tmainform.grouptermaction.caption", "Aktion"};
TText sactive{"tmainform.checkbox1.caption", "Terminal aktiv"};
TText sgroupports{"tmainform.grouptermports.caption", "Schnittstelle"};
TText sgroupchoice{"tmainform.grouptermchoice.caption", "Auswahl"};
TText sportchoice{"tmainform.labeltermport.caption", "Terminalschnittstelle:"};
TText sgrouphelp{"tmainform.grouptermhelp.caption", "Hilfe"};
} // namespace utermsheet

TTermPage::TTermPage(TPageHost& host) : TPage(host), view_(new TPanel(host.ViewArea(), 0xF0F0F0)) {
    using namespace utermsheet;
    view_->hide();
    TRibbon* r = Ribbon();
    const TRibbon::TActionGroups actions =
        r->ActionGroups(sgroupaction, sactive, sgroupports, host);
    CheckBox1 = actions.Active;
    StatusFrame = actions.Lamp;
    ButtonClear = actions.Clear;
    ButtonConnect3 = actions.Connect;
    ButtonDisconnect3 = actions.Disconnect;

    r->Group(sgroupchoice, 297, 220);
    r->Label(sportchoice, QRect(305, 20, 204, 24));
    ComboPortChoice = new QComboBox(r);
    // Placed by absolute geometry on the ribbon, not through a layout.
    ComboPortChoice->setGeometry(305, 50, 204, 28);

    r->Group(sgrouphelp, 517, 420);
    MemoHelpTerm = r->HelpMemo(ulangstrings::shelpterm, 525);
}

void TTermPage::Enter() {
    ShowLiveView();
}
