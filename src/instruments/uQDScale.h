// SPDX-License-Identifier: GPL-3.0-or-later
// What the analog gauge and the bar graph share: a value range mapped onto a drawn
// scale, the modes "in", "out" and "in and out", the inner output part, and dragging
// along the scale with the value sent when the mouse button is released. Each kind
// adds its look and its layout.
#pragma once

#include "datapath/uScaleMath.h"
#include "instruments/uQDElement.h"
#include "project/uSchema.h"
#include "ui/uText.h"

#include <QImage>
#include <QSize>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class TQDScale;

// The pixels of an image addressed along and across a scale: along a vertical scale
// runs y, across it x. Everything outside the image is left out.
class TScaleRaster {
public:
    TScaleRaster(QImage& image, bool vertical) : image_(image), vertical_(vertical) {}
    int Along() const { return vertical_ ? image_.height() : image_.width(); }
    int Across() const { return vertical_ ? image_.width() : image_.height(); }
    // Fills along [a0, a1) and across [c0, c1); colours hold red in the lowest byte.
    void Fill(int a0, int a1, int c0, int c1, std::uint32_t color);
    void SetPixel(int a, int c, std::uint32_t color) { Fill(a, a + 1, c, c + 1, color); }
    // The colour at a pixel; `outside` for one beyond the image.
    std::uint32_t Pixel(int a, int c, std::uint32_t outside) const;

private:
    QImage& image_;
    bool vertical_;
};

// The drawn part of a scale instrument. It draws to an off-screen picture, again only
// after something it shows changed, and passes mouse drags on to its instrument.
class TScaleView : public QWidget {
public:
    explicit TScaleView(TQDScale* owner);

    // The pixels along the long side that the scale's values cover.
    virtual scalemath::TSpan Run() const = 0;
    // Something shown changed: the picture is drawn again before the next paint.
    void Invalidate();
    // The picture, drawn first if it is stale.
    const QImage& Picture();
    // How often the picture was drawn.
    int DrawCount() const { return draws_; }
    // The position a point stands for, and whether it lies beyond the view across
    // the scale (where letting go sends nothing).
    double FractionAt(QPoint p) const;
    bool OutsideAcross(QPoint p) const;

protected:
    virtual void Draw(QImage& image) = 0;
    bool Vertical() const;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

    TQDScale* owner_;

private:
    QImage picture_;
    bool stale_ = true;
    int draws_ = 0;
};

class TQDScale : public TQDElement {
    Q_OBJECT
public:
    enum TMode { mdIn = 0, mdOut = 1, mdInOut = 2 };
    static constexpr int kMaxUnitLength = 10;

    TQDScale(TInstrumentHost* owner, TInstrumentKind kind);
    ~TQDScale() override;

    // ---- fields ----
    double MinScale = 0;
    double MaxScale = 100;
    // Read on receive threads; written under the hub lock.
    std::atomic<int> Mode{mdIn};
    bool IsVertical = false;
    // Steps a dragged position snaps to.
    int Steps = 10;
    std::string UnitText;
    // Its Source is the output channel; its Value the last value sent or dragged to.
    TQDElement* OutputPart;
    // The drawn scale, made by the kind.
    TScaleView* View = nullptr;
    // Room taken by the captions above the scale and by its labels beside or below it.
    int CaptionHeight = 0;
    int MarkWidth = 0;
    int MarkHeight = 0;
    bool Dragging = false;

    double ValueToPos(double v) const { return scalemath::ValueToPos(v, MinScale, MaxScale); }
    double PosToValue(double p) const { return scalemath::PosToValue(p, MinScale, MaxScale); }

    // ---- virtual operations ----
    // Judges the input, the output or both, as the mode uses them.
    void ShowCompileColor() override;

    // ---- accessor pairs ----
    void GetMinScale(double& v) { v = MinScale; }
    void SetMinScale(double& v);
    void GetMaxScale(double& v) { v = MaxScale; }
    void SetMaxScale(double& v);
    void GetMode(int& m) { m = Mode; }
    void SetMode(int& m);
    // 0 horizontal, 1 vertical.
    void GetOrientation(int& o) { o = IsVertical ? 1 : 0; }
    void SetOrientation(int& o);
    void GetSteps(int& n) { n = Steps; }
    void SetSteps(int& n);
    void GetUnitText(std::string& s) { s = UnitText; }
    void SetUnitText(std::string& s);
    void GetOutDenom(std::string& s) { s = OutputPart->Denom; }
    void SetOutDenom(std::string& s);
    void GetOutSource(std::string& s) { s = OutputPart->Source; }
    void SetOutSource(std::string& s);

    // ---- dragging, from the view ----
    void DragPress(Qt::MouseButton button, double fraction);
    void DragMove(double fraction, bool outside);
    void DragRelease(double fraction, bool outside);

protected:
    // The kinds' parts of the setters above.
    virtual void RangeChanged() = 0;
    virtual void ModeChanged() {}
    virtual void UnitChanged() = 0;
    virtual void StepsChanged() {}
    // The orientation flag changed; view had this size before.
    virtual void Turned(QSize view) = 0;
    // The instrument's size after turning a view of the given size.
    QSize TurnedSize(bool toVertical, QSize view) const;
    // Resizes within the bounds an instrument may have.
    void ResizeWithin(QSize size);

    // Dragging: shows a position, the position to go back to when the pointer leaves
    // across the scale, and keeps a value that is sent.
    virtual void ShowDragPos(double p) = 0;
    virtual double RestPos() = 0;
    virtual void KeepSent(double v) = 0;
    // After each step of a drag.
    virtual void DragShown() {}
};

// Texts that both kinds' pages show (German defaults; the language switch replaces them).
namespace uqdscale {
extern TText smode, smodein, smodeout, smodeinout;
extern TText sorientation, shorizontal, svertical;
extern TText sscalelabeling, sscalerange, smin, smax;
} // namespace uqdscale

// "in", "out", "inOut" and "horz", "vert" in the file.
std::vector<std::string> ScaleModeNames();
std::vector<std::string> ScaleOrientationNames();

// ---- what both kinds' schemas share

// "mode" and "orientation" with their choices in group.
template <class D> void AddScaleModeSettings(TSchemaOf<D>& s, int group) {
    s.Enum("mode", ScaleModeNames(), &D::GetMode, &D::SetMode)
        .Row(srChoice, "uqdscale.smode", group)
        .Items({"uqdscale.smodein", "uqdscale.smodeout", "uqdscale.smodeinout"});
    s.Enum("orientation", ScaleOrientationNames(), &D::GetOrientation, &D::SetOrientation)
        .Row(srChoice, "uqdscale.sorientation", group)
        .Items({"uqdscale.shorizontal", "uqdscale.svertical"});
}

// "minScale" and "maxScale" in one row in group.
template <class D> void AddScaleRangeSettings(TSchemaOf<D>& s, int group) {
    s.Real("minScale", &D::GetMinScale, &D::SetMinScale)
        .Row(srRealPair, "uqdscale.sscalerange", group)
        .Items({"uqdscale.smin", "uqdscale.smax"})
        .Second("maxScale");
    s.Real("maxScale", &D::GetMaxScale, &D::SetMaxScale);
}
