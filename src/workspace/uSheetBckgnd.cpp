#include "workspace/uSheetBckgnd.h"

#include "workspace/uSheet.h"

void TSheetBckgnd::SetRunColor(std::uint32_t& c) {
    runColor_ = c;
    if (sheet_) sheet_->UpdateColor();
}

void TSheetBckgnd::SetEditColor(std::uint32_t& c) {
    editColor_ = c;
    if (sheet_) sheet_->UpdateColor();
}

void TSheetBckgnd::Reset() {
    runColor_ = kRunColor;
    editColor_ = kEditColor;
    if (sheet_) sheet_->UpdateColor();
}
