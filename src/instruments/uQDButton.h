// SPDX-License-Identifier: GPL-3.0-or-later
// The push button: sends a command on its output channel when it is operated, in one
// of four modes (a 1 on click, 1 on press and 0 on release, a free text, a free number).
#pragma once

#include "instruments/uQDElement.h"
#include "ui/uText.h"

#include <QPushButton>
#include <QString>
#include <cstdint>
#include <string>

template <class C> class TSchemaOf;

// A push button that reports pressing and releasing with any mouse button.
class TButtonControl : public QPushButton {
    Q_OBJECT
public:
    explicit TButtonControl(QWidget* parent) : QPushButton(parent) {}

signals:
    void MousePressed();
    void MouseReleased();

protected:
    // A second press of a double click arrives here too.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TQDButton : public TQDElement {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 100;
    static constexpr int kDefaultHeight = 50;
    static constexpr std::uint32_t kBackground = 0x707070;
    static constexpr int kDescriptionHeight = 140;

    enum TButtonMode { bmStandard, bmDoubleNotify, bmFreeText, bmFreeNumber, bmModeCount };

    explicit TQDButton(TInstrumentHost* owner);

    // ---- fields ----
    TButtonControl* Button;
    bool ShowSource = false;
    bool ShowDenom = false;
    std::int32_t ButtonMode = bmStandard;
    std::string FreeText;
    double FreeNumber = 0;

    // ---- virtual operations ----
    void UpdateCaptions() override;
    void SourceChanged() override { UpdateCaptions(); }
    void PanelResize() override;

    // The button's events; each returns the send state, 0 when the mode sends nothing.
    int Clicked();
    int Pressed();
    int Released();

    // ---- accessor pairs ----
    // A mode out of range is refused; the page shows the free value of the new mode.
    void SetButtonMode(std::int32_t& m);
    // The caption flags changed.
    void CaptionChanged();

    // ---- the kind ----
    static void Describe(TSchemaOf<TQDButton>& s);

private:
    // Sends "F" and the number text, or "S" and the free text.
    int SendFreeNumber();
};

// Texts of the kind (German defaults; the language switch replaces them).
namespace uqdbutton {
extern TText stitle, sdescription, sstart, smode, smodestandard, smodedouble, smodefreetext,
    smodefreenumber, sfreetext, sfreenumber;
} // namespace uqdbutton
