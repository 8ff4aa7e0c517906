// The about box: product name, version and a short description.
#pragma once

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

    static QString saboutversion, saboutdate;

    QLabel* Heading;
    QPlainTextEdit* MemoVersion;
    QPlainTextEdit* MemoInfo;
    QPlainTextEdit* MemoLibs;
    QPushButton* Button1;
};
