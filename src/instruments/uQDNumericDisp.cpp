// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDNumericDisp.h"

#include "datapath/uDisplayText.h"
#include "instruments/uQDKind.h"
#include "project/uFileLoaderText.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace uqdnumericdisp {
// Texts of the display's property page; the example in the description shows #5+1 applied to 12,3.
TText stitle{"uqdnumericdisp.stitle", "Numerische Digitalanzeige"};
TText sdescription{
    "uqdnumericdisp.sdescription",
    "Zeigt den Wert, der aus der als Eingang angegebenen Formel berechnet wird, numerisch an. "
    "Die Eingangswerte müssen numerische Befehle (\"F\") sein.\n"
    "Beispiel: Eingang #5+1, der Befehl #5F12,3; wird als 13.3 angezeigt."};
} // namespace uqdnumericdisp

// ---------------------------------------------------------------- label

TDisplayLabel::TDisplayLabel(QWidget* parent, Qt::Alignment alignment)
    : QWidget(parent), alignment_(alignment) {}

void TDisplayLabel::SetText(const QString& text) {
    // An unchanged text triggers no repaint.
    if (text == text_) return;
    text_ = text;
    update();
}

void TDisplayLabel::paintEvent(QPaintEvent*) {
    // An empty text paints nothing.
    if (text_.isEmpty()) return;
    QPainter p(this);
    p.setPen(TextColor());
    // A caption left of a value is shortened with "…" where the value needs the room.
    const QFontMetrics fm = p.fontMetrics();
    // Only a left-aligned text, which is the caption, is ever shortened; a right-aligned value is
    // drawn whole even when it is too wide.
    const bool cut = (alignment_ & Qt::AlignLeft) && fm.horizontalAdvance(text_) > width();
    const QString shown = cut ? fm.elidedText(text_, Qt::ElideRight, width()) : text_;
    p.drawText(rect(), int(alignment_) | Qt::TextSingleLine, shown);
}

// ---------------------------------------------------------------- instrument

TQDNumericDisp::TQDNumericDisp(TInstrumentHost* owner)
    : TQDElement(owner, ikNumericDisp),
      ValueLabel(std::make_unique<TDrawnText>(this, Qt::AlignRight | Qt::AlignVCenter, &Font)),
      CaptionLabel(std::make_unique<TDrawnText>(this, Qt::AlignLeft | Qt::AlignVCenter, &Font)) {
    // The display reads a formula and sends nothing.
    IOKind = ioNumericInput;
    // The caption yields room to the value and is shortened when the value needs it.
    CaptionLabel->SetElided(true);
    Font.Set(TFontLook::OfSize(kFontSize));
    resize(kDefaultWidth, kDefaultHeight);
    HasDisplay = true;
    // The number 0 is stored before the first UpdateDisplay, so a new display has a number to
    // show.
    Value = 0;
    ValueIsNumber = true;
    UpdateCaptions();
    UpdateDisplay();
}

void TQDNumericDisp::ShowNumber(double v) {
    // Infinite and NaN values leave the last shown text in place.
    if (!std::isfinite(v)) return;
    // A negative zero compares equal to 0, and assigning 0 replaces it with positive zero.
    if (v == 0) v = 0; // no "-0"
    number_.clear();
    fltext::WriteReal(number_, v);
    // The raw number text in number_ is cut to Decimals places (FixedDecimals decides about
    // trailing zeros) into shown_, which is then reused as the output.
    FormatDecimals(number_, Decimals, FixedDecimals, shown_);
    // The unit is appended directly, with no separator.
    if (ShowUnit) shown_ += UnitText;
    const QString text = QString::fromUtf8(shown_.data(), qsizetype(shown_.size()));
    // An unchanged text returns before placing the caption, since the value's width has not
    // changed.
    if (text == ValueLabel->Text()) return;
    ValueLabel->SetText(text);
    // A new value width changes how much room the caption gets.
    PlaceCaption();
}

void TQDNumericDisp::UpdateDisplay() {
    const TValueCopy v = TakeValue();
    if (v.ValueIsNumber) ShowNumber(v.Value);
}

void TQDNumericDisp::ResetDisplay() {
    // A display shows 0 after a reset, also when its last value was a text.
    ShowValue(0);
}

void TQDNumericDisp::UpdateCaptions() {
    std::string caption;
    // Empty parts are left out: name "Pump" and formula "#5+1" with both flags give "Pump=#5+1=",
    // and an empty name gives "#5+1=".
    if (ShowName && !Denom.empty()) caption += Denom + "=";
    if (ShowSource && !Source.empty()) caption += Source + "=";
    CaptionLabel->SetText(QString::fromStdString(caption));
    // PanelResize measures the new caption's width and places both labels again.
    PanelResize();
}

void TQDNumericDisp::PanelResize() {
    const int w = width(), h = height(), f = FrameWidth;
    // The caption's own width is measured here and kept in captionWidth_, for PlaceCaption to use
    // on each new value.
    captionWidth_ = CaptionLabel->WidthOf(CaptionLabel->Text());
    // The value, right-aligned, may use the whole row; the caption takes what it leaves.
    ValueLabel->setGeometry(f + 3, f, std::max(0, w - 2 * f - 6), std::max(0, h - 2 * f));
    PlaceCaption();
}

void TQDNumericDisp::PlaceCaption() {
    const QRect row = ValueLabel->geometry();
    const int valueWidth = ValueLabel->WidthOf(ValueLabel->Text());
    // CaptionRoom gets the row width, the caption's own width and the value's width, and decides
    // the caption's width from them.
    CaptionLabel->setGeometry(row.x(), row.y(), CaptionRoom(row.width(), captionWidth_, valueWidth),
                              row.height());
}

void TQDNumericDisp::PaintContent(QPainter& p) {
    // Both labels are drawn onto the instrument's own painter, value first and then caption.
    ValueLabel->Paint(p);
    CaptionLabel->Paint(p);
}

// ---------------------------------------------------------------- accessors

void TQDNumericDisp::SetDecimals(int& n) {
    // A count outside 0 to kMaxDecimals is rejected and leaves Decimals unchanged; it is not
    // clamped.
    if (n < 0 || n > kMaxDecimals) return;
    Decimals = n;
    ShowCurrentValue();
    PropertyChanged();
}

void TQDNumericDisp::SetFixedDecimals(bool& b) {
    FixedDecimals = b;
    UpdateDisplay();
    PropertyChanged();
}

void TQDNumericDisp::SetUnitText(std::string& s) {
    // The unit is cut to kMaxUnitLength characters.
    UnitText = FirstCharacters(s, kMaxUnitLength);
    UpdateDisplay();
    PropertyChanged();
}

void TQDNumericDisp::SetShowName(bool& b) {
    ShowName = b;
    UpdateCaptions();
    PropertyChanged();
}

void TQDNumericDisp::SetShowUnit(bool& b) {
    ShowUnit = b;
    UpdateDisplay();
    PropertyChanged();
}

void TQDNumericDisp::SetShowSource(bool& b) {
    ShowSource = b;
    UpdateCaptions();
    PropertyChanged();
}

// ---------------------------------------------------------------- the kind

void TQDNumericDisp::Describe(TSchemaOf<TQDNumericDisp>& s) {
    using D = TQDNumericDisp;
    // The default "2" for decimals matches Decimals' initial value, and the limits match those
    // checked in SetDecimals.
    s.Title = "uqdnumericdisp.stitle";
    s.Description = "uqdnumericdisp.sdescription";
    s.DescriptionHeight = kDescriptionHeight;
    AddNameSetting(s, 1);
    AddSourceSetting(s, 1);
    s.String("unit", &D::GetUnitText, &D::SetUnitText).Row(srText, "uqdcontrols.sunit", 1);
    AddPlacementSettings(s, 2);
    s.Bool("showName", &D::GetShowName, &D::SetShowName).Beside("denom", "uqdcontrols.sshow");
    // The show flag for the formula sits beside the source row and has no caption of its own.
    s.Bool("showSource", &D::GetShowSource, &D::SetShowSource).Beside("source");
    s.Bool("showUnit", &D::GetShowUnit, &D::SetShowUnit).Beside("unit", "uqdcontrols.sshow");
    s.Integer("decimal", &D::GetDecimals, &D::SetDecimals)
        .Row(srInteger, "uqdcontrols.sdecimals", 3)
        .Limits(0, kMaxDecimals)
        .Default("2");
    s.Bool("fixedDecimal", &D::GetFixedDecimals, &D::SetFixedDecimals)
        .Row(srCheck, "uqdcontrols.sfixeddecimals", 3);
    AddFontSetting(s, 4);
    AddFrameSettings(s, 4);
}
