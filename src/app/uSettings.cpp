// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uSettings.h"

#include "app/uConsolePage.h"
#include "app/uHubGui.h"
#include "app/uMain.h"
#include "app/uRunPage.h"
#include "instruments/uQDChartBase.h"
#include "instruments/uQDElement.h"
#include "project/uFileLoader.h"

namespace {
// The settings object that the entry set reads and writes: the constructor sets it, and the
// destructor clears it only if it is still this object, so a newer one is not dropped.
TSettings* instance = nullptr;
} // namespace

TSettings::TSettings(TMainForm& form) : form_(form) {
    instance = this;
}

TSettings::~TSettings() {
    if (instance == this) instance = nullptr;
}

TSettings* TSettings::Instance() {
    return instance;
}

TFLSet* TSettings::DeclareSet() {
    // The set is declared on the first call only; later calls return the same set.
    static TFLSet* declared = nullptr;
    if (declared) return declared;
    using S = TSettings;
    // The target is looked up through the lambda at each use, so the entries reach whichever
    // settings object exists then, or null if there is none.
    auto& set = TFileLoad::DeclareSet<TSettings>("QDGENERAL", [] { return instance; });
    set.Bool("showCompileState", &S::GetShowCompileState, &S::SetShowCompileState);
    set.Bool("consoleActive", &S::GetConsoleActive, &S::SetConsoleActive);
    set.Bool("consoleRecActive", &S::GetConsoleRecActive, &S::SetConsoleRecActive);
    set.FileName("consoleRecFile", &S::GetConsoleRecFile, &S::SetConsoleRecFile);
    set.Font("consoleFont", &S::GetConsoleFont, &S::SetConsoleFont);
    set.Color("consoleBackColor", &S::GetConsoleBackColor, &S::SetConsoleBackColor);
    set.Bool("autoReconnect", &S::GetAutoReconnect, &S::SetAutoReconnect);
    set.Bool("smoothCharts", &S::GetSmoothCharts, &S::SetSmoothCharts);
    // Not written at its default, so a project from before stays as it was.
    set.Integer("chartMemoryMB", &S::GetChartMemory, &S::SetChartMemory).Absent =
        std::to_string(TQDChartBase::kDefaultBudgetMB);
    declared = &set;
    return declared;
}

void TSettings::GetShowCompileState(bool& v) {
    v = TQDElement::CompileStateOption;
}

void TSettings::SetShowCompileState(bool& v) {
    // The check box's own handler shows or hides the compile state.
    form_.RunPage->CheckBoxCompileState->setChecked(v);
}

void TSettings::GetConsoleActive(bool& v) {
    v = form_.ConsolePage->Console.Active();
}

void TSettings::SetConsoleActive(bool& v) {
    form_.ConsolePage->SetActive(v);
}

void TSettings::GetConsoleRecActive(bool& v) {
    v = form_.ConsolePage->Console.Recording();
}

void TSettings::SetConsoleRecActive(bool& v) {
    form_.ConsolePage->SetRecording(v);
}

void TSettings::GetConsoleRecFile(std::string& s) {
    s = form_.ConsolePage->Console.RecordFileName();
}

void TSettings::SetConsoleRecFile(std::string& s) {
    // Takes effect when the record file is next opened.
    form_.ConsolePage->Console.SetRecordFileName(s);
}

void TSettings::GetConsoleFont(TFontSpec& f) {
    f = form_.ConsolePage->ViewFont();
}

void TSettings::SetConsoleFont(TFontSpec& f) {
    form_.ConsolePage->SetViewFont(f);
}

void TSettings::GetConsoleBackColor(TColor& c) {
    c = form_.ConsolePage->BackColor();
}

void TSettings::SetConsoleBackColor(TColor& c) {
    form_.ConsolePage->SetBackColor(c);
}

void TSettings::GetAutoReconnect(bool& v) {
    v = form_.Hub->AutoReconnect();
}

void TSettings::SetAutoReconnect(bool& v) {
    form_.Hub->SetAutoReconnect(v);
}

void TSettings::GetSmoothCharts(bool& v) {
    v = TQDChartBase::SmoothCharts();
}

void TSettings::GetChartMemory(std::int32_t& v) {
    v = TQDChartBase::MemoryBudgetMB();
}

void TSettings::SetChartMemory(std::int32_t& v) {
    // The value is passed on as read; the range it accepts is left to TQDChartBase.
    TQDChartBase::SetMemoryBudgetMB(v);
}

void TSettings::SetSmoothCharts(bool& v) {
    // The check box's own handler switches the charts.
    form_.RunPage->CheckBoxSmoothCharts->setChecked(v);
}
