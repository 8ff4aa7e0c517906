// SPDX-License-Identifier: GPL-3.0-or-later
// Property rows that offer a dialog: colour, font, file name, picture file.
#pragma once

#include "project/uCoreValues.h"
#include "ui/uEEControls.h"
#include "ui/uPropertyEditor.h"

#include <QLabel>
#include <functional>
#include <string>

// The dialogs the rows open. Each returns false when cancelled; tests replace them.
struct TEEDialogs {
    static std::function<bool(QWidget* parent, TColor& color)> PickColor;
    static std::function<bool(QWidget* parent, TFontSpec& font)> PickFont;
    // filter in the form "Caption|*.a;*.b|"; mustExist: an open dialog for an
    // existing file, else a save dialog.
    static std::function<bool(QWidget* parent, const QString& title, const QString& dir,
                              const QString& filter, bool mustExist, QString& file)>
        PickFile;
};

// "Caption|*.a;*.b|" as a file dialog filter "Caption (*.a *.b)".
QString EEDialogFilter(const QString& filter);

class TEEEFarbe : public TEEEintrag {
public:
    static TEEEFarbe* Add(const QString& caption, TFLGetter<TColor> get, TFLSetter<TColor> set);
    template <class C, class G, class S>
    static TEEEFarbe* Add(const QString& caption, G get, S set) {
        return Add(caption, MakeFLGetter<C, TColor>(get), MakeFLSetter<C, TColor>(set));
    }

    void LoadValue(TFLTarget& object) override;
    void FinishEditing() override { Edit->FinishPending(); }
    // "$" and 8 upper-case hexadecimal digits.
    static QString ColorText(TColor c);

    QLabel* Label;
    TEEEdit* Edit;
    TEESwatch* Swatch;
    TEEDialogButton* Button;
    TFLGetter<TColor> Get;
    TFLSetter<TColor> Set;

protected:
    TEEEFarbe();
    void Choose();
    void Apply(TColor c);
    TColor color_ = 0;
};

class TEEEFont : public TEEEintrag {
public:
    static TEEEFont* Add(const QString& caption, TFLGetter<TFontSpec> get,
                         TFLSetter<TFontSpec> set);
    template <class C, class G, class S>
    static TEEEFont* Add(const QString& caption, G get, S set) {
        return Add(caption, MakeFLGetter<C, TFontSpec>(get), MakeFLSetter<C, TFontSpec>(set));
    }

    void LoadValue(TFLTarget& object) override;
    void FinishEditing() override;

    QLabel* Label;
    TEEEdit* NameEdit;
    TEEEdit* SizeEdit;
    TEESwatch* Swatch;
    TEEDialogButton* Button;
    TFLGetter<TFontSpec> Get;
    TFLSetter<TFontSpec> Set;

protected:
    TEEEFont();
    void ShowFont();
    void ApplyTyped();
    void ChooseFont();
    void ChooseColor();
    void Apply();
    TFontSpec font_;
};

// A file name typed in or chosen with a save dialog.
class TEEEDateiauswahl : public TEEEintrag {
public:
    static TEEEDateiauswahl* Add(const QString& caption, TFLGetter<std::string> get,
                                 TFLSetter<std::string> set);
    template <class C, class G, class S>
    static TEEEDateiauswahl* Add(const QString& caption, G get, S set) {
        return Add(caption, MakeFLGetter<C, std::string>(get), MakeFLSetter<C, std::string>(set));
    }

    void LoadValue(TFLTarget& object) override;
    void FinishEditing() override { Edit->FinishPending(); }

    QLabel* Label;
    TEEEdit* Edit;
    TEEDialogButton* Button;
    TFLGetter<std::string> Get;
    TFLSetter<std::string> Set;

protected:
    TEEEDateiauswahl();
    template <class R>
    static R* Place(const QString& caption, TFLGetter<std::string> get, TFLSetter<std::string> set);
    void Choose();
    void Apply(const std::string& name);
    virtual QString Title() const;
    virtual QString Filter() const { return QString(); }
    virtual bool MustExist() const { return false; }
    QString startDir_;
};

// A picture file chosen with an open dialog; the file must exist.
class TEEEBildDatei : public TEEEDateiauswahl {
public:
    static TEEEBildDatei* Add(const QString& caption, TFLGetter<std::string> get,
                              TFLSetter<std::string> set);
    template <class C, class G, class S>
    static TEEEBildDatei* Add(const QString& caption, G get, S set) {
        return Add(caption, MakeFLGetter<C, std::string>(get), MakeFLSetter<C, std::string>(set));
    }

protected:
    friend class TEEEDateiauswahl;
    TEEEBildDatei() = default;
    QString Title() const override;
    QString Filter() const override;
    bool MustExist() const override { return true; }
};
