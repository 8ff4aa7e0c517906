/*
 * Builds the console page's ribbon and its view. The constructor makes the view as a hidden panel
 * in the page host's view area. It takes the action group shared with other pages from the ribbon
 * (active box, lamp, clear, connect, disconnect). It then adds an options group and a help group.
 * The options group holds the text and background colour swatches, a font button, the recording
 * box with its lamp, and a file button. Enter only brings up the live view.
 */
#include "app/uConsoleSheet.h"

#include "app/uHubGui.h"
#include "app/uRibbonButton.h"
#include "app/ulangstrings.h"

namespace uconsolesheet {
TText sgroupaction{"tmainform.groupconsaction.caption", "Aktion"};
TText sactive{"tmainform.checkboxconsactive.caption", "Konsole aktiv"};
TText sgroupports{"tmainform.groupconsports.caption", "Schnittstelle"};
TText sgroupoptions{"tmainform.groupconsoptions.caption", "Optionen"};
TText sfont{"tmainform.labelconsfont.caption", "Schriftart"};
TText srecord{"tmainform.checkboxconsrec.caption", "Dateiaufzeichnung"};
TText sgrouphelp{"tmainform.groupconshelp.caption", "Hilfe"};
} // namespace uconsolesheet

namespace {
// Frame colour of the colour swatches at rest; the second is shown while the pointer is over a
// swatch.
constexpr std::uint32_t kSwatchFrame = 0xB4B4B4;
constexpr std::uint32_t kSwatchHoverFrame = 0xD0A886;
} // namespace

TConsolePage::TConsolePage(TPageHost& host)
    : TPage(host), view_(new TPanel(host.ViewArea(), kViewColor)) {
    using namespace uconsolesheet;
    // Stays hidden when made; Enter brings up the live view.
    view_->hide();
    TRibbon* r = Ribbon();
    const TRibbon::TActionGroups actions =
        r->ActionGroups(sgroupaction, sactive, sgroupports, host);
    CheckBoxConsActive = actions.Active;
    StatusFrame1 = actions.Lamp;
    ButtonClear1 = actions.Clear;
    ButtonConnect2 = actions.Connect;
    ButtonDisconnect2 = actions.Disconnect;

    r->Group(sgroupoptions, 297, 220);
    r->Label(sfont, QRect(305, 20, 66, 26));
    ConsFontColor = new TPanel(r, kTextColor);
    ConsFontColor->setGeometry(376, 18, 30, 30);
    ConsBackColor = new TPanel(r, kViewColor);
    ConsBackColor->setGeometry(410, 18, 30, 30);
    // Both swatches get the same frame and hand cursor. The hover lambdas run in the swatch's own
    // context, so their connections end with the swatch.
    for (TPanel* swatch : {ConsFontColor, ConsBackColor}) {
        swatch->SetFrame(kSwatchFrame);
        swatch->setCursor(Qt::PointingHandCursor);
        connect(swatch, &TPanel::entered, swatch,
                [swatch] { swatch->SetFrame(kSwatchHoverFrame); });
        connect(swatch, &TPanel::left, swatch, [swatch] { swatch->SetFrame(kSwatchFrame); });
    }
    RibbonButton1 = r->Small(nullptr, "schriftart", 444, 18, 30);
    CheckBoxConsRec = r->CheckBox(srecord, QRect(305, 54, 150, 26));
    StatusFrameConsRec = r->Lamp(458, 61);
    RibbonButton2 = r->Small(nullptr, "datei", 478, 52, 30);

    r->Group(sgrouphelp, 517, 420);
    MemoHelpCons = r->HelpMemo(ulangstrings::shelpcons, 525);
}

void TConsolePage::Enter() {
    ShowLiveView();
}
