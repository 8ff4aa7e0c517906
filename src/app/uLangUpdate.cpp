#include "app/uLangUpdate.h"

#include "ui/uText.h"
#include "workspace/uPropertyEditor.h"

namespace {
QString current = QStringLiteral("nn");
} // namespace

QString TLanguage::Current() {
    return current;
}

void TLanguage::SetLanguage(const QString& code) {
    current = code.left(2);
    // No page may be on show while the pages are built again.
    TPropertyEditor::HideProperties();
    // German is the program's own language: every text has it as its default.
    if (current == QLatin1String("de")) TTexts::RestoreGerman();
    TTexts::NotifyChanged();
}
