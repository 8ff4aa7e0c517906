// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uViewMode.h"

#include "app/uMain.h"
#include "datapath/uTerminal.h"

#include <QBoxLayout>
#include <QScreen>
#include <QShortcut>

namespace {
// Module state; while form is null every public call returns early.
TMainForm* form = nullptr;
int mode = vmNormal;
// Window state before full screen, restored when it ends.
bool savedMaximized = false;
QRect savedBounds;

// Where the status field sits in the header's row while the strip borrows it.
int statusSlot = -1;

// The connection status goes with the strip: the header that shows it is hidden.
void BorrowStatusField(QWidget* strip) {
    auto* header = form->Header->layout();
    // Searches the header's nested box layouts for the status field; the statusSlot test ends the
    // search at the first match.
    for (int i = 0; header && i < header->count() && statusSlot < 0; ++i)
        if (auto* box = qobject_cast<QBoxLayout*>(header->itemAt(i)->layout()))
            if (const int at = box->indexOf(form->StatusField); at >= 0) {
                statusSlot = at;
                box->removeWidget(form->StatusField);
            }
    auto* stripRow = qobject_cast<QBoxLayout*>(strip->layout());
    stripRow->addSpacing(4);
    stripRow->addWidget(form->StatusField, 0, Qt::AlignVCenter);
    stripRow->addSpacing(4);
    strip->resize(strip->sizeHint());
}

void ReturnStatusField(QWidget* strip) {
    auto* stripRow = qobject_cast<QBoxLayout*>(strip->layout());
    // Returns early when this strip does not hold the field, so ShowMenue can call it for both
    // strips.
    if (!stripRow || stripRow->indexOf(form->StatusField) < 0) return;
    // The field and the spacings around it, at the end of the row.
    stripRow->removeWidget(form->StatusField);
    // After the field is removed, the last two items are the spacings added around it.
    delete stripRow->takeAt(stripRow->count() - 1);
    delete stripRow->takeAt(stripRow->count() - 1);
    strip->resize(strip->sizeHint());
    // Reparented to the header before insertion, then put back at its saved index in the first
    // nested box layout.
    form->StatusField->setParent(form->Header);
    if (auto* header = form->Header->layout())
        for (int i = 0; i < header->count(); ++i)
            if (auto* box = qobject_cast<QBoxLayout*>(header->itemAt(i)->layout())) {
                box->insertWidget(statusSlot, form->StatusField, 0, Qt::AlignVCenter);
                break;
            }
    form->StatusField->show();
    statusSlot = -1;
}

void HideMenue(QWidget* strip) {
    form->Header->hide();
    // Borrowed first: the strip is placed at the right edge by its new width.
    BorrowStatusField(strip);
    form->Arrange();
    form->EscapeViewMode->setEnabled(true);
    strip->show();
    strip->raise();
    // The alive indicator moves onto the strip and shows only while the terminal is connected.
    form->Alive->setParent(strip);
    form->Alive->move(22, 2);
    form->Alive->setVisible(Terminal->Connected());
    form->Alive->raise();
}

void ShowMenue() {
    form->EscapeViewMode->setEnabled(false);
    ReturnStatusField(form->FullWindowMenu);
    ReturnStatusField(form->FullScreenMenu);
    form->Header->show();
    form->StatusField->show();
    form->FullWindowMenu->hide();
    form->FullScreenMenu->hide();
    form->Arrange();
    // The alive indicator goes back to the menu.
    form->PlaceAliveOnMenue();
}
} // namespace

void TViewMode::SetForm(TMainForm* f) {
    form = f;
    // A new form always starts in normal mode.
    mode = vmNormal;
}

int TViewMode::Mode() {
    return mode;
}
bool TViewMode::SavedMaximized() {
    return savedMaximized;
}
QRect TViewMode::SavedBounds() {
    return savedBounds;
}

void TViewMode::FullWindow() {
    // Only from normal mode: switching between the two full modes needs a return to normal first.
    if (!form || mode != vmNormal) return;
    mode = vmFullWindow;
    HideMenue(form->FullWindowMenu);
}

void TViewMode::StopFullWindow() {
    if (!form || mode == vmNormal) return;
    mode = vmNormal;
    ShowMenue();
}

void TViewMode::FullScreen() {
    if (!form || mode != vmNormal) return;
    mode = vmFullScreen;
    savedMaximized = form->isMaximized();
    // Saved before the window changes, so StopFullScreen can restore them.
    savedBounds = form->geometry();
    HideMenue(form->FullScreenMenu);
    // The monitor the window is on, not the primary one.
    QScreen* screen = form->screen();
    if (screen) form->setGeometry(screen->geometry());
    form->showFullScreen();
}

void TViewMode::StopFullScreen() {
    if (!form || mode == vmNormal) return;
    // Window geometry is restored only after full screen; leaving full window only shows the menu
    // again.
    const bool wasFullScreen = mode == vmFullScreen;
    mode = vmNormal;
    if (wasFullScreen) {
        // A maximized window returns maximized; otherwise it gets its saved bounds back after
        // showNormal.
        if (savedMaximized) {
            form->showMaximized();
        } else {
            form->showNormal();
            form->setGeometry(savedBounds);
        }
    }
    ShowMenue();
}
