// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uUserSettings.h"

#include <QFileInfo>
#include <QSettings>

namespace {
// Named here, not through the application object: read before it exists.
QSettings Store() {
    // User scope, organisation and application both named Quandor, in the platform's native
    // format.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quandor"),
                     QStringLiteral("Quandor"));
}
const QString kLanguage = QStringLiteral("language");
const QString kRecent = QStringLiteral("recentProjects");
} // namespace

QString TUserSettings::Language() {
    // An unset key yields an empty string.
    return Store().value(kLanguage).toString();
}

void TUserSettings::SetLanguage(const QString& code) {
    QSettings s = Store();
    s.setValue(kLanguage, code);
}

QStringList TUserSettings::RecentProjects() {
    // Duplicates are removed and the count capped on reading too, so a hand-edited store still
    // gives at most ten distinct names.
    QStringList list = Store().value(kRecent).toStringList();
    list.removeDuplicates();
    return list.mid(0, kMaxRecentProjects);
}

void TUserSettings::AddRecentProject(const QString& fileName) {
    // Absolute paths, so one file reached by different relative names is one entry; removeAll then
    // prepend moves an existing entry to the front.
    const QString name = QFileInfo(fileName).absoluteFilePath();
    QStringList list = RecentProjects();
    list.removeAll(name);
    list.prepend(name);
    QSettings s = Store();
    s.setValue(kRecent, list.mid(0, kMaxRecentProjects));
}

void TUserSettings::ClearRecentProjects() {
    QSettings s = Store();
    s.remove(kRecent);
}
