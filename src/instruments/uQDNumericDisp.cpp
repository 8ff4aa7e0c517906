#include "instruments/uQDNumericDisp.h"

#include "datapath/uTerminal.h"
#include "ui/uFont.h"
#include "instruments/uQDControlsStrings.h"
#include "instruments/uQDKind.h"
#include "project/uFileLoader.h"
#include "project/uFileLoaderText.h"
#include "workspace/uEERows.h"
#include "workspace/uSheet.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace uqdnumericdisp {
QString stitle = QStringLiteral("Numerische Digitalanzeige");
QString sdescription = QStringLiteral(
    "Zeigt den Wert, der aus der als Eingang angegebenen Formel berechnet wird, numerisch an. "
    "Die Eingangswerte müssen numerische Befehle (\"F\") sein.\n"
    "Beispiel: Eingang #5+1, der Befehl #5F12,3; wird als 13.3 angezeigt.");
} // namespace uqdnumericdisp

namespace {
TFLSet* entrySet = nullptr;

// Keeps the first n characters (not bytes) of a UTF-8 text.
std::string FirstCharacters(const std::string& s, int n) {
    const QList<uint> chars = QString::fromStdString(s).toUcs4();
    if (chars.size() <= n) return s;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), n).toStdString();
}
} // namespace

// ---------------------------------------------------------------- formatting

void FormatDecimals(std::string_view s, int n, bool fixed, std::string& out) {
    out.clear();
    const std::size_t sep = s.find_first_of(",.");
    std::string_view exponent;
    if (const std::size_t e = s.find_first_of("Ee"); e != std::string_view::npos) {
        exponent = s.substr(e);
        s = s.substr(0, e);
    }
    if (sep == std::string_view::npos || sep >= s.size()) {
        out.append(s);
        if (fixed) {
            out += '.';
            out.append(std::size_t(std::max(0, n)), '0');
        }
    } else if (const int places = int(s.size() - sep - 1); places <= n) {
        out.append(s);
        if (fixed) out.append(std::size_t(n - places), '0');
    } else if (n != 0) {
        // Surplus places are cut, not rounded. A negative n cuts into the digits
        // before the separator, as far as there are any.
        const long keep = long(sep) + 1 + n;
        out.append(s.substr(0, std::size_t(std::max(0L, keep))));
    } else {
        out.append(s.substr(0, sep));
    }
    out.append(exponent);
}

// ---------------------------------------------------------------- label

TDisplayLabel::TDisplayLabel(QWidget* parent, Qt::Alignment alignment)
    : QWidget(parent), alignment_(alignment) {}

void TDisplayLabel::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

void TDisplayLabel::SetLook(const QFont& font, const QColor& color) {
    setFont(font);
    color_ = color;
    update();
}

void TDisplayLabel::paintEvent(QPaintEvent*) {
    if (text_.isEmpty()) return;
    QPainter p(this);
    p.setPen(color_);
    p.drawText(rect(), int(alignment_) | Qt::TextSingleLine, text_);
}

// ---------------------------------------------------------------- instrument

TQDNumericDisp::TQDNumericDisp(TSheet* owner)
    : TQDElement(owner), ValueLabel(new TDisplayLabel(this, Qt::AlignRight | Qt::AlignVCenter)),
      CaptionLabel(new TDisplayLabel(this, Qt::AlignLeft | Qt::AlignVCenter)) {
    IOKind = ioNumericInput;
    EntrySet = entrySet;
    font_.Size = kFontSize;
    ValueLabel->SetLook(QFontOf(font_), QFontColorOf(font_));
    CaptionLabel->SetLook(QFontOf(font_), QFontColorOf(font_));
    ValueLabel->show();
    CaptionLabel->show();
    resize(kDefaultWidth, kDefaultHeight);
    HasDisplay = true;
    Value = 0;
    ValueIsNumber = true;
    UpdateCaptions();
    UpdateDisplay();
    // The edit handle was made by the base at size 0; it takes the final look now.
    PropertyChanged();
}

void TQDNumericDisp::resizeEvent(QResizeEvent* e) {
    TQDElement::resizeEvent(e);
    PanelResize();
}

void TQDNumericDisp::ShowNumber(double v) {
    if (!std::isfinite(v)) return;
    if (v == 0) v = 0; // no "-0"
    number_.clear();
    fltext::WriteReal(number_, v);
    FormatDecimals(number_, Decimals, FixedDecimals, shown_);
    if (ShowUnit) shown_ += UnitText;
    ValueLabel->SetText(QString::fromUtf8(shown_.data(), qsizetype(shown_.size())));
}

void TQDNumericDisp::UpdateDisplay() {
    const TValueCopy v = TakeValue();
    if (v.ValueIsNumber) ShowNumber(v.Value);
}

void TQDNumericDisp::ResetDisplay() {
    {
        // A text value would otherwise keep the display from showing the 0.
        std::lock_guard lock(Terminal->HubLock);
        SetValue(0);
    }
    UpdateDisplay();
}

void TQDNumericDisp::UpdateCaptions() {
    std::string caption;
    if (ShowName && !Denom.empty()) caption += Denom + "=";
    if (ShowSource && !Source.empty()) caption += Source + "=";
    CaptionLabel->SetText(QString::fromStdString(caption));
    PanelResize();
}

void TQDNumericDisp::PanelResize() {
    const int w = width(), h = height(), f = FrameWidth;
    const int tc = QFontMetrics(CaptionLabel->font()).horizontalAdvance(CaptionLabel->Text());
    const int labelHeight = std::max(0, h - 2 * f);
    CaptionLabel->setGeometry(f + 3, f, tc, labelHeight);
    ValueLabel->setGeometry(f + tc - 3, f, std::max(0, w - 2 * f - tc), labelHeight);
}

TQDElement* TQDNumericDisp::Clone() {
    TSheet* sheet = TSheet::Current();
    return sheet ? FinishClone(new TQDNumericDisp(sheet)) : nullptr;
}

TEEListing* TQDNumericDisp::GetPropertyListing() {
    return TEEListing::Find(kSetName);
}

// ---------------------------------------------------------------- accessors

void TQDNumericDisp::SetDecimals(int& n) {
    if (n < 0 || n > kMaxDecimals) return;
    Decimals = n;
    {
        std::lock_guard lock(Terminal->HubLock);
        SetValue(Value);
    }
    UpdateDisplay();
    PropertyChanged();
}

void TQDNumericDisp::SetFixedDecimals(bool& b) {
    FixedDecimals = b;
    UpdateDisplay();
    PropertyChanged();
}

void TQDNumericDisp::SetUnitText(std::string& s) {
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

void TQDNumericDisp::SetFont(TFontSpec& f) {
    font_ = f;
    const QFont font = QFontOf(f);
    const QColor color = QFontColorOf(f);
    ValueLabel->SetLook(font, color);
    CaptionLabel->SetLook(font, color);
    PanelResize();
    PropertyChanged();
}

// ---------------------------------------------------------------- registration

void TQDNumericDisp::DeclareEntrySet() {
    using D = TQDNumericDisp;
    auto* set = DeclareKindSet<D>(entrySet, kSetName);
    if (!set) return;
    set->String("denom", &D::GetDenom, &D::SetDenom);
    set->String("source", &D::GetSourceText, &D::SetSourceText);
    set->String("unit", &D::GetUnitText, &D::SetUnitText);
    set->IntXY("position", &D::GetLeft, &D::SetLeft, &D::GetTop, &D::SetTop);
    set->IntXY("size", &D::GetWidth, &D::SetWidth, &D::GetHeight, &D::SetHeight);
    set->Bool("showName", &D::GetShowName, &D::SetShowName);
    set->Bool("showSource", &D::GetShowSource, &D::SetShowSource);
    set->Bool("showUnit", &D::GetShowUnit, &D::SetShowUnit);
    set->Integer("decimal", &D::GetDecimals, &D::SetDecimals);
    set->Bool("fixedDecimal", &D::GetFixedDecimals, &D::SetFixedDecimals);
    set->Font("font", &D::GetFont, &D::SetFont);
    set->Color("bckGndColor", &D::GetBckGndColor, &D::SetBckGndColor);
    set->Color("frameColor", &D::GetFrameColor, &D::SetFrameColor);
    set->Integer("framewidth", &D::GetFrameWidth, &D::SetFrameWidth);
    entrySet = set;
}

void TQDNumericDisp::BuildPropertyPage() {
    using namespace uqdcontrols;
    using D = TQDNumericDisp;
    TEEListing* page = TEEListing::Open(kSetName);
    if (!page) return;
    TEEETitel::Add(uqdnumericdisp::stitle);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add<D>(sname, sshow, &D::GetDenom, &D::SetDenom, &D::GetShowName,
                                &D::SetShowName);
    TEEEEingangUAuswahl::Add<D>(&D::GetSourceText, &D::SetSourceText, &D::GetShowSource,
                                &D::SetShowSource);
    TEEEZeichenUAuswahl::Add<D>(sunit, sshow, &D::GetUnitText, &D::SetUnitText, &D::GetShowUnit,
                                &D::SetShowUnit);
    TEEELinie::Add();
    AddPlacementRows();
    TEEELinie::Add();
    TEEEIntFeld::Add<D>(sdecimals, &D::GetDecimals, &D::SetDecimals);
    TEEEAuswahlFeld::Add<D>(sfixeddecimals, QString(), &D::GetFixedDecimals, &D::SetFixedDecimals);
    TEEELinie::Add();
    TEEEFont::Add<D>(sfont, &D::GetFont, &D::SetFont);
    AddFrameRows();
    TEEELinie::Add();
    TEEEBeschreibung::Add(kDescriptionHeight, uqdnumericdisp::sdescription);
    TEEELinie::Add();
    page->EndUpdate();
}

void TQDNumericDisp::Register() {
    RegisterKindOf<TQDNumericDisp>(ikNumericDisp);
}
