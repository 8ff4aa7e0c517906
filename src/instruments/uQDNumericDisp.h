// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric display: the value its input formula yields, as text with a chosen
// number of decimal places and an optional unit, after an optional caption made of
// its name and its formula.
#pragma once

#include "instruments/uDrawnText.h"
#include "instruments/uQDElement.h"
#include "ui/uText.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

// A one-line text drawn in its font and text colour, never read as markup.
class TDisplayLabel : public QWidget {
public:
    TDisplayLabel(QWidget* parent, Qt::Alignment alignment);
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    QColor TextColor() const { return palette().color(QPalette::WindowText); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    Qt::Alignment alignment_;
};

template <class C> class TSchemaOf;

class TQDNumericDisp : public TQDElement {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 200;
    static constexpr int kDefaultHeight = 50;
    static constexpr int kFontSize = 16;
    static constexpr int kMaxUnitLength = 10;
    // More places than a double can carry are only zeros; the limit keeps a
    // damaged file from asking for millions of them.
    static constexpr int kMaxDecimals = 30;
    static constexpr int kDescriptionHeight = 140;

    explicit TQDNumericDisp(TInstrumentHost* owner);

    // ---- fields ----
    // Drawn by the display itself: a sheet may hold thousands of displays.
    const std::unique_ptr<TDrawnText> ValueLabel;
    const std::unique_ptr<TDrawnText> CaptionLabel;
    int Decimals = 2;
    bool FixedDecimals = false;
    std::string UnitText;
    bool ShowName = false;
    bool ShowUnit = false;
    bool ShowSource = false;

    // ---- virtual operations ----
    void UpdateDisplay() override;
    void ResetDisplay() override;
    void UpdateCaptions() override;
    void SourceChanged() override { UpdateCaptions(); }
    void PanelResize() override;

    // ---- accessor pairs ----
    void GetDecimals(int& n) { n = Decimals; }
    void SetDecimals(int& n);
    void GetFixedDecimals(bool& b) { b = FixedDecimals; }
    void SetFixedDecimals(bool& b);
    void GetUnitText(std::string& s) { s = UnitText; }
    void SetUnitText(std::string& s);
    void GetShowName(bool& b) { b = ShowName; }
    void SetShowName(bool& b);
    void GetShowUnit(bool& b) { b = ShowUnit; }
    void SetShowUnit(bool& b);
    void GetShowSource(bool& b) { b = ShowSource; }
    void SetShowSource(bool& b);

    // ---- the kind ----
    static void Describe(TSchemaOf<TQDNumericDisp>& s);

protected:
    void PaintContent(QPainter& p) override;

private:
    // Shows v; a value that has no text leaves the display as it is.
    void ShowNumber(double v);
    // The caption gets what the value leaves of the row.
    void PlaceCaption();

    // Reused between refreshes, so showing a value allocates little.
    std::string number_;
    std::string shown_;
    int captionWidth_ = 0; // the caption's own width, measured when it or the font changes
};

// Texts of the kind's page (German defaults; the language switch replaces them).
namespace uqdnumericdisp {
extern TText stitle, sdescription;
} // namespace uqdnumericdisp
