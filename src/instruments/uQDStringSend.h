// SPDX-License-Identifier: GPL-3.0-or-later
// The string send: the user types any text and sends it as a string command on one
// channel.
#pragma once

#include "instruments/uQDElement.h"
#include "ui/uText.h"

#include <QLabel>
#include <QString>
#include <cstdint>
#include <string>

class TSendEdit;
class TSendButton;
template <class C> class TSchemaOf;

class TQDStringSend : public TQDElement {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 200;
    static constexpr int kDefaultHeight = 50;
    static constexpr std::uint32_t kFieldColor = 0x707070;
    static constexpr std::uint32_t kDefaultEditColor = 0xFFFFFF;
    static constexpr int kDescriptionHeight = 120;

    explicit TQDStringSend(TInstrumentHost* owner);

    // ---- fields ----
    TFramedField* TextField; // the grey field behind the edit and the button
    TSendEdit* Edit;
    TSendButton* SendButton;
    QLabel* NameLabel;
    bool ShowSource = false;
    bool ShowName = false;
    // Height of the caption above the field; 0 while it is hidden.
    int CaptionHeight = 0;

    // ---- virtual operations ----
    void UpdateCaptions() override;
    void SourceChanged() override { UpdateCaptions(); }
    void PanelResize() override;

    // Sends the edit field's text as typed; the text stays. A text that the receiver
    // would cut short (";" or "#") is refused. Returns the send state.
    int Send();

    // ---- accessor pairs ----
    void GetEditColor(std::uint32_t& c) { c = editColor_; }
    void SetEditColor(std::uint32_t& c);
    void GetEditText(std::string& s);
    void SetEditText(std::string& s);
    // The caption flags changed.
    void CaptionChanged();

    // ---- the kind ----
    static void Describe(TSchemaOf<TQDStringSend>& s);

private:
    void ApplyEditColor();

    std::uint32_t editColor_ = kDefaultEditColor;
};

// Texts of the kind (German defaults; the language switch replaces them).
namespace uqdstringsend {
extern TText stitle, sdescription, seditcolor;
} // namespace uqdstringsend
