// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uLangUpdate.h"

#include "app/uPoCatalog.h"
#include "ui/uPropertyEditor.h"
#include "ui/uText.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {
QString current = QStringLiteral("nn");

} // namespace

void TLanguage::UseToolkitTexts(const QString& code) {
    static std::unique_ptr<QTranslator> toolkit;
    if (!qApp) return;
    if (toolkit) QCoreApplication::removeTranslator(toolkit.get());
    toolkit.reset();
    if (code == QLatin1String("en")) return;
    auto t = std::make_unique<QTranslator>();
    const QString name = code == QLatin1String("zh") ? QStringLiteral("qtbase_zh_CN")
                                                     : QStringLiteral("qtbase_") + code;
    if (t->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(t.get());
        toolkit = std::move(t);
    }
}

namespace {

// Chinese needs a font with its glyphs; the window's own font may have none.
void ChooseFallbackFont(const QString& code) {
    if (!qApp) return;
    const QString family = QApplication::font().family();
    if (code == QLatin1String("zh"))
        QFont::insertSubstitutions(family, {QStringLiteral("WenQuanYi Micro Hei"),
                                            QStringLiteral("Noto Sans CJK SC"),
                                            QStringLiteral("Droid Sans Fallback")});
}
} // namespace

QString TLanguage::Current() {
    return current;
}

void TLanguage::TranslateTexts(const QString& code) {
    // German is the program's own language: every text has it as its default, and the
    // German catalogue (kept equal to the defaults by its test) would give nothing else.
    if (code == QLatin1String("de")) {
        TTexts::RestoreGerman();
        return;
    }
    QFile file(QStringLiteral(":/po/Quandor.") + code);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray text = file.readAll();
    const TPoCatalog catalog(ReadPo(std::string_view(text.constData(), std::size_t(text.size()))));
    QString found;
    TTexts::Translate([&](const TText& t) -> const QString* {
        const std::string* s = catalog.Find(t.Key(), t.German().toStdString());
        if (!s) return nullptr;
        found = QString::fromStdString(*s);
        return &found;
    });
}

void TLanguage::SetLanguage(const QString& code) {
    current = code.left(2);
    // No page may be on show while the pages are built again.
    TPropertyEditor::HideProperties();
    TranslateTexts(current);
    UseToolkitTexts(current);
    ChooseFallbackFont(current);
    TTexts::NotifyChanged();
}
