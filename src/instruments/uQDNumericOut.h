// The numeric output: the user types a number and sends it, as typed, as a number
// command on one channel.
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

class TQDNumericOut : public TQDElement {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 200;
    static constexpr int kDefaultHeight = 40;
    static constexpr std::uint32_t kBackground = 0xF0F0F0;
    static constexpr int kFontSize = 9;
    static constexpr int kMaxUnitLength = 10;
    static constexpr int kDescriptionHeight = 100;

    explicit TQDNumericOut(TInstrumentHost* owner);

    // ---- fields ----
    TSendEdit* Edit;
    TSendButton* SendButton;
    QLabel* UnitLabel;
    QLabel* NameLabel;
    std::string UnitText;
    bool ShowName = false;
    bool ShowUnit = false;
    bool ShowSource = false;
    // Room for the unit left of the button; 0 while the unit is hidden.
    int UnitWidth = 0;
    bool IntOnly = false;

    // ---- virtual operations ----
    void UpdateCaptions() override;
    void SourceChanged() override { UpdateCaptions(); }
    void PanelResize() override;

    // Sends the edit field's text exactly as typed; a text that is no number is
    // refused. Returns the send state.
    int Send();
    // Whether typing c changes the field: digits and "-" always, ",", ".", "e", "E"
    // unless only whole numbers are wanted.
    bool Accepts(QChar c) const;

    // ---- accessor pairs ----
    void GetUnitText(std::string& s) { s = UnitText; }
    void SetUnitText(std::string& s);
    void GetEditText(std::string& s);
    void SetEditText(std::string& s);
    // The caption flags changed.
    void CaptionChanged();

    // ---- the kind ----
    static void Describe(TSchemaOf<TQDNumericOut>& s);
};

// Texts of the kind (German defaults; the language switch replaces them).
namespace uqdnumericout {
extern TText stitle, sdescription, sintonly;
} // namespace uqdnumericout
