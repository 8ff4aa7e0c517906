// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uViewMode.h"

#include "app/uMain.h"
#include "datapath/uTerminal.h"

#include <QScreen>

namespace {
TMainForm* form = nullptr;
int mode = vmNormal;
bool savedMaximized = false;
QRect savedBounds;

void HideMenue(QWidget* strip) {
    form->Header->hide();
    form->Arrange();
    strip->show();
    strip->raise();
    form->Alive->setParent(strip);
    form->Alive->move(22, 2);
    form->Alive->setVisible(Terminal->Connected());
    form->Alive->raise();
}

void ShowMenue() {
    form->Header->show();
    form->FullWindowMenu->hide();
    form->FullScreenMenu->hide();
    form->Arrange();
    form->PlaceAliveOnMenue();
}
} // namespace

void TViewMode::SetForm(TMainForm* f) {
    form = f;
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
    savedBounds = form->geometry();
    HideMenue(form->FullScreenMenu);
    // The monitor the window is on, not the primary one.
    QScreen* screen = form->screen();
    if (screen) form->setGeometry(screen->geometry());
    form->showFullScreen();
}

void TViewMode::StopFullScreen() {
    if (!form || mode == vmNormal) return;
    const bool wasFullScreen = mode == vmFullScreen;
    mode = vmNormal;
    if (wasFullScreen) {
        if (savedMaximized) {
            form->showMaximized();
        } else {
            form->showNormal();
            form->setGeometry(savedBounds);
        }
    }
    ShowMenue();
}
