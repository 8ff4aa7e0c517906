// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDScale.h"

#include "datapath/uDisplayText.h"
#include "datapath/uTerminal.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace uqdscale {
TText smode{"uqdscale.smode", "Modus"};
TText smodein{"uqdscale.smodein", "Eingang"};
TText smodeout{"uqdscale.smodeout", "Ausgang"};
TText smodeinout{"uqdscale.smodeinout", "Ein- und Ausgang"};
TText sorientation{"uqdscale.sorientation", "Ausrichtung"};
TText shorizontal{"uqdscale.shorizontal", "Horizontal"};
TText svertical{"uqdscale.svertical", "Vertikal"};
TText sscalelabeling{"uqdscale.sscalelabeling", "Skalenbeschriftung"};
TText sscalerange{"uqdscale.sscalerange", "Skalenbereich"};
TText smin{"uqdscale.smin", "Min"};
TText smax{"uqdscale.smax", "Max"};
} // namespace uqdscale

std::vector<std::string> ScaleModeNames() {
    // The order follows the mode values, mdIn first, so a stored name maps to the number SetMode
    // takes.
    return {"in", "out", "inOut"};
}

std::vector<std::string> ScaleOrientationNames() {
    // Index 1, "vert", is the vertical value that SetOrientation takes.
    return {"horz", "vert"};
}

// ---------------------------------------------------------------- raster

namespace {
QRgb RgbOf(std::uint32_t c) {
    // A colour keeps red in the low byte, so 0x0000FF gives qRgb(255, 0, 0); ColorOf reverses
    // this.
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
std::uint32_t ColorOf(QRgb c) {
    return std::uint32_t(qRed(c)) | (std::uint32_t(qGreen(c)) << 8) |
           (std::uint32_t(qBlue(c)) << 16);
}
} // namespace

void TScaleRaster::Fill(int a0, int a1, int c0, int c1, std::uint32_t color) {
    // Coordinates a run along the scale and c across it; a vertical raster swaps them into y and
    // x.
    int x0 = a0, x1 = a1, y0 = c0, y1 = c1;
    if (vertical_) std::swap(x0, y0), std::swap(x1, y1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image_.width());
    y1 = std::min(y1, image_.height());
    // Ranges are half-open and clipped to the image, so a fully outside or empty range fills
    // nothing.
    if (x0 >= x1 || y0 >= y1) return;
    const QRgb rgb = RgbOf(color);
    for (int y = y0; y < y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(line + x0, line + x1, rgb);
    }
}

std::uint32_t TScaleRaster::Pixel(int a, int c, std::uint32_t outside) const {
    const int x = vertical_ ? c : a;
    const int y = vertical_ ? a : c;
    // Positions off the image return the caller's outside colour.
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return outside;
    return ColorOf(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

// ---------------------------------------------------------------- view

TScaleView::TScaleView(TQDScale* owner) : QWidget(owner), owner_(owner) {
    // The picture covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TScaleView::Vertical() const {
    return owner_->IsVertical;
}

void TScaleView::Invalidate() {
    // Marks the picture for redrawing on the next Picture call.
    stale_ = true;
    update();
}

const QImage& TScaleView::Picture() {
    // The buffer is reallocated only when the size changed. A zero-sized view yields a null image
    // that is never drawn, and draws_ counts the redraws.
    if (stale_ || picture_.size() != size()) {
        if (picture_.size() != size()) picture_ = QImage(size(), QImage::Format_RGB32);
        if (!picture_.isNull()) Draw(picture_);
        stale_ = false;
        ++draws_;
    }
    return picture_;
}

void TScaleView::paintEvent(QPaintEvent*) {
    const QImage& picture = Picture();
    if (picture.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, picture);
}

void TScaleView::resizeEvent(QResizeEvent*) {
    // The repaint that follows the resize rebuilds the picture at the new size.
    stale_ = true;
}

double TScaleView::FractionAt(QPoint p) const {
    // Uses the coordinate along the scale: y when vertical, x when horizontal.
    return scalemath::FractionAt(Run(), Vertical() ? p.y() : p.x(), Vertical());
}

bool TScaleView::OutsideAcross(QPoint p) const {
    // Only leaving the scale sideways counts; an overshoot along it is left to FractionAt.
    return Vertical() ? p.x() < 0 || p.x() > width() : p.y() < 0 || p.y() > height();
}

void TScaleView::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    owner_->DragPress(e->button(), FractionAt(p));
    e->accept();
}

void TScaleView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    owner_->DragMove(FractionAt(p), OutsideAcross(p));
    e->accept();
}

void TScaleView::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    owner_->DragRelease(FractionAt(p), OutsideAcross(p));
    e->accept();
}

// ---------------------------------------------------------------- instrument

TQDScale::TQDScale(TInstrumentHost* owner, TInstrumentKind kind)
    : TQDElement(owner, kind), OutputPart(new TQDElement(this)) {
    // The instrument itself reads the input; OutputPart is a second element that SendNumber sends
    // through.
    IOKind = ioNumericInput;
}

TQDScale::~TQDScale() {
    // The output part leaves the sheet's element list (and the channel lists) before
    // the instrument itself does.
    delete OutputPart;
    OutputPart = nullptr;
}

void TQDScale::ShowCompileColor() {
    const bool inOk = InputOk, inEmpty = InputEmpty;
    // In mdIn only the input counts, in mdOut only the output. In both directions, the frame is
    // empty only if both are empty, and it is fine if each side is fine or empty.
    const bool outOk = OutputPart->InputOk, outEmpty = OutputPart->InputEmpty;
    std::uint32_t color = kCompileErrorColor;
    switch (Mode.load()) {
    case mdIn:
        color = inEmpty ? kCompileEmptyColor : inOk ? kCompileOkColor : kCompileErrorColor;
        break;
    case mdOut:
        color = outEmpty ? kCompileEmptyColor : outOk ? kCompileOkColor : kCompileErrorColor;
        break;
    default:
        color = inEmpty && outEmpty                        ? kCompileEmptyColor
                : (inOk || inEmpty) && (outOk || outEmpty) ? kCompileOkColor
                                                           : kCompileErrorColor;
    }
    Frame->SetOutline(color);
    // A formula problem is shown only in the modes that read the input.
    if (Mode.load() != mdOut) ShowFormulaProblem();
}

QSize TQDScale::TurnedSize(bool toVertical, QSize view) const {
    const int f2 = 2 * FrameWidth;
    // Along and across swap. Turning to vertical adds MarkWidth, and turning to horizontal adds
    // MarkHeight.
    return toVertical ? QSize(f2 + view.height() + MarkWidth, f2 + CaptionHeight + view.width())
                      : QSize(f2 + view.height(), f2 + CaptionHeight + view.width() + MarkHeight);
}

void TQDScale::ResizeWithin(QSize size) {
    // Both sides are clamped to 0 through kMaxBounds.
    resize(std::clamp(size.width(), 0, kMaxBounds), std::clamp(size.height(), 0, kMaxBounds));
}

// ---------------------------------------------------------------- accessors

void TQDScale::SetMinScale(double& v) {
    // NaN and infinities are ignored.
    if (!std::isfinite(v)) return;
    MinScale = v;
    RangeChanged();
    PropertyChanged();
}

void TQDScale::SetMaxScale(double& v) {
    if (!std::isfinite(v)) return;
    MaxScale = v;
    RangeChanged();
    PropertyChanged();
}

void TQDScale::SetMode(int& m) {
    if (m < mdIn || m > mdInOut) return;
    {
        // The mode is written under the terminal's hub lock, so code holding that lock never sees
        // it change midway.
        std::lock_guard lock(Terminal->HubLock);
        Mode = m;
    }
    // A drag in progress is cancelled.
    Dragging = false;
    ModeChanged();
    View->Invalidate();
    PropertyChanged();
}

void TQDScale::SetOrientation(int& o) {
    // Only 0 (horizontal) and 1 (vertical) are taken; the view size is read before the flip, for
    // Turned.
    if (o != 0 && o != 1) return;
    const bool vertical = o == 1;
    if (vertical == IsVertical) return;
    const QSize view = View->size();
    IsVertical = vertical;
    Turned(view);
    View->Invalidate();
    PropertyChanged();
}

void TQDScale::SetSteps(int& n) {
    Steps = scalemath::DivisionCount(n);
    StepsChanged();
    PropertyChanged();
}

void TQDScale::SetUnitText(std::string& s) {
    UnitText = FirstCharacters(s, kMaxUnitLength);
    UnitChanged();
    PropertyChanged();
}

void TQDScale::SetOutDenom(std::string& s) {
    OutputPart->Denom = FirstCharacters(s, kMaxDenomLength);
    UpdateCaptions();
    PropertyChanged();
}

void TQDScale::SetOutSource(std::string& s) {
    OutputPart->SetSource(s);
    SourceChanged();
    PropertyChanged();
}

// ---------------------------------------------------------------- dragging

void TQDScale::DragPress(Qt::MouseButton button, double fraction) {
    if (Mode == mdIn) return;
    // Only the left button starts a drag; another button ends any drag in progress.
    Dragging = button == Qt::LeftButton;
    if (!Dragging) return;
    ShowDragPos(scalemath::SnapToSteps(fraction, Steps));
    DragShown();
}

void TQDScale::DragMove(double fraction, bool outside) {
    if (Mode == mdIn || !Dragging) return;
    // Outside the scale sideways, the rest position shows. Nothing is sent while moving.
    ShowDragPos(outside ? RestPos() : scalemath::SnapToSteps(fraction, Steps));
    DragShown();
}

void TQDScale::DragRelease(double fraction, bool outside) {
    if (Mode == mdIn || !Dragging) return;
    Dragging = false;
    // Releasing outside returns to the rest position without sending.
    if (outside) {
        ShowDragPos(RestPos());
        DragShown();
        return;
    }
    const double p = scalemath::SnapToSteps(fraction, Steps);
    ShowDragPos(p);
    DragShown();
    const double v = PosToValue(p);
    // The snapped position becomes the value, which is recorded, then sent as a number through
    // OutputPart's channel.
    KeepSent(v);
    SendNumber(OutputPart, v);
}
