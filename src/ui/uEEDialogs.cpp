// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uEEDialogs.h"

#include "project/uFileLoader.h"
#include "project/uFileLoaderText.h"
#include "project/uFileNames.h"
#include "ui/uColor.h"
#include "ui/uEENumbers.h"
#include "ui/uFont.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>

namespace {
TEEDialogButton* MakeButton(QWidget* row) {
    auto* button = new TEEDialogButton(row);
    // Every dialog row puts its button at the same right-hand spot, x 332 to 360.
    button->setGeometry(332, 7, 28, 28);
    return button;
}

TEESwatch* MakeSwatch(QWidget* row, int x, int w) {
    auto* swatch = new TEESwatch(row);
    swatch->setGeometry(x, 8, w, 26);
    return swatch;
}

// The swatch of a font colour: the toolkit's default colour shows as black.
TColor SwatchColorOf(TColor c) {
    // Any colour that is not plain becomes 0. ChooseColor also uses this value as the dialog's
    // starting colour.
    return IsPlainColor(c) ? c : 0;
}
} // namespace

// ---------------------------------------------------------------- dialogs

std::function<bool(QWidget*, TColor&)> TEEDialogs::PickColor = [](QWidget* parent, TColor& c) {
    // The dialog opens on the current colour. It returns an invalid QColor when cancelled, and
    // then c is left untouched.
    const QColor chosen = QColorDialog::getColor(QColorOf(c), parent);
    if (!chosen.isValid()) return false;
    c = TColorOf(chosen);
    return true;
};

std::function<bool(QWidget*, TFontSpec&)> TEEDialogs::PickFont = [](QWidget* parent,
                                                                    TFontSpec& font) {
    bool ok = false;
    // ok stays false when the dialog is cancelled, and font is then left unchanged.
    const QFont chosen = QFontDialog::getFont(&ok, QFontOf(font), parent);
    if (ok) TakeQFont(font, chosen);
    return ok;
};

std::function<bool(QWidget*, const QString&, const QString&, const QString&, bool, QString&)>
    TEEDialogs::PickFile = [](QWidget* parent, const QString& title, const QString& dir,
                              const QString& filter, bool mustExist, QString& file) {
        // A set mustExist gives an open dialog. Otherwise a save dialog is shown that never asks
        // about overwriting an existing file.
        const QString chosen =
            mustExist ? QFileDialog::getOpenFileName(parent, title, dir, EEDialogFilter(filter))
                      : QFileDialog::getSaveFileName(parent, title, dir, EEDialogFilter(filter),
                                                     nullptr, QFileDialog::DontConfirmOverwrite);
        // An empty name means the dialog was cancelled, and file keeps its old value.
        if (chosen.isEmpty()) return false;
        file = chosen;
        return true;
    };

QString EEDialogFilter(const QString& filter) {
    // SkipEmptyParts drops the trailing empty part. For example, "Pictures|*.png;*.bmp|All|*.*|"
    // gives four parts, and the result is "Pictures (*.png *.bmp);;All (*.*)". An odd last caption
    // with no patterns is dropped by the loop bound.
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

// ---------------------------------------------------------------- colour

TEEEFarbe::TEEEFarbe()
    : Label(MakeEECaption(this)), Edit(MakeEEEdit(this, 140, 7, 90, 20)),
      Swatch(MakeSwatch(this, 235, 92)), Button(MakeButton(this)) {
    connect(Edit, &TEEEdit::Done, this, [this] {
        TColor c = 0;
        // The trimmed text is parsed. When the parse fails, the value, the swatch and the setter
        // are left alone, and the typed text stays in the edit.
        if (fltext::ReadColor(Edit->text().trimmed().toStdString(), c)) Apply(c);
    });
    connect(Swatch, &TEESwatch::clicked, this, &TEEEFarbe::Choose);
    connect(Button, &QToolButton::clicked, this, &TEEEFarbe::Choose);
}

// The row is created with no parent. The caption is shortened through EECaption to kMaxCaption.
TEEEFarbe* TEEEFarbe::Add(const QString& caption, TFLGetter<TColor> get, TFLSetter<TColor> set) {
    auto* row = new TEEEFarbe;
    row->Get = std::move(get);
    row->Set = std::move(set);
    row->Label->setText(EECaption(caption, kMaxCaption));
    return row;
}

QString TEEEFarbe::ColorText(TColor c) {
    std::string s;
    fltext::WriteColor(s, c);
    return QString::fromStdString(s);
}

void TEEEFarbe::LoadValue(TFLTarget& object) {
    TColor c = 0;
    // Without a getter, the row shows colour 0.
    if (Get) Get(object, c);
    color_ = c;
    Edit->ShowText(ColorText(c));
    Swatch->SetColor(c);
}

void TEEEFarbe::Apply(TColor c) {
    color_ = c;
    Swatch->SetColor(c);
    Edit->ShowText(ColorText(c));
    // The edit and swatch are updated before the setter runs, so the row shows the new colour even
    // when no object is targeted or no setter is bound.
    if (TFLTarget* object = Target(); object && Set) Set(*object, c);
}

void TEEEFarbe::Choose() {
    TColor c = color_;
    // The dialog starts from the colour last loaded or applied. A PickColor that is not set is
    // skipped.
    if (TEEDialogs::PickColor && TEEDialogs::PickColor(this, c)) Apply(c);
}

// ---------------------------------------------------------------- font

TEEEFont::TEEEFont()
    : Label(MakeEECaption(this)), NameEdit(MakeEEEdit(this, 140, 7, 90, 20)),
      SizeEdit(MakeEEEdit(this, 235, 7, 35, 20)), Swatch(MakeSwatch(this, 275, 52)),
      Button(MakeButton(this)) {
    connect(NameEdit, &TEEEdit::Done, this, &TEEEFont::ApplyTyped);
    connect(SizeEdit, &TEEEdit::Done, this, &TEEEFont::ApplyTyped);
    connect(Button, &QToolButton::clicked, this, &TEEEFont::ChooseFont);
    connect(Swatch, &TEESwatch::clicked, this, &TEEEFont::ChooseColor);
}

TEEEFont* TEEEFont::Add(const QString& caption, TFLGetter<TFontSpec> get,
                        TFLSetter<TFontSpec> set) {
    auto* row = new TEEEFont;
    row->Get = std::move(get);
    row->Set = std::move(set);
    row->Label->setText(EECaption(caption, kMaxCaption));
    return row;
}

// ShowText clears the pending flag of both edits, so a refresh drops any typing that was not
// reported.
void TEEEFont::ShowFont() {
    // The toolkit's own family goes by the name "default".
    NameEdit->ShowText(font_.Name.empty() ? QStringLiteral("default")
                                          : QString::fromStdString(font_.Name));
    SizeEdit->ShowText(QString::number(font_.Size));
    Swatch->SetColor(SwatchColorOf(font_.Color));
}

void TEEEFont::LoadValue(TFLTarget& object) {
    TFontSpec font;
    if (Get) Get(object, font);
    font_ = font;
    ShowFont();
}

void TEEEFont::FinishEditing() {
    // Both edits apply the whole font; once is enough.
    if (NameEdit->Pending() || SizeEdit->Pending()) ApplyTyped();
}

void TEEEFont::ApplyTyped() {
    // The name is taken exactly as typed.
    font_.Name = NameEdit->text().toStdString();
    std::int32_t size = 0;
    // The size changes only when the text is a valid unsigned 32-bit number. For example, "12.5"
    // fails the parse, so the old size is kept and then shown again.
    if (TEEInt::Parse(SizeEdit->text(), size)) font_.Size = size;
    // Showing the font before the setter runs clears both pending flags, so a following
    // FinishEditing does not apply the font a second time.
    ShowFont();
    Apply();
}

void TEEEFont::ChooseFont() {
    TFontSpec font = font_;
    if (!TEEDialogs::PickFont || !TEEDialogs::PickFont(this, font)) return;
    // An empty family from the dialog is stored as "default", the same text ShowFont shows for an
    // empty name.
    if (font.Name.empty()) font.Name = "default";
    font_ = font;
    ShowFont();
    Apply();
}

void TEEEFont::ChooseColor() {
    // The dialog starts from the colour the swatch shows, so a non-plain colour starts as black.
    TColor c = SwatchColorOf(font_.Color);
    if (!TEEDialogs::PickColor || !TEEDialogs::PickColor(this, c)) return;
    font_.Color = c;
    ShowFont();
    Apply();
}

void TEEEFont::Apply() {
    if (TFLTarget* object = Target(); object && Set) Set(*object, font_);
}

// ---------------------------------------------------------------- file names

TEEEDateiauswahl::TEEEDateiauswahl()
    : Label(MakeEECaption(this)), Edit(MakeEEEdit(this, 140, 7, 187, 20)), Button(MakeButton(this)),
      startDir_(QDir::currentPath()) {
    // The text goes to the setter untrimmed. An empty text is passed on too.
    connect(Edit, &TEEEdit::Done, this, [this] { Apply(Edit->text().toStdString()); });
    connect(Button, &QToolButton::clicked, this, &TEEEDateiauswahl::Choose);
}

template <class R>
R* TEEEDateiauswahl::Place(const QString& caption, TFLGetter<std::string> get,
                           TFLSetter<std::string> set) {
    auto* row = new R;
    row->Get = std::move(get);
    row->Set = std::move(set);
    row->Label->setText(EECaption(caption, kMaxCaption));
    return row;
}

TEEEDateiauswahl* TEEEDateiauswahl::Add(const QString& caption, TFLGetter<std::string> get,
                                        TFLSetter<std::string> set) {
    // Place<R> creates the right subclass. TEEEBildDatei's constructor is protected, so its friend
    // declaration lets Place build it.
    return Place<TEEEDateiauswahl>(caption, std::move(get), std::move(set));
}

QString TEEEDateiauswahl::Title() const {
    return upropertyeditor::sfilename;
}

void TEEEDateiauswahl::LoadValue(TFLTarget& object) {
    std::string name;
    if (Get) Get(object, name);
    Edit->ShowText(QString::fromStdString(name));
}

void TEEEDateiauswahl::Apply(const std::string& name) {
    std::string value = name;
    // Without a target object or a setter, the name is neither stored nor reported back.
    if (TFLTarget* object = Target(); object && Set) Set(*object, value);
}

void TEEEDateiauswahl::Choose() {
    // The dialog opens in the project folder when one is set. Otherwise it opens in the working
    // folder captured when the row was constructed.
    const QString dir =
        TFileLoad::ProjectPath.empty() ? startDir_ : QString::fromStdString(TFileLoad::ProjectPath);
    QString file;
    if (!TEEDialogs::PickFile ||
        !TEEDialogs::PickFile(this, Title(), dir, Filter(), MustExist(), file))
        return;
    // The chosen path goes through MakeRelative before it is shown and stored.
    const std::string name = MakeRelative(file.toStdString());
    // Showing the name first clears pending, so a later focus change does not apply it again.
    Edit->ShowText(QString::fromStdString(name));
    Apply(name);
}

TEEEBildDatei* TEEEBildDatei::Add(const QString& caption, TFLGetter<std::string> get,
                                  TFLSetter<std::string> set) {
    return Place<TEEEBildDatei>(caption, std::move(get), std::move(set));
}

QString TEEEBildDatei::Title() const {
    return upropertyeditor::spicturetitle;
}

// The filter is in the "Caption|*.a;*.b|" form, which EEDialogFilter converts when the dialog
// opens.
QString TEEEBildDatei::Filter() const {
    return upropertyeditor::spicturefilter;
}
