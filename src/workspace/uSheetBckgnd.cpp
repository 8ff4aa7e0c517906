/*
 * Keeps a sheet's run and edit colours and its picture settings, with the picture size starting at
 * the primary screen's size, or 1920 x 1080 when there is no screen. Each colour change and Reset
 * ask the owning sheet, if there is one, to repaint.
 */
#include "workspace/uSheetBckgnd.h"

#include "workspace/uSheet.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
QSize ScreenSize() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1920, 1080);
}
} // namespace

TSheetBckgnd::TSheetBckgnd(TSheet* sheet) : sheet_(sheet) {
    const QSize size = ScreenSize();
    PicWidth = size.width();
    PicHeight = size.height();
}

void TSheetBckgnd::SetRunColor(std::uint32_t& c) {
    runColor_ = c;
    // Without a sheet, the colour is only stored.
    if (sheet_) sheet_->UpdateColor();
}

void TSheetBckgnd::SetEditColor(std::uint32_t& c) {
    editColor_ = c;
    if (sheet_) sheet_->UpdateColor();
}

void TSheetBckgnd::Reset() {
    runColor_ = kRunColor;
    editColor_ = kEditColor;
    PicFile.clear();
    PicMode = 1;
    const QSize size = ScreenSize();
    PicWidth = size.width();
    PicHeight = size.height();
    if (sheet_) sheet_->UpdateColor();
}
