// SPDX-License-Identifier: GPL-3.0-or-later
// The file recorder: writes every value its input formula yields while connected into a
// text file, one record per line, optionally numbered and time-stamped. The recording
// itself is the core's TRecorder; the instrument is a small box with the file name,
// visible while editing and while the compile state is shown, and also whenever its
// file fails.
#pragma once

#include "datapath/uRecorder.h"
#include "instruments/uQDElement.h"
#include "ui/uText.h"

#include <QLabel>
#include <cstdint>
#include <string>

template <class C> class TSchemaOf;

class TQDFileRec : public TQDElement {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 120;
    static constexpr int kDefaultHeight = 40;
    static constexpr int kFrameWidth = 4;
    static constexpr std::uint32_t kColor = 0xC0C0C0;
    static constexpr std::uint32_t kFaultColor = 0x6060FF; // red
    static constexpr int kLabelHeight = 20;
    static constexpr int kDescriptionHeight = 220;
    static constexpr const char* kDefaultFileName = "record.dat";

    explicit TQDFileRec(TInstrumentHost* owner);

    // ---- fields ----
    QLabel* Icon;
    QLabel* CaptionLabel;
    QLabel* FileLabel;
    std::string FileName = kDefaultFileName;
    bool ShowSource = true;
    bool ShowDenom = true;
    // These three take effect at the next connection.
    bool CsvFormat = false;
    bool Numbering = true;
    bool TimeStamp = false;

    // The file the next start writes: a bare name lies in the project's folder.
    std::string RecordPath() const;
    const TRecorder& Recorder() const { return recorder_; }
    // A fault of the file is on show.
    bool FaultShown() const { return faultShown_; }

    // ---- virtual operations ----
    // Receiving thread, under the hub lock: the value is also handed to the recorder.
    void SetValue(double v) override;
    // Shows a fault of the file; never clears ValueChanged, so it looks at every tick.
    void UpdateDisplay() override;
    // The next connection creates the file anew.
    void ResetDisplay() override { recorder_.Restart(); }
    void StreamStart() override;
    void StreamStop() override;
    void UpdateCaptions() override;
    void SourceChanged() override { UpdateCaptions(); }
    void PanelResize() override;
    void LanguageChanged() override { ShowFault(); }

    // ---- accessor pairs ----
    void SetFileName(std::string& s);
    // The caption flags changed.
    void CaptionChanged();

    // ---- the kind ----
    static void Describe(TSchemaOf<TQDFileRec>& s);

private:
    void ShowFileName();
    // The recorder's fault, if any, in red in the box; the box is shown even while
    // connected, where it is hidden otherwise.
    void ShowFault();

    TRecorder recorder_;
    bool faultShown_ = false;
};

// Texts of the kind (German defaults; the language switch replaces them).
namespace uqdfilerec {
extern TText stitle, sdescription, sdenom, sfilename, snumbering, stimestamp, srecord, sformat,
    scsv, scannotcreate, scannotwrite, soverrun;
} // namespace uqdfilerec
