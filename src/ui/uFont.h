// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts are stored as plain values (TFontSpec); this is the one place where they
// become QFont and back.
#pragma once

#include "ui/uColor.h"
#include "project/uCoreValues.h"

#include <QApplication>
#include <QColor>
#include <QFont>

// A family the toolkit picks itself: an empty name or the word "default".
inline bool IsDefaultFontName(const std::string& name) {
    return name.empty() || name == "default";
}

inline QFont QFontOf(const TFontSpec& spec) {
    QFont f = QApplication::font();
    if (!IsDefaultFontName(spec.Name)) f.setFamily(QString::fromStdString(spec.Name));
    if (!spec.IsDefaultSize()) f.setPointSize(spec.Size);
    f.setBold(spec.Style.Bold);
    f.setItalic(spec.Style.Italic);
    f.setStrikeOut(spec.Style.StrikeOut);
    f.setUnderline(spec.Style.Underline);
    return f;
}

// The text colour of a font; special colours draw in the default black.
inline QColor QFontColorOf(const TFontSpec& spec) {
    return IsPlainColor(spec.Color) ? QColorOf(spec.Color) : QColor(Qt::black);
}

// Family, size and styles of f over spec; the colour stays.
inline void TakeQFont(TFontSpec& spec, const QFont& f) {
    spec.Name = f.family().toStdString();
    if (f.pointSize() > 0) spec.Size = f.pointSize();
    spec.Style.Bold = f.bold();
    spec.Style.Italic = f.italic();
    spec.Style.StrikeOut = f.strikeOut();
    spec.Style.Underline = f.underline();
}
