// SPDX-License-Identifier: GPL-3.0-or-later
// The about box: product name, version and a short description.
#pragma once

#include "ui/uText.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent);

    // Fills the texts; called once the window is up and after a language switch.
    void SetTexts();
    static QString VersionText();

    static TText saboutversion, saboutdate;
    static TText scaption, sclose, sinfo;

    QLabel* Heading;
    QPlainTextEdit* MemoVersion;
    QPlainTextEdit* MemoInfo;
    QPlainTextEdit* MemoLibs;
    QPushButton* CloseButton;
};
