// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: options are recognised anywhere among the arguments by a
// case-insensitive prefix; the first argument may name a project file.
#pragma once

#include <QString>
#include <QStringList>

class TCmdArgs {
public:
    TCmdArgs() = default;
    explicit TCmdArgs(const QStringList& arguments) : args_(arguments) {}

    // True when any argument begins with the text, ignoring case.
    bool HasOption(const QString& prefix) const;
    // The first argument, or an empty text.
    QString First() const { return args_.isEmpty() ? QString() : args_.first(); }
    // There is a first argument and it does not start with "-".
    bool FirstIsNoOption() const;
    // The first argument names a project: not an option and ending in ".qndr".
    bool HasProject() const;
    // The language asked for ("de", "en", "zh"; the later one in this order wins),
    // or an empty text.
    QString Language() const;
    bool Empty() const { return args_.isEmpty(); }
    const QStringList& Arguments() const { return args_; }

private:
    QStringList args_;
};

// Where a project named on the command line is read from: a name with a directory
// part is used as given, a bare name lies in the working directory.
struct TProjectLocation {
    QString FileName;
    QString ProjectPath; // ends with a separator
};
TProjectLocation ResolveProjectArgument(const QString& argument, const QString& workingDirectory);

// "--help" and "--version": text for standard output, or empty when neither is asked.
QString InfoRequest(const QStringList& arguments);
