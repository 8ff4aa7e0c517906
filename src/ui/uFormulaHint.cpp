// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uFormulaHint.h"

#include "ui/uColor.h"
#include "ui/uFormulaText.h"
#include "ui/uPropertyEditor.h"

#include <QLineEdit>

// baseHeight_ is the row's height at construction, without the hint line. Check grows the row from
// it and shrinks the row back to it.
TFormulaHint::TFormulaHint(QWidget* row, QLineEdit* edit, bool output)
    : QLabel(row), Output(output), row_(row), edit_(edit), baseHeight_(row->height()) {
    setTextFormat(Qt::PlainText);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColorOf(kColor));
    setPalette(pal);
    QFont small = font();
    // The hint is drawn at 0.85 of the row's font size.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    setFont(small);
    hide();
    // As typed, and when the row shows another object's formula.
    connect(edit, &QLineEdit::textChanged, this, &TFormulaHint::Check);
    connect(&TTexts::Notifier(), &TLanguageNotifier::Changed, this, &TFormulaHint::Check);
}

void TFormulaHint::Check() {
    const QString text = FormulaProblemText(edit_->text().toStdString(), Output);
    setText(text);
    setToolTip(text);
    const int left = edit_->x();
    // The hint sits just under the edit, from the edit's left edge to 4 pixels short of the row's
    // right edge. Its width never goes below 0.
    setGeometry(left, baseHeight_ - 4, std::max(0, row_->width() - left - 4), kHeight);
    setVisible(!text.isEmpty());
    // For example, a row of 40 grows to 54 (40 + 16 - 2) while there is a message.
    const int height = text.isEmpty() ? baseHeight_ : baseHeight_ + kHeight - 2;
    // The page is rearranged only when the height actually changes, not on every keystroke.
    if (row_->height() == height) return;
    row_->resize(row_->width(), height);
    TPropertyEditor::ArrangeRows();
}
