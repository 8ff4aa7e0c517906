// SPDX-License-Identifier: GPL-3.0-or-later
// What the window needs from the project file handling. The file handling module
// implements it and registers itself with the main window.
#pragma once

#include <string>

class TProjectFiles {
public:
    virtual ~TProjectFiles() = default;
    virtual void New() = 0;
    virtual void Open() = 0;
    virtual void SaveAs() = 0;
    virtual void Save() = 0;
    // A project named on the command line: empties the project, reads the file with
    // the given project directory and shows its name in the title. Returns whether
    // the file could be read.
    virtual bool OpenFromCommandLine(const std::string& fileName,
                                     const std::string& projectPath) = 0;
    // Before changed work would be dropped: asks whether to save it. False when the
    // user cancelled or the save did not happen; true when the work may go.
    virtual bool ConfirmDiscard() = 0;
    // The project as it is now counts as unchanged.
    virtual void MarkUnchanged() = 0;
    // What start-up itself changed counts as unchanged; what opening the project could
    // not keep (skipped sections) still counts as a change, so a save asks first.
    virtual void AcceptStartState() { MarkUnchanged(); }
};
