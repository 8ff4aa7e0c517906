// SPDX-License-Identifier: GPL-3.0-or-later
// The file commands of the window: new project, open, save as, save. It owns the two
// file dialogs, keeps the window title in step with the project file and knows whether
// the project changed since it was opened or saved.
#pragma once

#include "app/uProjectFiles.h"
#include "project/uFileLoader.h"
#include "ui/uText.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QFileDialog;
class QWidget;
class TMainForm;
class TUndo;
class TChangeWatch;

// Translatable texts (German defaults; the language switch replaces them).
namespace ufilehandling {
extern TText sfileopen, sfilesave, sfilemsgopenerror, sfilemsgsaveerror, swindowtitle;
extern TText sfilefilter;
// The question before changed work is dropped, and its three answers.
extern TText ssavechanges, sanswersave, sanswerdiscard, sanswercancel;
// Said once when a project opens that held sections this version cannot read (%1: how many).
extern TText sskippedsections;
// Instruments not made because a sheet is full (%1: how many, %2: the limit).
extern TText srefusedinstruments;
// The short note after a save.
extern TText ssaved;
} // namespace ufilehandling

// The notice for instruments a full sheet did not take.
QString RefusedText(int count);

enum class TSaveChangesAnswer { Save, Discard, Cancel };

class TFileHandling : public TProjectFiles, public TFLProject {
public:
    static constexpr int kMaxTitleLength = 32;

    // Makes the loading panel, becomes the project that the file module saves and loads,
    // and takes the project as it is now as unchanged.
    explicit TFileHandling(TMainForm& form);
    ~TFileHandling() override;

    TMainForm& Form() const { return form_; }

    // Made when first shown: making a file dialog looks up its icons, which would hold up
    // every start of the program.
    QFileDialog* OpenDialog = nullptr;
    QFileDialog* SaveDialog = nullptr;
    QWidget* LoadingPanel;

    // ---- the file commands ----
    void New() override;
    void Open() override;
    // Opens the named project as Open does after its dialog (asking about changed work
    // first); true when it was read.
    bool OpenNamed(const QString& fileName);
    void SaveAs() override;
    void Save() override;
    bool OpenFromCommandLine(const std::string& fileName, const std::string& projectPath) override;
    bool ConfirmDiscard() override;
    void MarkUnchanged() override;
    void AcceptStartState() override;

    // Whether the project differs from what was last opened, saved or started anew.
    bool Changed();
    // The history of changes since the project was opened or started anew.
    TUndo& Undo() const { return *undo_; }
    // The whole project read anew from text, under the same file name; for undo.
    void ReloadText(const std::string& text);
    // Compares now and shows the result as "*" in the window title.
    void UpdateChangeMark();
    bool ChangeMarked() const { return changeMarked_; }
    void UpdateTitle(bool withFileName);
    // After a language switch: dialog titles and the window title again.
    void UpdateCaptions();

    // What the user is asked. Tests replace them; the defaults show the dialogs.
    // An empty name means the user cancelled.
    std::function<QString()> AskOpenFileName;
    std::function<QString()> AskSaveFileName;
    std::function<TSaveChangesAnswer()> AskSaveChanges;
    std::function<void(const QString&)> ShowMessage;
    // A notice that waits for nobody: the program starts, connects and runs on beside it.
    std::function<void(const QString&)> ShowNotice;

    // ---- the project as the file module sees it ----
    TFLSection GeneralSettings() override;
    int InterfaceCount() override;
    TFLSection Interface(int index) override;
    int SheetCount() override;
    TFLSection Sheet(int index) override;
    int ElementCount(int sheet) override;
    TFLSection Element(int sheet, int index) override;
    void BeforeLoad() override;
    void ReportError(std::string_view message) override;

private:
    void ShowChangeMark(bool changed);
    // Every edit still being typed goes to the project (before a save or the question).
    void FinishEditing();
    bool OpenChosen(const QString& fileName);
    // Empties the project without asking.
    void Clear();
    // Reads ProjectFileName; a file that cannot be read, or that holds text but no section
    // this version knows, leaves a new, unnamed project.
    bool Load();
    // Saves under ProjectFileName, or asks for a name first; true when written.
    bool SaveProject(bool askName);
    bool SaveUnder(const std::string& fileName);
    // The project as it would be written now.
    std::string ProjectText();
    // The open or the save dialog, made on first use.
    QFileDialog* Dialog(bool save);

    TMainForm& form_;
    const QString startDir_; // where the dialogs begin
    std::string saved_;      // the project text when it was last opened, saved or started
    QMetaObject::Connection languageChanged_;
    bool quiet_ = false;
    bool withFileName_ = false; // the title names the project file
    bool changeMarked_ = false; // the title shows "*"
    std::unique_ptr<TChangeWatch> changeWatch_;
    // Sections were dropped on opening: the project differs from its file whatever it holds.
    bool lostSections_ = false;
    TUndo* undo_ = nullptr;
    // The project was emptied: the next unchanged state starts a new history.
    bool undoFresh_ = true;
};

// The program's one instance, while it exists.
TFileHandling* FileHandling();
