// SPDX-License-Identifier: GPL-3.0-or-later
// The line under a formula row of the property editor that says, while the formula is
// typed, what is wrong with it and where ("Klammer fehlt nach Zeichen 6"). The row grows by
// the line while there is something to say and the page closes up again after.
#pragma once

#include <QLabel>

class QLineEdit;

class TFormulaHint : public QLabel {
    Q_OBJECT
public:
    static constexpr std::uint32_t kColor = 0x0000C0; // dark red
    static constexpr int kHeight = 16;

    // output: the row names one channel, not a formula.
    TFormulaHint(QWidget* row, QLineEdit* edit, bool output);

    // Looks at the edit's text now.
    void Check();
    // The row names one channel (an output), not a formula.
    bool Output;

private:
    QWidget* row_;
    QLineEdit* edit_;
    int baseHeight_;
};
