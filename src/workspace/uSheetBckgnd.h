// The background of one sheet: its run-mode and edit-mode colours.
#pragma once

#include <cstdint>
#include <string>

class TSheet;

class TSheetBckgnd {
public:
    static constexpr std::uint32_t kRunColor = 0xE9DCD1;
    static constexpr std::uint32_t kEditColor = 0xD2EAEC;

    explicit TSheetBckgnd(TSheet* sheet);

    TSheet* Sheet() const { return sheet_; }
    std::uint32_t RunColor() const { return runColor_; }
    std::uint32_t EditColor() const { return editColor_; }

    // Accessor pairs.
    void GetRunColor(std::uint32_t& c) { c = runColor_; }
    void SetRunColor(std::uint32_t& c);
    void GetEditColor(std::uint32_t& c) { c = editColor_; }
    void SetEditColor(std::uint32_t& c);

    void Reset();

    // Picture settings; modes 0 stretch, 1 fixed width, 2 fixed height, 3 original size.
    std::string PicFile;
    int PicMode = 1;
    int PicWidth = 0;  // screen width by default
    int PicHeight = 0; // screen height by default

private:
    TSheet* sheet_;
    std::uint32_t runColor_ = kRunColor;
    std::uint32_t editColor_ = kEditColor;
};
