// SPDX-License-Identifier: GPL-3.0-or-later
// The in/out relay: computes its input formula whenever a value arrives and sends the
// result on its output channel at once, from the receiving thread. It lets a device
// trigger calculations, or passes values from one interface to another. It shows its
// name, formula and output channel only while editing; it has no value display.
#pragma once

#include "instruments/uDrawnText.h"
#include "instruments/uQDElement.h"
#include "ui/uText.h"

#include <QRect>
#include <QString>
#include <memory>
#include <string>

template <class C> class TSchemaOf;

class TQDInOut : public TQDElement {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 120;
    static constexpr int kDefaultHeight = 60;
    static constexpr int kFrameWidth = 4;
    static constexpr std::uint32_t kColor = 0xC0C0C0;
    static constexpr int kDescriptionHeight = 160;
    // Where the arrow from input to output is drawn.
    static constexpr QRect kArrowBounds{6, 27, 20, 28};

    explicit TQDInOut(TInstrumentHost* owner);
    ~TQDInOut() override;

    // ---- fields ----
    // Drawn by the relay itself: a sheet may hold thousands of relays.
    const std::unique_ptr<TDrawnText> NameLabel;
    const std::unique_ptr<TDrawnText> InputLabel;
    const std::unique_ptr<TDrawnText> OutputLabel;
    bool ShowDenom = true;
    // Its Source is the output channel; compiled like every element of the sheet.
    TQDElement* OutputPart;

    // ---- virtual operations ----
    // Both run on the receiving thread under the hub lock.
    void SetValue(double v) override;
    void SetText(const std::string& s) override;
    // Nothing to clear: a reset must not forward anything.
    void ResetDisplay() override {}
    void UpdateCaptions() override;
    void SourceChanged() override { UpdateCaptions(); }
    void PanelResize() override;
    void ShowCompileColor() override;

    // ---- accessor pairs ----
    void GetOutSource(std::string& s);
    void SetOutSource(std::string& s);
    // The name flag changed.
    void CaptionChanged();

    // ---- the kind ----
    static void Describe(TSchemaOf<TQDInOut>& s);

protected:
    void PaintContent(QPainter& p) override;

private:
    // Connected, and the output part holds one valid output channel.
    bool ForwardReady() const;
    // Reused for every forwarded command, so forwarding allocates nothing once warm.
    // Touched only under the hub lock.
    std::string command_;
};

// Texts of the kind (German defaults; the language switch replaces them).
namespace uqdinout {
extern TText stitle, sdescription, sdenom, sinrun, shide;
} // namespace uqdinout
