// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDPicture.h"

#include "instruments/uInstrumentHost.h"
#include "instruments/uQDKind.h"
#include "project/uFileNames.h"
#include "ui/uColor.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace uqdpicture {
// Each text pairs the key that Describe uses (such as "uqdpicture.stitle") with its German
// default.
TText stitle{"uqdpicture.stitle", "Bildanzeige"};
TText sdescription{
    "uqdpicture.sdescription",
    "Bildanzeige für die Formate PNG, BMP und JPG. Es können bis zu 10 Bilder hinterlegt "
    "werden. Jedes Bild hat einen Index (1, 2, 3 ...), über den es mit dem Eingang ausgewählt "
    "wird: Ein Eingangswert von 0 blendet die Anzeige aus, ein Wert von 1 zeigt Bild 1 und so "
    "weiter. Zwischenwerte werden aufgerundet.\n"
    "Die Anzeige eignet sich ebenso, um ein Bild fest anzuzeigen; der Eingang bleibt dann leer."};
TText smode{"uqdpicture.smode", "Bildmodus"};
TText sfit{"uqdpicture.sfit", "Einpassen"};
TText sstretch{"uqdpicture.sstretch", "Strecken"};
TText sfixwidth{"uqdpicture.sfixwidth", "Feste Breite"};
TText sfixheight{"uqdpicture.sfixheight", "Feste Höhe"};
TText soriginal{"uqdpicture.soriginal", "Originalgröße"};
TText spicqty{"uqdpicture.spicqty", "Anzahl Bilder"};
TText spicfile{"uqdpicture.spicfile", "Bilddatei"};
TText sinit{"uqdpicture.sinit", "Anfangswert"};
// LoadPicture fills %1 with the cache's budget in whole megabytes.
TText soverbudget{"uqdpicture.soverbudget",
                  "Nicht geladen: die Bilder des Projekts überschritten %1 MB"};
} // namespace uqdpicture

namespace {
// Picture indices start at 1, matching Views and PicFiles, whose slot 0 stays unused; 0 and
// kMaxPictures + 1 are refused.
bool ValidPicture(int i) {
    return i >= 1 && i <= TQDPicture::kMaxPictures;
}

// Halves go to the even neighbour.
int Round(double v) {
    // lrint follows the current floating-point rounding mode; under the default, 2.5 gives 2 and
    // 3.5 gives 4.
    return int(std::lrint(v));
}
} // namespace

// ---------------------------------------------------------------- image view

TImageView::TImageView(QWidget* parent) : QWidget(parent) {
    // Clicks pass through the view to the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TImageView::SetImage(const QImage& image) {
    // Drops the cache picture and refusal text of an earlier SetPicture, so a plain image is tied
    // to neither.
    holder_.reset();
    reason_.clear();
    image_ = image;
    // Clearing the scaled copy makes paintEvent scale the new image; without it, a same-sized copy
    // of the old picture would be drawn.
    scaled_ = QImage();
    update();
}

void TImageView::SetPicture(const TPictureCache::TPicture& picture, const QString& reason) {
    // SetImage runs first because it clears holder_ and reason_, which are set only afterwards. A
    // picture without an image gives a null QImage, so Empty() turns true and paintEvent shows
    // only the reason.
    SetImage(picture.Image ? *picture.Image : QImage());
    holder_ = picture.Image;
    reason_ = reason;
}

void TImageView::SetStretch(bool on) {
    // An unchanged setting skips the repaint.
    if (on == stretch_) return;
    stretch_ = on;
    update();
}

void TImageView::SetKeepAspect(bool on) {
    if (on == keepAspect_) return;
    keepAspect_ = on;
    update();
}

QRect TImageView::PictureRect() const {
    // A null image yields an empty rectangle, which paintEvent treats as nothing to draw.
    if (image_.isNull()) return QRect();
    if (stretch_) return rect();
    QSize size = image_.size();
    // Only a picture larger than the view in either direction shrinks. For example, 400x200 in a
    // 200x200 view becomes 200x100, while 100x50 keeps its size.
    if (keepAspect_ && (size.width() > width() || size.height() > height()))
        size.scale(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint(0, 0), size);
}

void TImageView::paintEvent(QPaintEvent*) {
    const QRect r = PictureRect();
    if (r.isEmpty()) {
        if (reason_.isEmpty()) return;
        QPainter p(this);
        // The reason is drawn inset 4 px on the sides and bottom and 20 px at the top, wrapped and
        // centred.
        p.drawText(rect().adjusted(4, 20, -4, -4), Qt::TextWordWrap | Qt::AlignCenter, reason_);
        return;
    }
    QPainter p(this);
    // A picture drawn at its own size skips scaling and the cached copy.
    if (r.size() == image_.size()) {
        p.drawImage(0, 0, image_);
        return;
    }
    // The scaled copy is redone only when the drawn size changes, so repaints at the same size
    // reuse it.
    if (scaled_.size() != r.size())
        scaled_ = image_.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.drawImage(r.topLeft(), scaled_);
}

// ---------------------------------------------------------------- life

TQDPicture::TQDPicture(TInstrumentHost* owner)
    : TQDElement(owner, ikPicture), PicturePanel(new QWidget(this)),
      CaptionLabel(new QLabel(PicturePanel)) {
    // Takes numeric values, which UpdateDisplay turns into a picture index.
    IOKind = ioNumericInput;
    QPalette pal = PicturePanel->palette();
    pal.setColor(QPalette::Window, QColorOf(kPanelColor));
    PicturePanel->setPalette(pal);
    PicturePanel->setAutoFillBackground(true);
    // Creates one view per possible picture up front; only view 1, the initial CurrentIndex,
    // starts visible.
    for (int i = 1; i <= kMaxPictures; ++i) {
        Views[std::size_t(i)] = new TImageView(PicturePanel);
        Views[std::size_t(i)]->setVisible(i == CurrentIndex);
    }
    // Names and formulas are the user's text, never markup.
    CaptionLabel->setTextFormat(Qt::PlainText);
    CaptionLabel->move(4, 2);
    // The views were created after the label and would cover it, so raising keeps the caption on
    // top.
    CaptionLabel->raise();
    TFontSpec font;
    font.Color = kCaptionColor;
    Font.Set(font);
    Font.Show(CaptionLabel);
    CaptionLabel->show();
    PicturePanel->show();
    // Initial value 1 selects picture 1, so the instrument shows it while the input is empty.
    InitValue = 1;
    Value = 1;
    ValueIsNumber = true;
    HasDisplay = true;
    resize(kDefaultSize, kDefaultSize);
    // Places the panel and views for the default size before the caption is set.
    PanelResize();
    UpdateCaptions();
}

// ---------------------------------------------------------------- which picture

int TQDPicture::IndexOf(double v) const {
    // Subtracting the tolerance makes a step value itself select the lower picture. For example, v
    // = 1 becomes 0.999999, which selects 1; v = 1.5 selects 2; 0 or below selects 0. Anything
    // above PicQty caps at PicQty, so 7 with three pictures selects 3.
    v -= kTolerance;
    for (int i = 0; i < PicQty; ++i)
        if (v < i) return i;
    return PicQty;
}

void TQDPicture::UpdateDisplay() {
    // Texts never reach a numeric input: the number is the one to show.
    const TValueCopy v = TakeValue();
    const int index = IndexOf(v.Value);
    if (index == 0)
        HidePicture();
    else
        ShowPicture(index);
}

void TQDPicture::HidePicture() {
    // HideInRun records the hidden state, so repeated hides do nothing.
    if (HideInRun) return;
    // The mark also lets the compile state and edit mode show it again.
    HideInRun = true;
    // In edit mode, the instrument stays visible and falls back to picture 1.
    if (TInstrumentHost::EditMode()) {
        SelectPicture(1);
        return;
    }
    hide();
}

void TQDPicture::ShowPicture(int i) {
    // The picture is switched before the instrument reappears, so the old picture never flashes.
    SelectPicture(i);
    if (!HideInRun) return;
    show();
    HideInRun = false;
}

void TQDPicture::SelectPicture(int i) {
    // Reselecting the current picture, or an index outside 1 to kMaxPictures, changes nothing.
    if (i == CurrentIndex || !ValidPicture(i)) return;
    Views[std::size_t(CurrentIndex)]->hide();
    CurrentIndex = i;
    // The instrument may have changed its size since this picture was laid out.
    LayoutImage(i);
    Views[std::size_t(i)]->show();
    // The new picture's proportions may resize the instrument in the fixed-width, fixed-height and
    // original modes.
    ApplyViewMode();
}

void TQDPicture::SetInitValue(double& v) {
    // Stores the value through the base class, then reselects the picture from the current value.
    TQDElement::SetInitValue(v);
    UpdateDisplay();
    PropertyChanged();
}

// ---------------------------------------------------------------- pictures and sizes

void TQDPicture::LoadPicture(int i) {
    // A file that cannot be read leaves the view empty: the grey panel shows. One that
    // would take the pictures of the project past their cap says so on the panel.
    const std::string path = MakeAbsolute(PicFiles[std::size_t(i)]);
    TPictureCache& cache = TPictureCache::Shared();
    const TPictureCache::TPicture picture =
        path.empty() ? TPictureCache::TPicture{} : cache.Take(path);
    // Only a refusal for exceeding the cache budget gets a message. The shift turns bytes into
    // whole megabytes, so 104857600 gives 100.
    const QString reason = picture.Fault == TPictureCache::TFault::OverBudget
                               ? uqdpicture::soverbudget.Text().arg(cache.BudgetBytes() >> 20)
                               : QString();
    TImageView* view = Views[std::size_t(i)];
    view->SetPicture(picture, reason);
    // Loading a file for another index never uncovers its view; only the current picture stays
    // visible.
    if (i != CurrentIndex) view->hide();
}

QSize TQDPicture::PanelSize() const {
    const int fw = FrameWidth;
    // Subtracts the frame on every side and never goes below 0. For example, 200x200 with frame 2
    // gives 196x196.
    return QSize(std::max(0, width() - 2 * fw), std::max(0, height() - 2 * fw));
}

void TQDPicture::LayoutImage(int i) {
    // Views beyond PicQty and views without a picture keep their old geometry.
    if (!ValidPicture(i) || i > PicQty) return;
    TImageView* view = Views[std::size_t(i)];
    if (view->Empty()) return;
    view->SetKeepAspect(PictureMode == pmFit || PictureMode == pmFixWidth ||
                        PictureMode == pmFixHeight);
    view->SetStretch(PictureMode == pmStretch);
    const QSize panel = PanelSize();
    // A zero-sized panel is handled here, before panelRatio would divide by its height.
    if (PictureMode != pmFit || panel.isEmpty()) {
        view->setGeometry(QRect(QPoint(0, 0), panel));
        return;
    }
    // Covers the whole panel in the picture's proportions; the surplus is cut off.
    const double ratio = double(view->Image().width()) / view->Image().height();
    const double panelRatio = double(panel.width()) / panel.height();
    // For example, a 400x200 picture (ratio 2) in a 196x196 panel becomes 392x196, and the panel
    // clips the right part. A 100x300 picture becomes 196x588.
    if (ratio > panelRatio)
        view->setGeometry(0, 0, Round(panel.height() * ratio), panel.height());
    else
        view->setGeometry(0, 0, panel.width(), Round(panel.width() / ratio));
}

void TQDPicture::ApplyViewMode() {
    const TImageView* view = Views[std::size_t(CurrentIndex)];
    // Without a picture, the instrument keeps its size; this also keeps the ratio free of a zero
    // height.
    if (view->Empty()) return;
    const QSize picture = view->Image().size();
    const double ratio = double(picture.width()) / picture.height();
    const int fw = FrameWidth;
    const QSize panel = PanelSize();
    switch (PictureMode) {
    case pmFixWidth:
        if (panel.width() > 0) {
            // The height follows the width. For example, frame 2, width 200 and a 400x200 picture
            // give 4 + Round(196 / 2) = 102.
            int h = 2 * fw + Round(panel.width() / ratio);
            if (h != height()) SetHeight(h);
        }
        break;
    case pmFixHeight:
        if (panel.height() > 0) {
            int w = 2 * fw + Round(panel.height() * ratio);
            if (w != width()) SetWidth(w);
        }
        break;
    case pmOriginal:
        // The instrument takes the picture's size plus the frame, but only when the panel differs
        // from it.
        if (picture != panel) {
            int w = picture.width() + 2 * fw;
            SetWidth(w);
            int h = picture.height() + 2 * fw;
            SetHeight(h);
        }
        break;
    default:
        break;
    }
}

int TQDPicture::FreeSizes() const {
    // The sizes the mode fixes are not for typing.
    const bool free = PictureMode == pmFit || PictureMode == pmStretch;
    // Bit 1 marks the width and bit 2 the height as typeable. Fit and stretch give 3, fixed width
    // 1, fixed height 2 and original 0.
    return (free || PictureMode == pmFixWidth ? 1 : 0) |
           (free || PictureMode == pmFixHeight ? 2 : 0);
}

void TQDPicture::PanelResize() {
    const int fw = FrameWidth;
    PicturePanel->setGeometry(QRect(QPoint(fw, fw), PanelSize()));
    CaptionLabel->adjustSize();
    // The current view is laid out again, then the mode may adjust the instrument to the new
    // panel.
    LayoutImage(CurrentIndex);
    ApplyViewMode();
    PropertyChanged();
}

void TQDPicture::UpdateCaptions() {
    std::string caption;
    // With name "Tank" and source "x", both shown gives "Tank=x", and only the source gives "=x".
    if (ShowDenom) caption = Denom;
    if (ShowSource) caption += "=" + Source;
    CaptionLabel->setText(QString::fromStdString(caption));
    CaptionLabel->adjustSize();
}

// ---------------------------------------------------------------- accessors

void TQDPicture::SetPictureMode(std::int32_t& m) {
    // Mode values outside TPictureMode, or the current mode, are ignored.
    if (m < 0 || m >= pmCount || m == PictureMode) return;
    PictureMode = m;
    // Each picture in use has its own view with its own stretch and aspect flags, so all are laid
    // out again.
    for (int i = 1; i <= PicQty; ++i)
        LayoutImage(i);
    ApplyViewMode();
    PropertyChanged();
}

void TQDPicture::SetPicQty(int& n) {
    // The count is clamped, so 0 becomes 1 and 12 becomes kMaxPictures.
    const int qty = std::clamp(n, 1, kMaxPictures);
    if (qty == PicQty) return;
    PicQty = qty;
    PropertyChanged();
}

std::string TQDPicture::PicFile(int i) const {
    // An index outside 1 to kMaxPictures gives an empty name.
    return ValidPicture(i) ? PicFiles[std::size_t(i)] : std::string();
}

void TQDPicture::SetPicFile(int i, std::string& s) {
    if (!ValidPicture(i)) return;
    PicFiles[std::size_t(i)] = s;
    // Loading comes before layout because LayoutImage skips a view without a picture.
    LoadPicture(i);
    LayoutImage(i);
    ApplyViewMode();
    PropertyChanged();
}

void TQDPicture::SetShowDenom(bool& b) {
    ShowDenom = b;
    UpdateCaptions();
    PropertyChanged();
}

void TQDPicture::SetShowSource(bool& b) {
    ShowSource = b;
    UpdateCaptions();
    PropertyChanged();
}

// ---------------------------------------------------------------- the kind

void TQDPicture::Describe(TSchemaOf<TQDPicture>& s) {
    using D = TQDPicture;
    s.Title = "uqdpicture.stitle";
    s.Description = "uqdpicture.sdescription";
    s.DescriptionHeight = kDescriptionHeight;
    // The number after each setting is its row; settings sharing a number share a row.
    AddNameSetting(s, 1);
    AddSourceSetting(s, 1);
    s.Bool("showDenom", &D::GetShowDenom, &D::SetShowDenom).Beside("denom", "uqdcontrols.sshow");
    s.Bool("showSource", &D::GetShowSource, &D::SetShowSource).Beside("source");
    // The names follow TPictureMode's order, pmFit to pmOriginal, and the default matches the
    // field's initial pmFixWidth.
    s.Enum("viewMode", {"fit", "stretch", "fixWidth", "fixHeight", "orig"}, &D::GetPictureMode,
           &D::SetPictureMode)
        .Row(srChoice, "uqdpicture.smode", 2)
        .Items({"uqdpicture.sfit", "uqdpicture.sstretch", "uqdpicture.sfixwidth",
                "uqdpicture.sfixheight", "uqdpicture.soriginal"})
        .Default("fixWidth");
    AddPlacementSettings(s, 3);
    // The size fields take typing according to FreeSizes' bit mask for the current mode.
    s.Amend("size").EditableWhen([](const D& d) { return d.FreeSizes(); });
    s.Integer("picQty", &D::GetPicQty, &D::SetPicQty)
        .Row(srInteger, "uqdpicture.spicqty", 4)
        .Limits(1, kMaxPictures)
        .Default("1");
    // Only the files in use are written and shown.
    s.String("picFile", &D::PicFile, &D::SetPicFile)
        .Row(srPictureFile, "uqdpicture.spicfile", 4)
        .Family(1, kMaxPictures)
        .When([](const D& d, int i) { return i <= d.PicQty; });
    // After the files: the initial value selects among them.
    s.Real("init", &D::GetInitValue, &D::SetInitValue).Row(srReal, "uqdpicture.sinit", 5);
    AddFontSetting(s, 6);
    AddFrameSettings(s, 6, false);
}
