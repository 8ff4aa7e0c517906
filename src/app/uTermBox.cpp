// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uTermBox.h"

#include "datapath/uTermModel.h"
#include "ui/uColor.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {
constexpr int kCell = TTermLines::CellWidth;
constexpr int kLine = TTermLines::LineHeight;
constexpr int kBand = 10;

QFont CellFont(const char* family, int points, QFont::StyleHint hint) {
    QFont f(QString::fromLatin1(family));
    f.setPointSize(points);
    // Where the named font is missing, one of the same kind stands in.
    f.setStyleHint(hint);
    return f;
}

// One text centred on a picture of the given size and background; made once per text,
// so painting a full view is a few hundred copies instead of as many text layouts.
QImage Glyph(const QString& text, const QFont& font, QSize size, const QColor& back) {
    QImage glyph(size, QImage::Format_RGB32);
    glyph.fill(back);
    QPainter p(&glyph);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(glyph.rect(), Qt::AlignCenter, text);
    return glyph;
}

// The code of a byte above its cell.
const QImage& HexGlyph(std::uint8_t c) {
    static QImage glyphs[256];
    QImage& glyph = glyphs[c];
    if (glyph.isNull()) {
        // Never destroyed: a font must not be torn down after the application.
        static const QFont* font = new QFont(CellFont("Segoe UI", 6, QFont::SansSerif));
        static constexpr char kDigits[] = "0123456789ABCDEF";
        const char hex[2] = {kDigits[c >> 4], kDigits[c & 0xF]};
        glyph = Glyph(QString::fromLatin1(hex, 2), *font, QSize(kCell, kBand),
                      QColorOf(TTermBox::kBandColor));
    }
    return glyph;
}

// The control picture of a byte below 32 or of 127: its short name, letters stepping
// down from the upper left, as the control pictures of Unicode look. Drawn here, because
// few fonts carry those pictures.
QImage ControlGlyph(std::uint8_t c) {
    static constexpr const char* kNames[32] = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    const char* name = c < 32 ? kNames[c] : "DEL";
    QImage glyph(QSize(kCell, kLine - kBand - 1), QImage::Format_RGB32);
    glyph.fill(QColorOf(TTermBox::kControlColor));
    QPainter p(&glyph);
    QFont font;
    font.setPixelSize(7);
    font.setStyleHint(QFont::SansSerif);
    p.setFont(font);
    p.setPen(Qt::black);
    const int n = int(std::strlen(name));
    const int step = n == 3 ? 4 : 6;
    for (int i = 0; i < n; ++i)
        p.drawText(QRect(1 + i * step, 1 + i * step, 6, 8), Qt::AlignCenter,
                   QString(QChar(name[i])));
    return glyph;
}

// The character of a cell, or its control picture on a grey cell.
const QImage& CellGlyph(const TTermCell& cell) {
    static QImage plain[256];
    static QImage controls[256];
    QImage& glyph = (cell.Control ? controls : plain)[cell.Char];
    if (glyph.isNull()) {
        if (cell.Control) {
            glyph = ControlGlyph(cell.Char);
        } else {
            static const QFont* charFont =
                new QFont(CellFont("Lucida Console", 11, QFont::TypeWriter));
            glyph = Glyph(QString(QChar(cell.Picture)), *charFont, QSize(kCell, kLine - kBand - 1),
                          QColor(Qt::white));
        }
    }
    return glyph;
}
} // namespace

TTermArea::TTermArea(QWidget* parent, TTermLines& lines) : QWidget(parent), lines_(lines) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTermArea::SetTopLine(int line) {
    line = std::max(0, line);
    if (line == topLine_) return;
    topLine_ = line;
    update();
}

int TTermArea::VisibleLines() const {
    return height() / kLine;
}

void TTermArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (lines_.CellCount() == 0) return;
    const QColor band = QColorOf(TTermBox::kBandColor);
    const QColor rule = QColorOf(TTermBox::kRuleColor);
    const int cellsFit = width() / kCell;
    p.setPen(rule);
    for (int line = topLine_, y = 0; line < lines_.LineCount() && y < height();
         ++line, y += kLine) {
        p.fillRect(0, y, width(), kBand, band);
        p.drawLine(0, y + kLine - 1, width(), y + kLine - 1);
        const int start = lines_.LineStart(line);
        const int count = std::min(lines_.LineLength(line), cellsFit);
        for (int i = 0; i < count; ++i) {
            const TTermCell& cell = lines_.Cell(start + i);
            p.drawImage(i * kCell, y, HexGlyph(cell.Char));
            p.drawImage(i * kCell, y + kBand, CellGlyph(cell));
        }
    }
}

TTermBox::TTermBox(QWidget* parent, TTermLines& lines)
    : QWidget(parent), lines_(lines), area_(new TTermArea(this, lines)),
      bar_(new QScrollBar(Qt::Vertical, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(area_, 1);
    row->addWidget(bar_);
    bar_->setSingleStep(1);
    bar_->setPageStep(5);
    bar_->setEnabled(false);
    connect(bar_, &QScrollBar::valueChanged, area_, &TTermArea::SetTopLine);
}

void TTermBox::LinesChanged() {
    const int hidden = std::max(0, lines_.LineCount() - area_->VisibleLines());
    const bool atEnd = bar_->value() >= bar_->maximum();
    bar_->setEnabled(hidden > 0);
    bar_->setRange(0, hidden);
    if (atEnd) bar_->setValue(hidden);
    area_->SetTopLine(bar_->value());
    area_->update();
}

void TTermBox::resizeEvent(QResizeEvent*) {
    // The cells' width before the first line is laid out for it.
    layout()->activate();
    lines_.SetCellsPerLine(TTermLines::CellsPerLineFor(area_->width()));
    LinesChanged();
}
