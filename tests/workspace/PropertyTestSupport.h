// SPDX-License-Identifier: GPL-3.0-or-later
// A property form in a window of its own and an object with one property of every
// value type, whose setters count their calls, for the tests of the editor's rows.
#pragma once

#include "support/WindowFixture.h"

#include "project/uFileLoader.h"
#include "project/uSchema.h"
#include "ui/uEERows.h"
#include "ui/uPropertyForm.h"

#include <QKeyEvent>
#include <gtest/gtest.h>
#include <string>

namespace quandor_test {

class TProbe : public TFLTarget {
public:
    std::string Text = "abc";
    bool Flag = false;
    std::int32_t First = 10, Second = 20;
    double Real1 = 0.5, Real2 = 2.5;
    TColor Color = 0x0000FF;
    TFontSpec Font{"Courier", 12, 0x00FF00, {}};
    std::int32_t Choice = 1;
    std::string File;
    // The number of a family that the last numbered accessor ran for.
    std::int32_t SeenIndex = -1;
    int Sets = 0;

    void GetText(std::string& v) { v = Text; }
    void SetText(std::string& v) { Text = v, ++Sets; }
    void GetFlag(bool& v) { v = Flag; }
    void SetFlag(bool& v) { Flag = v, ++Sets; }
    void GetFirst(std::int32_t& v) { v = First; }
    // Values above 100 are kept at 100: the row shows what was read back.
    void SetFirst(std::int32_t& v) { First = std::min<std::int32_t>(v, 100), ++Sets; }
    void GetSecond(std::int32_t& v) { v = Second; }
    void SetSecond(std::int32_t& v) { Second = v, ++Sets; }
    void GetReal1(double& v) { v = Real1; }
    void SetReal1(double& v) { Real1 = v, ++Sets; }
    void GetReal2(double& v) { v = Real2; }
    void SetReal2(double& v) { Real2 = v, ++Sets; }
    void GetColor(TColor& v) { v = Color; }
    void SetColor(TColor& v) { Color = v, ++Sets; }
    void GetFont(TFontSpec& v) { v = Font; }
    void SetFont(TFontSpec& v) { Font = v, ++Sets; }
    void GetChoice(std::int32_t& v) { v = Choice; }
    void SetChoice(std::int32_t& v) { Choice = v, ++Sets; }
    void GetFile(std::string& v) { v = File; }
    void SetFile(std::string& v) { File = v, ++Sets; }
    // The same as members of a numbered family: they take the number first.
    void GetTextAt(int n, std::string& v) { SeenIndex = n, GetText(v); }
    void SetTextAt(int n, std::string& v) { SeenIndex = n, SetText(v); }
    void GetColorAt(int n, TColor& v) { SeenIndex = n, GetColor(v); }
    void SetColorAt(int n, TColor& v) { SeenIndex = n, SetColor(v); }
    void GetChoiceAt(int n, std::int32_t& v) { SeenIndex = n, GetChoice(v); }
    void SetChoiceAt(int n, std::int32_t& v) { SeenIndex = n, SetChoice(v); }
};

// The accessors of a family member of the probe, bound to a number as a schema binds them.
template <class V, class G, class S> TSettingAccess<V> Numbered(G get, S set) {
    return {SchemaGetter<TProbe, V>(get), SchemaSetter<TProbe, V>(set)};
}

// Types text into an edit as a user would (replacing what it shows).
inline void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &del);
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

inline void TypeAndEnter(QLineEdit* edit, const QString& text) {
    Type(edit, text);
    Key(edit, Qt::Key_Return);
}

// A window with the editor's panel at its right edge and the form in it.
class PropertyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool resources = (InitResources(), true);
        (void)resources;
        window = new QWidget;
        window->resize(954, 500);
        panel = new QWidget(window);
        panel->setGeometry(954 - 400, 0, 400, 500);
        panel->hide();
        form = new TPropertyForm(panel);
        TPropertyEditor::InitPropertyEditor(form);
        messages.clear();
        savedMessage = TPropertyEditor::ShowMessage;
        savedColor = TEEDialogs::PickColor;
        savedFont = TEEDialogs::PickFont;
        savedFile = TEEDialogs::PickFile;
        TPropertyEditor::ShowMessage = [this](const QString& m) { messages << m; };
        window->show();
        Process();
    }
    void TearDown() override {
        TPropertyEditor::ShowMessage = savedMessage;
        TEEDialogs::PickColor = savedColor;
        TEEDialogs::PickFont = savedFont;
        TEEDialogs::PickFile = savedFile;
        delete window;
        Process();
    }
    // A page of its own for the rows the test adds; finish with Show().
    TEEListing* Begin(const char* kind = "PROBE") { return TEEListing::Create(kind); }
    void Show(TEEListing* page) {
        page->EndBuild();
        TPropertyEditor::ShowProperties(page, &probe);
    }

    QWidget* window = nullptr;
    QWidget* panel = nullptr;
    TPropertyForm* form = nullptr;
    TProbe probe;
    QStringList messages;

private:
    decltype(TPropertyEditor::ShowMessage) savedMessage;
    decltype(TEEDialogs::PickColor) savedColor;
    decltype(TEEDialogs::PickFont) savedFont;
    decltype(TEEDialogs::PickFile) savedFile;
};

} // namespace quandor_test
