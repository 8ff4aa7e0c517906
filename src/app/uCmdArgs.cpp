// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uCmdArgs.h"

#include "project/uFileNames.h"
#include "ui/uText.h"

namespace ucmdargs {
// German default of the text printed for "--help"; a chosen language replaces it.
TText shelp{"ucmdargs.shelp",
            "Aufruf: quandor [PROJEKT.qndr] [OPTION]...\n"
            "Zeigt und bedient Geräte an seriellen Schnittstellen und UDP-Verbindungen.\n"
            "\n"
            "  PROJEKT.qndr    dieses Projekt öffnen (muss das erste Argument sein)\n"
            "  -runmode        auf der Seite \"Ausführen\" starten (nur nach einem Projekt)\n"
            "  -connect        auf der Seite \"Ausführen\" starten und verbinden (nur nach "
            "einem Projekt)\n"
            "  -quickview      verbinden und die ankommenden Werte auf einem neuen Blatt zeigen\n"
            "  -fullwindow     die Arbeitsblätter im ganzen Fenster zeigen\n"
            "  -fullscreen     die Arbeitsblätter auf dem ganzen Bildschirm zeigen\n"
            "  -lang=de|en|zh  Sprache der Oberfläche (Deutsch, wenn nicht angegeben)\n"
            "  --help          diese Hilfe zeigen und beenden\n"
            "  --version       die Version zeigen und beenden\n"
            "\n"
            "SIGINT und SIGTERM trennen alle Schnittstellen und beenden das Programm.\n"};
} // namespace ucmdargs

// Matches by prefix and ignores case, so "-LANG=EN" counts as "-lang=en" and "-runmodeX" as
// "-runmode".
bool TCmdArgs::HasOption(const QString& prefix) const {
    for (const QString& a : args_)
        if (a.startsWith(prefix, Qt::CaseInsensitive)) return true;
    return false;
}

bool TCmdArgs::FirstIsNoOption() const {
    // An empty first argument is no option either; it just names no project.
    return !args_.isEmpty() && !First().startsWith('-');
}

bool TCmdArgs::HasProject() const {
    // The extension is compared with case, so "plant.QNDR" names no project.
    return FirstIsNoOption() && First().endsWith(QStringLiteral(".qndr"), Qt::CaseSensitive);
}

// All three codes are tried in a fixed order and the last match wins: "-lang=zh -lang=de" still
// gives "zh".
QString TCmdArgs::Language() const {
    QString lang;
    for (const char* code : {"de", "en", "zh"})
        if (HasOption(QStringLiteral("-lang=") + QLatin1String(code))) lang = QLatin1String(code);
    return lang;
}

TProjectLocation ResolveProjectArgument(const QString& argument, const QString& workingDirectory) {
    const std::string folder = ExtractPath(argument.toStdString());
    // A name with a folder part is used as given, with that folder as the project path.
    if (!folder.empty()) return {argument, QString::fromStdString(folder)};
    QString dir = workingDirectory;
    // A bare name joins the working directory with exactly one separator: "a.qndr" in "/tmp" gives
    // "/tmp/a.qndr" and the path "/tmp/".
    if (!dir.endsWith('/')) dir += '/';
    return {dir + argument, dir};
}

QString InfoRequest(const QStringList& arguments) {
    // Exact, case-sensitive comparison; whichever of the two comes first among the arguments wins.
    for (const QString& a : arguments) {
        if (a == QLatin1String("--version"))
            return QStringLiteral("Quandor %1\n").arg(QLatin1String(QUANDOR_VERSION));
        if (a == QLatin1String("--help")) return ucmdargs::shelp.Text();
    }
    return QString();
}
