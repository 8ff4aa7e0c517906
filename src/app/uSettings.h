// SPDX-License-Identifier: GPL-3.0-or-later
// The general settings: the options that travel with the project but belong to no
// sheet, port or instrument. They are the entry set "QDGENERAL", first in every project
// file. The settings keep nothing of their own: every entry reads and writes the live
// state of the option's owner, so opening a project sets the controls too.
#pragma once

#include "project/uCoreValues.h"
#include "project/uFileLoaderAccessors.h"

#include <string>

class TFLSet;
class TMainForm;

class TSettings : public TFLTarget {
public:
    explicit TSettings(TMainForm& form);
    ~TSettings() override;

    // The entry set, declared once; its target is the settings of the window that exists.
    static TFLSet* DeclareSet();
    static TSettings* Instance();

    void GetShowCompileState(bool& v);
    void SetShowCompileState(bool& v);
    void GetConsoleActive(bool& v);
    void SetConsoleActive(bool& v);
    void GetConsoleRecActive(bool& v);
    void SetConsoleRecActive(bool& v);
    void GetConsoleRecFile(std::string& s);
    void SetConsoleRecFile(std::string& s);
    void GetConsoleFont(TFontSpec& f);
    void SetConsoleFont(TFontSpec& f);
    void GetConsoleBackColor(TColor& c);
    void SetConsoleBackColor(TColor& c);
    void GetAutoReconnect(bool& v);
    void SetAutoReconnect(bool& v);
    void GetSmoothCharts(bool& v);
    void SetSmoothCharts(bool& v);
    // The memory budget of each chart, in MB.
    void GetChartMemory(std::int32_t& v);
    void SetChartMemory(std::int32_t& v);

private:
    TMainForm& form_;
};
