// SPDX-License-Identifier: GPL-3.0-or-later
// The background of one sheet: a colour for run mode, one for edit mode, and an
// optional picture drawn at the sheet's top-left corner in one of four sizes. It has
// a property page of its own ("Blatthintergrund").
#pragma once

#include "project/uFileLoaderAccessors.h"
#include "ui/uText.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

class QPainter;
class TSchema;
class TSheet;

class TSheetBackground : public QObject, public TFLTarget {
    Q_OBJECT
public:
    static constexpr std::uint32_t kRunColor = 0xE9DCD1;
    static constexpr std::uint32_t kEditColor = 0xD2EAEC;
    static constexpr int kMaxSize = 9000;
    // A scaled picture up to this many pixels is kept ready to paint; a larger one is
    // scaled piece by piece as it is painted, so it costs no memory of its size.
    static constexpr std::int64_t kMaxKeptPixels = 4096 * 4096;
    static constexpr const char* kPageName = "QDSHEETBCKGND";

    enum TPicMode { pmStretch, pmFixWidth, pmFixHeight, pmOriginal, pmCount };

    explicit TSheetBackground(TSheet* sheet);

    TSheet* Sheet() const { return sheet_; }
    std::uint32_t RunColor() const { return runColor_; }
    std::uint32_t EditColor() const { return editColor_; }
    const std::string& PicFile() const { return picFile_; }
    int PicMode() const { return picMode_; }
    // The requested size (what the file keeps).
    int PicWidth() const { return picWidth_; }
    int PicHeight() const { return picHeight_; }
    // The size the picture is drawn at; 0 x 0 without a picture, which is also what
    // the page shows for a side the mode fixes.
    QSize DrawnSize() const { return drawn_; }
    bool HasPicture() const { return !picture_.isNull(); }
    // The scaled picture is kept, not scaled at each paint.
    bool KeepsScaledPicture() const;

    // ---- accessor pairs (file and page) ----
    void GetRunColor(std::uint32_t& c) { c = runColor_; }
    void SetRunColor(std::uint32_t& c);
    void GetEditColor(std::uint32_t& c) { c = editColor_; }
    void SetEditColor(std::uint32_t& c);
    void GetPicFile(std::string& s) { s = picFile_; }
    void SetPicFile(std::string& s);
    void GetPicMode(std::int32_t& m) { m = picMode_; }
    void SetPicMode(std::int32_t& m);
    // The requested size; values above 9000 are ignored.
    void GetPicWidth(std::int32_t& v) { v = picWidth_; }
    void SetPicWidth(std::int32_t& v);
    void GetPicHeight(std::int32_t& v) { v = picHeight_; }
    void SetPicHeight(std::int32_t& v);
    // The page's size row: the drawn size where the mode fixes it, else the requested.
    void GetShownWidth(std::int32_t& v);
    void GetShownHeight(std::int32_t& v);

    // New project: default colours, no picture, mode "fixed width" at screen size.
    void Reset();

    // Fills the part of a sheet with the colour and draws the picture over it.
    void Paint(QPainter& p, const QRect& part, std::uint32_t fill);

    // The page's rows, described once; a language switch only re-captions them.
    static const TSchema& PageSchema();
    static void RegisterPage();
    // Opens the property panel on this background's page.
    void ShowProperties();

private:
    void LoadPicture();
    void Rescale();
    // The sheet paints again; the page shows the new values.
    void Changed();
    void UpdateTabColor();

    TSheet* sheet_;
    std::uint32_t runColor_ = kRunColor;
    std::uint32_t editColor_ = kEditColor;
    std::string picFile_;
    int picMode_ = pmFixWidth;
    int picWidth_ = 0;  // screen width by default
    int picHeight_ = 0; // screen height by default
    QImage picture_;
    // Keeps the shared decoded picture alive (and counted) while it is the background.
    std::shared_ptr<const QImage> pictureHolder_;
    QImage scaled_; // made when first painted
    QSize drawn_{0, 0};
};

// The widget a sheet's instruments lie on. It paints the sheet's background in the
// colour of the current mode.
class TSheetCanvas : public QWidget {
    Q_OBJECT
public:
    explicit TSheetCanvas(TSheetBackground* background);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TSheetBackground* background_;
};

namespace usheetbckgnd {
extern TText stitle, srun, sedit, smode, sstretch, sfixwidth, sfixheight, soriginal, ssize, swidth,
    sheight, sfile, sdescription;
} // namespace usheetbckgnd
