// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uEEText.h"

#include "ui/uFormulaHint.h"

#include "ui/uColor.h"

#include <algorithm>

namespace {
// A check box is at least as wide as its caption needs, so a translation is not cut.
void ShowWholeCheckCaption(QCheckBox* check) {
    // The width is at least 60 and grows to the size hint when the caption needs more, while the
    // height is kept.
    check->resize(std::max(60, check->sizeHint().width()), check->height());
}

QString TextOf(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

// ---------------------------------------------------------------- title, line, description

TEEETitel::TEEETitel() : Label(MakeEELabel(this, 10, 10, 200, 20)) {
    QFont f = Label->font();
    // Only the weight changes. The label keeps its own family and size.
    f.setBold(true);
    Label->setFont(f);
}

TEEETitel* TEEETitel::Add(const QString& caption) {
    auto* row = new TEEETitel;
    row->Label->setText(EECaption(caption, kMaxCaption));
    return row;
}

namespace {
// The one-pixel silver line of a line row.
class TEELine : public QWidget {
public:
    explicit TEELine(QWidget* parent) : QWidget(parent) {
        // The background is filled with the palette's window colour, so the one-pixel-high widget
        // draws as a line.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColorOf(0xC0C0C0));
        setPalette(pal);
    }
};
} // namespace

TEEELinie::TEEELinie() : TEEEintrag(1) {
    (new TEELine(this))->setGeometry(10, 0, 350, 1);
}

TEEELinie* TEEELinie::Add() {
    return new TEEELinie;
}

TEEEBeschreibung::TEEEBeschreibung(int height)
    : TEEEintrag(height), Memo(new QPlainTextEdit(this)) {
    Memo->setReadOnly(true);
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without focus, tabbing skips the read-only description.
    Memo->setFocusPolicy(Qt::NoFocus);
    QPalette pal = Memo->palette();
    pal.setColor(QPalette::Base, QColorOf(TEEListing::kBoxColor));
    Memo->setPalette(pal);
    // The memo starts at y 10 and leaves 4 pixels below it. For example, height 60 gives a memo 46
    // high. Heights under 14 give 0.
    Memo->setGeometry(6, 10, 360, std::max(0, height - 14));
}

TEEEBeschreibung* TEEEBeschreibung::Add(int height, const QString& text) {
    // A negative height is clamped to 0 before the row is built.
    auto* row = new TEEEBeschreibung(std::max(0, height));
    row->Memo->setPlainText(text);
    return row;
}

// ---------------------------------------------------------------- text

TEEEZeichenfeld::TEEEZeichenfeld() : Label(MakeEECaption(this)), Edit(new TEEEdit(this)) {
    Edit->setGeometry(140, 7, 220, 20);
    connect(Edit, &TEEEdit::Done, this, [this] {
        std::string text = Edit->text().toStdString();
        // The text is passed untrimmed. Without a target or a setter, the typing is dropped.
        if (TFLTarget* object = Target(); object && Set) Set(*object, text);
    });
}

TEEEZeichenfeld* TEEEZeichenfeld::Add(const QString& caption, TEETextGetter get,
                                      TEETextSetter set) {
    auto* row = new TEEEZeichenfeld;
    row->Get = std::move(get);
    row->Set = std::move(set);
    row->Label->setText(EECaption(caption, kMaxCaption));
    return row;
}

void TEEEZeichenfeld::LoadValue(TFLTarget& object) {
    std::string text;
    if (Get) Get(object, text);
    Edit->ShowText(TextOf(text));
}

TEEEZeichenUAuswahl::TEEEZeichenUAuswahl()
    : Label(MakeEECaption(this)), Edit(new TEEEdit(this)), Check(new QCheckBox(this)) {
    Edit->setGeometry(140, 7, 150, 20);
    // The check box sits right of the edit (which ends at 290) and is widened below if its caption
    // needs it.
    Check->setGeometry(300, 9, 60, 20);
    ShowWholeCheckCaption(Check);
    connect(Edit, &TEEEdit::Done, this, [this] {
        std::string text = Edit->text().toStdString();
        if (TFLTarget* object = Target(); object && SetText) SetText(*object, text);
    });
    // clicked fires only for user clicks, not for the setChecked in LoadValue, so loading a value
    // never writes it back.
    connect(Check, &QCheckBox::clicked, this, [this](bool checked) {
        if (TFLTarget* object = Target(); object && SetFlag) SetFlag(*object, checked);
    });
}

template <class R>
R* TEEEZeichenUAuswahl::Place(const QString& caption, const QString& checkCaption,
                              TEETextGetter getText, TEETextSetter setText, TEEFlagGetter getFlag,
                              TEEFlagSetter setFlag) {
    auto* row = new R;
    row->GetText = std::move(getText);
    row->SetText = std::move(setText);
    row->GetFlag = std::move(getFlag);
    row->SetFlag = std::move(setFlag);
    row->Label->setText(EECaption(caption, kMaxCaption));
    row->Check->setText(EECaption(checkCaption, kMaxCaption));
    // The check box is sized again because the new caption changes its size hint.
    ShowWholeCheckCaption(row->Check);
    return row;
}

TEEEZeichenUAuswahl* TEEEZeichenUAuswahl::Add(const QString& caption, const QString& checkCaption,
                                              TEETextGetter getText, TEETextSetter setText,
                                              TEEFlagGetter getFlag, TEEFlagSetter setFlag) {
    return Place<TEEEZeichenUAuswahl>(caption, checkCaption, std::move(getText), std::move(setText),
                                      std::move(getFlag), std::move(setFlag));
}

void TEEEZeichenUAuswahl::LoadValue(TFLTarget& object) {
    std::string text;
    bool flag = false;
    if (GetText) GetText(object, text);
    if (GetFlag) GetFlag(object, flag);
    Edit->ShowText(TextOf(text));
    // setChecked emits no clicked signal, so the object is not changed by loading.
    Check->setChecked(flag);
}

TEEEEingangUAuswahl::TEEEEingangUAuswahl()
    : Sign(MakeEELabel(this, 128, 10, 8, 20)), Hint(new TFormulaHint(this, Edit, false)) {
    Sign->setText(QStringLiteral("="));
    SetColor(kColor);
}

TEEEEingangUAuswahl* TEEEEingangUAuswahl::Add(TEETextGetter getFormula, TEETextSetter setFormula,
                                              TEEFlagGetter getShow, TEEFlagSetter setShow) {
    return Place<TEEEEingangUAuswahl>(upropertyeditor::sinput, upropertyeditor::sshow,
                                      std::move(getFormula), std::move(setFormula),
                                      std::move(getShow), std::move(setShow));
}

TEEEAusgangUAuswahl::TEEEAusgangUAuswahl()
    : Sign(MakeEELabel(this, 118, 10, 12, 20)), Hint(new TFormulaHint(this, Edit, true)) {
    Sign->setText(QStringLiteral("=>"));
    SetColor(kColor);
}

TEEEAusgangUAuswahl* TEEEAusgangUAuswahl::Add(TEETextGetter getOutput, TEETextSetter setOutput,
                                              TEEFlagGetter getShow, TEEFlagSetter setShow) {
    return Place<TEEEAusgangUAuswahl>(upropertyeditor::soutput, upropertyeditor::sshow,
                                      std::move(getOutput), std::move(setOutput),
                                      std::move(getShow), std::move(setShow));
}

// ---------------------------------------------------------------- input and output

TEEEEingang::TEEEEingang()
    : Label(MakeEECaption(this)), Sign(MakeEELabel(this, 128, 10, 8, 20)), Edit(new TEEEdit(this)),
      Hint(new TFormulaHint(this, Edit, false)) {
    Sign->setText(QStringLiteral("="));
    // The edit is created without a geometry and is placed here across the full 220 width.
    Edit->setGeometry(140, 7, 220, 20);
    SetColor(TEEEEingangUAuswahl::kColor);
    connect(Edit, &TEEEdit::Done, this, [this] {
        std::string text = Edit->text().toStdString();
        if (TFLTarget* object = Target(); object && Set) Set(*object, text);
    });
}

void TEEEEingang::Bind(TEETextGetter get, TEETextSetter set) {
    Get = std::move(get);
    Set = std::move(set);
}

TEEEEingang* TEEEEingang::Add(TEETextGetter get, TEETextSetter set) {
    auto* row = new TEEEEingang;
    row->Bind(std::move(get), std::move(set));
    // The caption is the fixed input text, set without EECaption shortening.
    row->Label->setText(upropertyeditor::sinput);
    return row;
}

void TEEEEingang::LoadValue(TFLTarget& object) {
    std::string text;
    if (Get) Get(object, text);
    Edit->ShowText(TextOf(text));
}

TEEEAusgang::TEEEAusgang() {
    // The base constructor set up an input row. Here the hint, sign text, sign geometry and colour
    // are switched to output, so the "=>" fits between 118 and 130.
    Hint->Output = true;
    Sign->setText(QStringLiteral("=>"));
    Sign->setGeometry(118, 10, 12, 20);
    SetColor(TEEEAusgangUAuswahl::kColor);
}

TEEEAusgang* TEEEAusgang::Add(TEETextGetter get, TEETextSetter set) {
    auto* row = new TEEEAusgang;
    // The accessors are bound after construction, the same way as for input rows.
    row->Bind(std::move(get), std::move(set));
    // The caption is replaced with the fixed output text.
    row->Label->setText(upropertyeditor::soutput);
    return row;
}
