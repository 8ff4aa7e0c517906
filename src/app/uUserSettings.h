// SPDX-License-Identifier: GPL-3.0-or-later
// What the program keeps for the user from one start to the next, apart from any project:
// the language last chosen in the menu and the projects last opened or saved. Kept in the
// user's configuration folder ($XDG_CONFIG_HOME/Quandor/Quandor.conf), never in a project.
#pragma once

#include <QString>
#include <QStringList>

class TUserSettings {
public:
    static constexpr int kMaxRecentProjects = 10;

    // The language last chosen ("de", "en", "zh"); empty when none was.
    static QString Language();
    static void SetLanguage(const QString& code);

    // Newest first, at most kMaxRecentProjects, each named once.
    static QStringList RecentProjects();
    // The project file goes to the front of the list.
    static void AddRecentProject(const QString& fileName);
    static void ClearRecentProjects();
};
