// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: answers --help and --version without a display, otherwise
// builds the window, runs the start-up and the event loop.
#include "app/uAbout.h"
#include "app/uCmdArgs.h"
#include "app/uInit.h"
#include "app/uLangUpdate.h"
#include "app/uMain.h"
#include "ui/uApplication.h"
#include "app/uUserSettings.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QStringList rawArgs;
    for (int i = 1; i < argc; ++i)
        rawArgs << QString::fromLocal8Bit(argv[i]);
    InitResources();
    // The language of the command line, else the one last chosen: before any window is
    // built, so that what start-up names (the first sheet) is in it too.
    QString lang = TCmdArgs(rawArgs).Language();
    if (lang.isEmpty()) lang = TUserSettings::Language();
    if (!lang.isEmpty()) TLanguage::TranslateTexts(lang);
    const QString info = InfoRequest(rawArgs);
    if (!info.isEmpty()) {
        std::fputs(info.toLocal8Bit().constData(), stdout);
        return 0;
    }

    QApplication::setApplicationName(QStringLiteral("Quandor"));
    QApplication::setApplicationVersion(QStringLiteral(QUANDOR_VERSION));
    TApplication app(argc, argv);
    TLanguage::UseToolkitTexts(QStringLiteral("de"));

    // The toolkit has taken its own options out of argv by now.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    TMainForm form;
    MainInit(form);
    form.About = new TFormAbout(&form);
    InstallTerminationHandlers(form);
    form.FitToScreen();
    form.show();
    QTimer::singleShot(0, &form, [&form, cmd = TCmdArgs(args)] { SecondInit(form, cmd); });
    const int result = app.exec();
    // Ended by a signal: what had to be closed is closed; taking down a window of many
    // thousand instruments widget by widget would keep the program from ending in time.
    if (EndedBySignal()) {
        std::fflush(nullptr);
        ::_exit(result);
    }
    return result;
}
