// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uEditPage.h"

#include "app/uFileHandling.h"
#include "app/uHubGui.h"
#include "app/uLangStrings.h"
#include "app/uRibbonButton.h"
#include "instruments/uQDElement.h"
#include "ports/uPorts.h"
#include "workspace/uEditMode.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheet.h"
#include "workspace/uSheetBackground.h"
#include "workspace/uTabLeiste.h"
#include "workspace/uUndo.h"

namespace ueditpage {
TText sgroupedit{"tmainform.groupeditedit.caption", "Bearbeiten"};
TText sgroupadd{"tmainform.groupeditadd.caption", "Instrumente Hinzufügen"};
TText sgrouptools{"tmainform.groupedittools.caption", "Hilfsmittel"};
TText sbuttonundo{"tmainform.buttonundo.caption", "Rückgängig"};
TText sbuttonredo{"tmainform.buttonredo.caption", "Wiederholen"};
} // namespace ueditpage

namespace {
// The palette buttons, in the order of the palette groups.
struct TPaletteButton {
    const TText& Caption;
    const char* Picture;
    int Row, Column;
};
// Indexed by palette group number, so the order must follow the groups. Rows 0–1 and columns 0–2
// put the six buttons in two rows of three.
const TPaletteButton kPaletteButtons[pgGroupCount] = {
    {ulangstrings::sbuttoninstanalogdigital, "inst_ad", 0, 0},
    {ulangstrings::sbuttoninstchart, "inst_chart", 1, 0},
    {ulangstrings::sbuttoninsttext, "inst_text", 0, 1},
    {ulangstrings::sbuttoninstswitches, "inst_switch", 1, 1},
    {ulangstrings::sbuttoninstoptical, "inst_opt", 0, 2},
    {ulangstrings::sbuttoninstextended, "inst_ext", 1, 2},
};
} // namespace

// The order matters: buttons_ is filled by the loop below before BuildPalettes reads it, and the
// undo buttons exist before BuildUndo connects them.
TEditPage::TEditPage(TPageHost& host) : TPage(host) {
    using namespace ulangstrings;
    using namespace ueditpage;
    TRibbon* r = Ribbon();
    r->Group(sgroupedit);
    ButtonDelete = r->Large(sbuttondeleteinstrument, "entfernen");
    // As in the palette loop, the last two numbers are row and column.
    ButtonUndo = r->Small(&sbuttonundo, "rueckgaengig", 0, 1);
    ButtonRedo = r->Small(&sbuttonredo, "wiederholen", 1, 1);

    r->Group(sgroupadd);
    for (int g = 0; g < pgGroupCount; ++g) {
        const TPaletteButton& b = kPaletteButtons[g];
        buttons_[std::size_t(g)] = r->Small(&b.Caption, b.Picture, b.Row, b.Column);
    }

    r->Group(sgrouptools);
    ButtonKanalliste = r->Small(&sbuttonchannellist, "kanalliste", 0);
    ButtonHintergrund = r->Small(&sbuttonbackground, "hintergrund", 1);

    connect(ButtonDelete, &TRibbonButton::clicked, this, [] { TEditPanel::DeleteMarked(); });
    connect(ButtonKanalliste, &TRibbonButton::clicked, this, [this] {
        Host.HidePropertyPanel();
        Host.ShowChannelTable();
    });
    connect(ButtonHintergrund, &TRibbonButton::clicked, this, [this] {
        // Opens nothing when there is no current sheet.
        HidePanels();
        if (TSheet* sheet = TSheet::Current()) sheet->Background()->ShowProperties();
    });
    BuildPalettes();
    BuildUndo();
}

void TEditPage::BuildUndo() {
    // The history belongs to the file handling, which is made after the pages.
    auto undo = [] {
        if (TFileHandling* files = FileHandling()) files->Undo().Undo();
    };
    auto redo = [] {
        if (TFileHandling* files = FileHandling()) files->Undo().Redo();
    };
    connect(ButtonUndo, &TRibbonButton::clicked, this, undo);
    connect(ButtonRedo, &TRibbonButton::clicked, this, redo);
    QWidget* window = Host.ViewArea();
    // The actions are added to the window with a window-wide context, so the shortcuts work
    // wherever the focus is in that window.
    ActionUndo = new QAction(window);
    ActionUndo->setShortcut(QKeySequence::Undo);
    ActionRedo = new QAction(window);
    ActionRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* a : {ActionUndo, ActionRedo}) {
        a->setShortcutContext(Qt::WindowShortcut);
        window->addAction(a);
    }
    // The ribbon buttons and the shortcuts run the same lambdas.
    connect(ActionUndo, &QAction::triggered, this, undo);
    connect(ActionRedo, &QAction::triggered, this, redo);
}

void TEditPage::UpdateUndoButtons() {
    TFileHandling* files = FileHandling();
    // Both buttons stay disabled while there is no file handling.
    ButtonUndo->setEnabled(files && files->Undo().CanUndo());
    ButtonRedo->setEnabled(files && files->Undo().CanRedo());
}

void TEditPage::BuildPalettes() {
    for (int g = 0; g < pgGroupCount; ++g) {
        TRibbonButton* button = buttons_[std::size_t(g)];
        // Parented to the ribbon, so each menu is deleted with it.
        auto* menu = new QMenu(Ribbon());
        palettes_[std::size_t(g)] = menu;
        // The group's kinds are kept for the refresh each time the menu opens.
        std::vector<TInstrumentKind> kinds;
        for (const TKindRow& row : KindTable()) {
            if (row.Group != g) continue;
            const TInstrumentKind kind = row.Kind;
            kinds.push_back(kind);
            const QIcon icon(QPixmap::fromImage(PictureOf(row.Picture)));
            // The instrument goes where the user next clicks, or with Return into view.
            QAction* a = menu->addAction(icon, QString(), this, [kind] {
                TEditPanel::BeginPlacement(
                    [kind](TSheet* sheet) { return TQDElement::CreateKind(kind, sheet); });
            });
            Captions.Bind(a, row.Caption, &QAction::setText);
            // Kinds that are not built into this program are offered, but disabled.
            a->setEnabled(false);
            // A kind listed in two groups would keep only the later action here. Kinds in no group
            // stay null.
            actions_[std::size_t(kind)] = a;
        }
        // Availability is asked anew each time the menu opens, so a kind becoming available later
        // is enabled then.
        connect(menu, &QMenu::aboutToShow, menu, [this, kinds] {
            for (TInstrumentKind kind : kinds)
                actions_[std::size_t(kind)]->setEnabled(TQDElement::KindAvailable(kind));
        });
        connect(button, &TRibbonButton::clicked, menu,
                [menu, button] { menu->popup(PopupPoint(button)); });
    }
}

QAction* TEditPage::PaletteAction(TInstrumentKind kind) const {
    // Out of range, for example ikKindCount itself, yields nullptr.
    return kind >= 0 && kind < ikKindCount ? actions_[std::size_t(kind)] : nullptr;
}

QPoint TEditPage::PopupPoint(const QWidget* button) {
    // Example: a button at (100, 20) with height 30 gives (100, 52) in its parent's coordinates,
    // then mapped to screen. A button without a parent gets the point unmapped.
    const QPoint local(button->x(), button->y() + button->height() + 2);
    return button->parentWidget() ? button->parentWidget()->mapToGlobal(local) : local;
}

QWidget* TEditPage::View() const {
    return Host.Worksheets();
}

void TEditPage::Enter() {
    // Editing starts with the hub disconnected. Then the worksheets are put in edit mode with
    // hidden instruments visible, port indicators off and tab editing allowed.
    Host.HubGui().Disconnect();
    TQDElement::HideCompileState();
    Host.ShowView(View());
    TQDElement::SetHiddenVisible(true);
    TRunSheet* sheets = Host.Worksheets();
    if (sheets) sheets->EditMode();
    ProgramPorts().HideIndicators();
    if (sheets) sheets->Strip()->SetEditAllowed(true);
    // Connected only once: without the flag, each Enter would add another connection. File
    // handling may not exist yet on an early Enter, so the connection waits for a later one.
    if (TFileHandling* files = FileHandling(); files && !undoWatched_) {
        undoWatched_ = true;
        connect(&files->Undo(), &TUndo::StateChanged, this, [this] { UpdateUndoButtons(); });
    }
    // Refreshed now, since the history may have changed while another page was shown.
    UpdateUndoButtons();
}
