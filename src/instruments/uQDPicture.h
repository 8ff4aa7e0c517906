// SPDX-License-Identifier: GPL-3.0-or-later
// The picture: shows one of up to ten picture files (PNG, BMP, JPEG), chosen by the value
// of its input formula (0 and below hides it, above 0 up to 1 shows picture 1, and so on;
// fractions round up). With an empty input it shows picture 1 for good.
#pragma once

#include "instruments/uQDElement.h"
#include "ui/uPictureCache.h"
#include "ui/uText.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <array>
#include <cstdint>
#include <string>

template <class C> class TSchemaOf;

// One picture, drawn from the top-left corner: stretched to the view, or scaled down
// to fit inside it keeping its proportions (a picture that fits keeps its own size), or
// at its own size.
class TImageView : public QWidget {
public:
    explicit TImageView(QWidget* parent);
    void SetImage(const QImage& image);
    // A picture from the shared cache; a refused one leaves the view empty, with the
    // reason written on it when there is one.
    void SetPicture(const TPictureCache::TPicture& picture, const QString& reason);
    const QString& Reason() const { return reason_; }
    const QImage& Image() const { return image_; }
    bool Empty() const { return image_.isNull(); }
    void SetStretch(bool on);
    void SetKeepAspect(bool on);
    // Where the picture is drawn inside the view.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage image_;
    // Keeps the cache's picture alive (and counted) while this view shows it.
    std::shared_ptr<const QImage> holder_;
    QString reason_;
    bool stretch_ = false;
    bool keepAspect_ = true;
    // The picture scaled to the size last drawn, so a repaint does not scale again.
    QImage scaled_;
};

class TQDPicture : public TQDElement {
    Q_OBJECT
public:
    static constexpr int kDefaultSize = 200;
    static constexpr int kMaxPictures = 10;
    static constexpr std::uint32_t kPanelColor = 0x808080;
    static constexpr std::uint32_t kCaptionColor = 0x00FF00;
    static constexpr int kDescriptionHeight = 220;
    // A value this little above a step still shows the picture below it.
    static constexpr double kTolerance = 0.000001;

    enum TPictureMode { pmFit, pmStretch, pmFixWidth, pmFixHeight, pmOriginal, pmCount };

    explicit TQDPicture(TInstrumentHost* owner);

    // ---- fields ----
    QWidget* PicturePanel;
    // Views 1 to 10; index 0 is unused.
    std::array<TImageView*, kMaxPictures + 1> Views{};
    QLabel* CaptionLabel;
    std::array<std::string, kMaxPictures + 1> PicFiles;
    int PicQty = 1;
    int PictureMode = pmFixWidth;
    int CurrentIndex = 1;
    bool ShowSource = false;
    bool ShowDenom = false;

    // The picture that value v selects with the pictures in use; 0: none, hidden.
    int IndexOf(double v) const;

    // ---- virtual operations ----
    void UpdateDisplay() override;
    void UpdateCaptions() override;
    void SourceChanged() override { UpdateCaptions(); }
    void PanelResize() override;
    void SetInitValue(double& v) override;

    // ---- accessor pairs ----
    void GetPictureMode(std::int32_t& m) { m = PictureMode; }
    void SetPictureMode(std::int32_t& m);
    void GetPicQty(int& n) { n = PicQty; }
    void SetPicQty(int& n);
    // File i, 1 to kMaxPictures.
    std::string PicFile(int i) const;
    void SetPicFile(int i, std::string& s);
    void GetShowDenom(bool& b) { b = ShowDenom; }
    void SetShowDenom(bool& b);
    void GetShowSource(bool& b) { b = ShowSource; }
    void SetShowSource(bool& b);

    // ---- the kind ----
    static void Describe(TSchemaOf<TQDPicture>& s);
    // Which of width and height take typing in the current mode, as a schema's Editable.
    int FreeSizes() const;

private:
    void HidePicture();
    void ShowPicture(int i);
    void SelectPicture(int i);
    void LoadPicture(int i);
    void LayoutImage(int i);
    void ApplyViewMode();
    QSize PanelSize() const;
};

// Texts of the kind (German defaults; the language switch replaces them).
namespace uqdpicture {
extern TText stitle, sdescription, smode, sfit, sstretch, sfixwidth, sfixheight, soriginal, spicqty,
    spicfile, sinit, soverbudget;
} // namespace uqdpicture
