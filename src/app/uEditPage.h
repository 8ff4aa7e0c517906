// SPDX-License-Identifier: GPL-3.0-or-later
// The edit page ("Bearbeiten"): delete the marked instruments, undo and redo, add
// instruments from the six palettes, the channel list and the sheet background. Its view is the
// worksheet view in edit mode. The palettes are made from the table of kinds.
#pragma once

#include "app/uPage.h"
#include "instruments/uQDKinds.h"

#include <QAction>
#include <QMenu>
#include <array>

class TRibbonButton;

class TEditPage : public TPage {
    Q_OBJECT
public:
    explicit TEditPage(TPageHost& host);

    QWidget* View() const override;
    void Enter() override;

    TRibbonButton* ButtonDelete;
    TRibbonButton* ButtonUndo;
    TRibbonButton* ButtonRedo;
    // Ctrl+Z; Ctrl+Y and Ctrl+Shift+Z. On the whole window: every change can be undone.
    QAction* ActionUndo;
    QAction* ActionRedo;
    TRibbonButton* ButtonKanalliste;
    TRibbonButton* ButtonHintergrund;
    // The button that opens a group's palette.
    TRibbonButton* PaletteButton(TPaletteGroup group) const { return buttons_[group]; }
    QMenu* Palette(TPaletteGroup group) const { return palettes_[group]; }
    // The palette item of a kind.
    QAction* PaletteAction(TInstrumentKind kind) const;

    // Where a pop-up opens for a button: 2 pixels below it, left-aligned, in screen
    // coordinates.
    static QPoint PopupPoint(const QWidget* button);

private:
    void BuildPalettes();
    void BuildUndo();
    void UpdateUndoButtons();

    std::array<TRibbonButton*, pgGroupCount> buttons_{};
    std::array<QMenu*, pgGroupCount> palettes_{};
    std::array<QAction*, ikKindCount> actions_{};
    bool undoWatched_ = false;
};
