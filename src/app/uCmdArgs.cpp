#include "app/uCmdArgs.h"

#include "project/uFileNames.h"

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
    return FirstIsNoOption() && First().endsWith(QStringLiteral(".qndr"), Qt::CaseSensitive);
}

QString TCmdArgs::Language() const {
    QString lang;
    for (const char* code : {"de", "en", "zh"})
        if (HasOption(QStringLiteral("-lang=") + QLatin1String(code))) lang = QLatin1String(code);
    return lang;
}

TProjectLocation ResolveProjectArgument(const QString& argument, const QString& workingDirectory) {
    const std::string folder = ExtractPath(argument.toStdString());
    if (!folder.empty()) return {argument, QString::fromStdString(folder)};
    QString dir = workingDirectory;
    if (!dir.endsWith('/')) dir += '/';
    return {dir + argument, dir};
}

QString InfoRequest(const QStringList& arguments) {
    for (const QString& a : arguments) {
        if (a == QLatin1String("--version"))
            return QStringLiteral("Quandor %1\n").arg(QLatin1String(QUANDOR_VERSION));
        if (a == QLatin1String("--help"))
            return QStringLiteral(
                "Usage: quandor [PROJECT.qndr] [OPTION]...\n"
                "Displays and operates devices on serial lines and UDP sockets.\n"
                "\n"
                "  PROJECT.qndr   open this project (must be the first argument)\n"
                "  -runmode       start on the run page (only after a project)\n"
                "  -connect       start on the run page and connect (only after a project)\n"
                "  -fullwindow    show the worksheets in the whole window\n"
                "  -fullscreen    show the worksheets on the whole screen\n"
                "  -lang=de|en|zh language of the user interface (German by default)\n"
                "  --help         show this help and exit\n"
                "  --version      show the version and exit\n"
                "\n"
                "SIGINT and SIGTERM disconnect all interfaces and end the program.\n");
    }
    return QString();
}
