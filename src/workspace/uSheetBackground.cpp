// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/uSheetBackground.h"

#include "project/uFileNames.h"
#include "project/uSchema.h"
#include "ui/uColor.h"
#include "ui/uEERows.h"
#include "ui/uPictureCache.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheet.h"
#include "workspace/uTabLeiste.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace usheetbckgnd {
TText stitle{"usheetbckgnd.stitle", "Blatthintergrund"};
TText srun{"usheetbckgnd.srun", "Ausführen"};
TText sedit{"usheetbckgnd.sedit", "Bearbeiten"};
TText smode{"usheetbckgnd.smode", "Bildmodus"};
TText sstretch{"usheetbckgnd.sstretch", "Strecken"};
TText sfixwidth{"usheetbckgnd.sfixwidth", "Feste Breite"};
TText sfixheight{"usheetbckgnd.sfixheight", "Feste Höhe"};
TText soriginal{"usheetbckgnd.soriginal", "Originalgröße"};
TText ssize{"usheetbckgnd.ssize", "Abmaße"};
TText swidth{"usheetbckgnd.swidth", "Breite"};
TText sheight{"usheetbckgnd.sheight", "Höhe"};
TText sfile{"usheetbckgnd.sfile", "Bilddatei"};
TText sdescription{"usheetbckgnd.sdescription",
                   "Hintergrundfarben und Hintergrundbild.\nDie Einstellungen beziehen sich nur "
                   "auf das aktuelle Blatt. Weitere Blätter werden getrennt eingestellt."};
} // namespace usheetbckgnd

namespace {
constexpr int kDescriptionHeight = 80;
// A drawn side is kept within this, whatever the picture's proportions; a larger
// one could not be painted anyway.
constexpr std::int64_t kMaxDrawnSide = 1 << 30;

QSize ScreenSize() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1920, 1080);
}

// Halves go to the even neighbour.
int RoundSide(double v) {
    if (!(v > 0)) return 0;
    return int(std::min<std::int64_t>(std::llrint(v), kMaxDrawnSide));
}
} // namespace

TSheetBackground::TSheetBackground(TSheet* sheet) : sheet_(sheet) {
    const QSize size = ScreenSize();
    picWidth_ = size.width();
    picHeight_ = size.height();
}

// ---------------------------------------------------------------- colours

void TSheetBackground::SetRunColor(std::uint32_t& c) {
    runColor_ = c;
    UpdateTabColor();
    Changed();
}

void TSheetBackground::SetEditColor(std::uint32_t& c) {
    editColor_ = c;
    UpdateTabColor();
    Changed();
}

void TSheetBackground::UpdateTabColor() {
    // The active tab wears the colour of the shown sheet in the current mode.
    if (!sheet_ || sheet_ != TSheet::Current()) return;
    if (auto* view = qobject_cast<TRunSheet*>(sheet_->parentWidget()))
        view->Strip()->SetTabColor(TSheet::EditMode() ? editColor_ : runColor_);
}

// ---------------------------------------------------------------- picture

void TSheetBackground::SetPicFile(std::string& s) {
    picFile_ = s;
    LoadPicture();
    Rescale();
    Changed();
}

void TSheetBackground::LoadPicture() {
    // A file that cannot be read leaves the sheet without picture, silently. A bare
    // name lies in the project's folder.
    // Shared with every other user of the file, in the format that paints fastest.
    picture_ = QImage();
    pictureHolder_.reset();
    const std::string path = MakeAbsolute(picFile_);
    if (path.empty()) return;
    pictureHolder_ = TPictureCache::Shared().Take(path).Image;
    if (pictureHolder_) picture_ = *pictureHolder_;
}

void TSheetBackground::SetPicMode(std::int32_t& m) {
    if (m < 0 || m >= pmCount || m == picMode_) return;
    picMode_ = m;
    Rescale();
    Changed();
}

void TSheetBackground::SetPicWidth(std::int32_t& v) {
    if (v <= kMaxSize) {
        picWidth_ = v;
        Rescale();
    }
    // Also when ignored: the page shows the width that holds.
    Changed();
}

void TSheetBackground::SetPicHeight(std::int32_t& v) {
    if (v <= kMaxSize) {
        picHeight_ = v;
        Rescale();
    }
    Changed();
}

void TSheetBackground::GetShownWidth(std::int32_t& v) {
    const bool drawn = picMode_ == pmFixHeight || picMode_ == pmOriginal;
    v = drawn ? drawn_.width() : picWidth_;
}

void TSheetBackground::GetShownHeight(std::int32_t& v) {
    const bool drawn = picMode_ == pmFixWidth || picMode_ == pmOriginal;
    v = drawn ? drawn_.height() : picHeight_;
}

void TSheetBackground::Rescale() {
    // The scaled picture is made again when it is next painted.
    scaled_ = QImage();
    drawn_ = QSize(0, 0);
    if (picture_.isNull()) return;
    const double aspect = double(picture_.width()) / picture_.height();
    switch (picMode_) {
    case pmStretch:
        drawn_ = QSize(picWidth_, picHeight_);
        break;
    case pmFixWidth:
        drawn_ = QSize(picWidth_, RoundSide(picWidth_ / aspect));
        break;
    case pmFixHeight:
        drawn_ = QSize(RoundSide(picHeight_ * aspect), picHeight_);
        break;
    default:
        drawn_ = picture_.size();
        break;
    }
    if (drawn_.width() <= 0 || drawn_.height() <= 0) drawn_ = QSize(0, 0);
}

bool TSheetBackground::KeepsScaledPicture() const {
    return std::int64_t(drawn_.width()) * drawn_.height() <= kMaxKeptPixels;
}

void TSheetBackground::Paint(QPainter& p, const QRect& part, std::uint32_t fill) {
    p.fillRect(part, QColorOf(fill));
    if (picture_.isNull() || drawn_.isEmpty()) return;
    // At the top-left corner, cut off where the sheet ends; no tiling, no centring.
    const QRect target = part & QRect(QPoint(0, 0), drawn_);
    if (target.isEmpty()) return;
    if (drawn_ == picture_.size()) {
        p.drawImage(target.topLeft(), picture_, target);
        return;
    }
    if (KeepsScaledPicture()) {
        if (scaled_.size() != drawn_)
            scaled_ = picture_.scaled(drawn_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(target.topLeft(), scaled_, target);
        return;
    }
    // Only the part being painted is scaled.
    const double sx = double(picture_.width()) / drawn_.width();
    const double sy = double(picture_.height()) / drawn_.height();
    const QRectF source(target.x() * sx, target.y() * sy, target.width() * sx,
                        target.height() * sy);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(target), picture_, source);
    p.restore();
}

// ---------------------------------------------------------------- life

void TSheetBackground::Reset() {
    runColor_ = kRunColor;
    editColor_ = kEditColor;
    picFile_.clear();
    picture_ = QImage();
    pictureHolder_.reset();
    picMode_ = pmFixWidth;
    const QSize size = ScreenSize();
    picWidth_ = size.width();
    picHeight_ = size.height();
    Rescale();
    UpdateTabColor();
    Changed();
}

void TSheetBackground::Changed() {
    // The canvas repaints, and with it the edit overlay lying on it.
    if (sheet_ && sheet_->Canvas()) sheet_->Canvas()->update();
    if (TPropertyEditor::EditedElement() == static_cast<TFLTarget*>(this))
        TPropertyEditor::RefreshProperties();
}

// ---------------------------------------------------------------- page

const TSchema& TSheetBackground::PageSchema() {
    using B = TSheetBackground;
    static const TSchemaOf<B> schema = [] {
        TSchemaOf<B> s(kPageName, "usheetbckgnd.stitle", "usheetbckgnd.sdescription",
                       kDescriptionHeight);
        // Page only, without keys: the sheet's entries keep these in the file.
        s.Color("", &B::GetRunColor, &B::SetRunColor).Row(srColor, "usheetbckgnd.srun", 1);
        s.Color("", &B::GetEditColor, &B::SetEditColor).Row(srColor, "usheetbckgnd.sedit", 1);
        s.Integer("", &B::GetPicMode, &B::SetPicMode)
            .Row(srChoice, "usheetbckgnd.smode", 2)
            .Items({"usheetbckgnd.sstretch", "usheetbckgnd.sfixwidth", "usheetbckgnd.sfixheight",
                    "usheetbckgnd.soriginal"});
        // Only the sizes that the mode leaves free are for typing.
        s.IntXY("", &B::GetShownWidth, &B::SetPicWidth, &B::GetShownHeight, &B::SetPicHeight)
            .Row(srIntPair, "usheetbckgnd.ssize", 2)
            .Items({"usheetbckgnd.swidth", "usheetbckgnd.sheight"})
            .EditableWhen([](const B& b) {
                const int mode = b.PicMode();
                return (mode == pmStretch || mode == pmFixWidth ? 1 : 0) |
                       (mode == pmStretch || mode == pmFixHeight ? 2 : 0);
            });
        s.String("", &B::GetPicFile, &B::SetPicFile).Row(srPictureFile, "usheetbckgnd.sfile", 2);
        return s;
    }();
    return schema;
}

void TSheetBackground::RegisterPage() {
    TPropertyEditor::AddSchemaPage(PageSchema());
}

void TSheetBackground::ShowProperties() {
    TPropertyEditor::ShowProperties(TEEListing::Find(kPageName), this);
}

// ---------------------------------------------------------------- canvas

TSheetCanvas::TSheetCanvas(TSheetBackground* background) : background_(background) {
    // Every pixel is painted here; nothing below needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSheetCanvas::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    background_->Paint(p, e->rect(),
                       TSheet::EditMode() ? background_->EditColor() : background_->RunColor());
}
