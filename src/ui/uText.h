// SPDX-License-Identifier: GPL-3.0-or-later
// User-visible texts. Every text is declared once, as a global of the module that shows
// it, with its key and its German default:
//
//   TText sbuttonconnect{"ulangstrings.sbuttonconnect", "Verbinden"};
//
// Keys name a module's texts "unit.identifier" and a window's captions
// "form.component.property". The registry holds every declared text, so the language
// switch can walk them all; afterwards one notification tells everyone who shows a text.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TText {
public:
    // Joins the registry; declared texts live for the whole run.
    TText(const char* key, const char* german);
    TText(const TText&) = delete;
    TText& operator=(const TText&) = delete;

    const char* Key() const { return key_; }
    const QString& German() const { return german_; }
    // The text in the current language.
    const QString& Text() const { return text_; }
    operator const QString&() const { return text_; }
    std::string StdString() const { return text_.toStdString(); }

    void Set(const QString& text) { text_ = text; }
    TText& operator=(const QString& text) {
        Set(text);
        return *this;
    }

private:
    const char* key_;
    QString german_;
    QString text_;
};

// Sends the one notification after the texts changed language.
class TLanguageNotifier : public QObject {
    Q_OBJECT
signals:
    void Changed();
};

class TTexts {
public:
    // Every declared text, in no particular order.
    static const std::vector<TText*>& All();
    static TText* Find(std::string_view key);
    // Every text becomes its German default again.
    static void RestoreGerman();
    // Each text takes what lookup finds for it; a text it finds nothing for stays.
    static void Translate(const std::function<const QString*(const TText&)>& lookup);

    static TLanguageNotifier& Notifier();
    // Tells everyone who shows a text that the texts changed.
    static void NotifyChanged();
};

// The captions a page set from texts, so that it can set them again after a language
// switch. Widgets that are gone by then are skipped.
class TCaptions {
public:
    // Shows text through set now and again at every Apply.
    template <class W, class S> W* Bind(W* widget, const TText& text, S set) {
        QPointer<W> guard(widget);
        auto apply = [guard, &text, set] {
            if (guard) (guard.data()->*set)(text.Text());
        };
        apply();
        bindings_.push_back(std::move(apply));
        return widget;
    }
    void Apply() const {
        for (const auto& apply : bindings_)
            apply();
    }

private:
    std::vector<std::function<void()>> bindings_;
};
