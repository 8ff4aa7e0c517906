// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uFileHandling.h"

#include "app/uSettings.h"
#include "app/uStartPanel.h"

#include "app/uChangeWatch.h"
#include "app/uHubGui.h"
#include "app/uInterfacePage.h"
#include "app/uInterfaceSheet.h"
#include "app/uMain.h"
#include "app/uMessageLine.h"
#include "app/uTabBar.h"
#include "app/uUserSettings.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDElement.h"
#include "ports/uPorts.h"
#include "project/uFileNames.h"
#include "workspace/uEditMode.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheet.h"
#include "workspace/uTabLeiste.h"
#include "workspace/uUndo.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace ufilehandling {
TText sfileopen{"ufilehandling.sfileopen", "Öffnen"};
TText sfilesave{"ufilehandling.sfilesave", "Speichern unter"};
TText sfilemsgopenerror{"ufilehandling.sfilemsgopenerror", "Fehler beim Öffnen der Datei."};
TText sfilemsgsaveerror{"ufilehandling.sfilemsgsaveerror",
                        "Fehler beim Speichern: Datei kann nicht geöffnet werden."};
TText swindowtitle{"ufilehandling.swindowtitle", "Quandor"};
TText sfilefilter{"ufilehandling.sfilefilter", "Quandor Projekt (*.qndr)"};
TText ssavechanges{"ufilehandling.ssavechanges",
                   "Das Projekt wurde geändert. Sollen die Änderungen gespeichert werden?"};
TText sanswersave{"ufilehandling.sanswersave", "Speichern"};
TText sanswerdiscard{"ufilehandling.sanswerdiscard", "Verwerfen"};
TText sanswercancel{"ufilehandling.sanswercancel", "Abbrechen"};
TText sskippedsections{"ufilehandling.sskippedsections",
                       "%1 Abschnitte unbekannter Art wurden übersprungen"};
TText srefusedinstruments{"ufilehandling.srefusedinstruments",
                          "%1 Instrumente wurden nicht angelegt: ein Blatt fasst höchstens %2 "
                          "Instrumente."};
TText ssaved{"ufilehandling.ssaved", "Gespeichert"};
} // namespace ufilehandling

QString RefusedText(int count) {
    return QString(ufilehandling::srefusedinstruments)
        .arg(count)
        .arg(TInstrumentHost::MaxInstruments());
}

namespace {
constexpr const char* kProjectExtension = "qndr";
TFileHandling* instance = nullptr;

// A name typed without an extension gets the project extension, as the dialog does.
std::string WithProjectExtension(std::string name) {
    if (StripExtension(name) == name) {
        name += '.';
        name += kProjectExtension;
    }
    return name;
}
} // namespace

TFileHandling* FileHandling() {
    return instance;
}

TFileHandling::TFileHandling(TMainForm& form) : form_(form), startDir_(QDir::currentPath()) {
    using namespace ufilehandling;
    auto* panel = new TPanel(form.WorkArea, 0xD2EAEC);
    auto* caption = new QLabel(QStringLiteral("..."), panel);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(0, 0, 200, 40);
    panel->setGeometry(form.WorkArea->rect());
    panel->hide();
    LoadingPanel = panel;

    auto runDialog = [](QFileDialog* dialog) {
        if (dialog->exec() != QDialog::Accepted) return QString();
        return dialog->selectedFiles().value(0);
    };
    AskOpenFileName = [this, runDialog] { return runDialog(Dialog(false)); };
    AskSaveFileName = [this, runDialog] { return runDialog(Dialog(true)); };
    AskSaveChanges = [this] {
        QMessageBox box(QMessageBox::Question, swindowtitle, ssavechanges, QMessageBox::NoButton,
                        &form_);
        box.setTextFormat(Qt::PlainText);
        QPushButton* save = box.addButton(sanswersave, QMessageBox::AcceptRole);
        QPushButton* discard = box.addButton(sanswerdiscard, QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(sanswercancel, QMessageBox::RejectRole);
        box.setDefaultButton(save);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == save) return TSaveChangesAnswer::Save;
        if (box.clickedButton() == discard) return TSaveChangesAnswer::Discard;
        return TSaveChangesAnswer::Cancel;
    };
    ShowNotice = [this](const QString& text) {
        auto* box = new QMessageBox(QMessageBox::Warning, ufilehandling::swindowtitle, text,
                                    QMessageBox::Ok, &form_);
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    };
    ShowMessage = [this](const QString& text) {
        QMessageBox box(QMessageBox::Warning, ufilehandling::swindowtitle, text, QMessageBox::Ok,
                        &form_);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };

    languageChanged_ = QObject::connect(&TTexts::Notifier(), &TLanguageNotifier::Changed, &form,
                                        [this] { UpdateCaptions(); });
    changeWatch_ = std::make_unique<TChangeWatch>([this] { UpdateChangeMark(); });
    TFileLoad::Project = this;
    instance = this;
    form.Files = this;
    UpdateTitle(false);
    undo_ = new TUndo(
        *this, [this] { return ProjectText(); }, [this](const std::string& t) { ReloadText(t); });
    undo_->BeforeApply = [this] {
        TEditPanel::ClearMarks();
        form_.HidePropertyPanel();
        form_.HideChannelTable();
    };
    undo_->Watch();
    MarkUnchanged();
}

TFileHandling::~TFileHandling() {
    delete undo_;
    QObject::disconnect(languageChanged_);
    if (TFileLoad::Project == this) TFileLoad::Project = nullptr;
    if (instance == this) instance = nullptr;
    if (form_.Files == this) form_.Files = nullptr;
}

QFileDialog* TFileHandling::Dialog(bool save) {
    using namespace ufilehandling;
    QFileDialog*& dialog = save ? SaveDialog : OpenDialog;
    if (dialog) return dialog;
    dialog = new QFileDialog(&form_, save ? sfilesave : sfileopen, startDir_, sfilefilter);
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(QString::fromLatin1(kProjectExtension));
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    return dialog;
}

// ---------------------------------------------------------------- commands

void TFileHandling::Clear() {
    // A project chosen some other way answers the start panel.
    if (form_.StartPanel) form_.StartPanel->hide();
    if (form_.Hub)
        form_.Hub->Disconnect();
    else
        Terminal->Disconnect();
    TEditPanel::ClearMarks();
    form_.HidePropertyPanel();
    if (TSheet* current = TSheet::Current()) current->hide();
    // Ports go first, last to first; their boxes go with them.
    ProgramPorts().RemoveAll();
    if (form_.RunSheet) form_.RunSheet->ResetSheets();
    TFileLoad::ProjectFileName.clear();
    if (form_.TabBar) form_.TabBar->Select(piEdit);
    undoFresh_ = true;
}

void TFileHandling::ReloadText(const std::string& text) {
    const std::string name = TFileLoad::ProjectFileName;
    const std::string path = TFileLoad::ProjectPath;
    const int page = form_.TabBar ? form_.TabBar->ActiveIndex() : -1;
    const int sheet = TSheet::IndexOf(TSheet::Current());
    Clear();
    undoFresh_ = false;
    TFileLoad::ProjectFileName = name;
    TFileLoad::ProjectPath = path;
    // As on opening: read onto a hidden sheet, polished in one pass, shown once.
    if (TSheet* s = TSheet::Current()) s->hide();
    TFileLoad::LoadText(text);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    if (form_.RunSheet)
        form_.RunSheet->Strip()->SelectTab(std::clamp(sheet, 0, int(TSheet::List().size()) - 1));
    if (form_.TabBar && page >= 0) form_.TabBar->Select(page);
    if (TSheet* s = TSheet::Current()) s->show();
}

void TFileHandling::New() {
    if (!ConfirmDiscard()) return;
    Clear();
    UpdateTitle(false);
    MarkUnchanged();
}

bool TFileHandling::Load() {
    LoadingPanel->setGeometry(form_.WorkArea->rect());
    LoadingPanel->raise();
    LoadingPanel->show();
    // The file is read without returning to the event loop: paint the panel now.
    LoadingPanel->repaint();
    // Instruments placed on a visible sheet would each post layout and paint requests, and
    // Qt compares every new request with all that wait: loading would take quadratic time.
    // On a hidden sheet they cost nothing until it is shown, once, at the end.
    if (TSheet* s = TSheet::Current()) s->hide();
    bool ok = TFileLoad::LoadFile();
    // A signal ends the program: what was read is neither shown nor tidied, the window
    // closes next and the signal's watchdog need not step in.
    if (TFileLoad::Abandon.load()) {
        LoadingPanel->hide();
        return false;
    }
    // Each new widget waits to be polished; done in one pass now. Left waiting, each
    // would make deleting its widget search every event that waits.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    const TFileLoad::TReadResult read = TFileLoad::LastRead;
    // Text without one section of a known kind is no project: opening it as an empty one
    // would let the next Save overwrite it with nothing.
    if (read.Sections == 0 && !read.Blank) ok = false;
    LoadingPanel->hide();
    if (!ok) {
        // Whatever was read of a damaged file is dropped, and the project has no name:
        // a later Save must not overwrite the file that could not be read.
        Clear();
    }
    if (form_.TabBar) form_.TabBar->Select(piEdit);
    if (form_.RunSheet) form_.RunSheet->Strip()->SelectTab(0);
    if (TSheet* s = TSheet::Current()) {
        // Showing posts a repaint request per instrument, and Qt would keep each apart and
        // compare it with all its siblings when painting: quadratic again. They are dropped
        // and the window is painted once, whole.
        s->show();
        QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateLater);
        s->window()->update();
    }
    MarkUnchanged();
    if (ok && read.Refused > 0) {
        // What was left out would be lost by a save, as with skipped sections.
        lostSections_ = true;
        if (ShowNotice) ShowNotice(RefusedText(read.Refused));
    }
    if (ok) TUserSettings::AddRecentProject(QString::fromStdString(TFileLoad::ProjectFileName));
    if (ok && read.Skipped > 0) {
        // Saving now would drop them: that must be the user's choice, made knowingly.
        lostSections_ = true;
        ShowChangeMark(true);
        // Said in the window, not in a box: a project opened at start-up goes on to connect.
        form_.MessageLine->ShowMessage(QString(ufilehandling::sskippedsections).arg(read.Skipped),
                                       TMessageSeverity::Warning);
    }
    return ok;
}

void TFileHandling::Open() {
    if (!ConfirmDiscard()) return;
    const QString chosen = AskOpenFileName ? AskOpenFileName() : QString();
    if (chosen.isEmpty()) return;
    OpenChosen(chosen);
}

bool TFileHandling::OpenNamed(const QString& fileName) {
    if (!ConfirmDiscard()) return false;
    return OpenChosen(fileName);
}

bool TFileHandling::OpenChosen(const QString& chosen) {
    Clear();
    TFileLoad::ProjectFileName = chosen.toStdString();
    TFileLoad::ProjectPath = ExtractPath(TFileLoad::ProjectFileName);
    const bool ok = Load();
    UpdateTitle(ok);
    // Not when the program is being ended: a message would only hold that up.
    if (!ok && ShowMessage && !TFileLoad::Abandon.load())
        ShowMessage(ufilehandling::sfilemsgopenerror);
    return ok;
}

bool TFileHandling::OpenFromCommandLine(const std::string& fileName,
                                        const std::string& projectPath) {
    Clear();
    TFileLoad::ProjectFileName = fileName;
    TFileLoad::ProjectPath = projectPath;
    const bool ok = Load();
    UpdateTitle(ok);
    return ok;
}

bool TFileHandling::SaveUnder(const std::string& fileName) {
    TFileLoad::ProjectFileName = fileName;
    TFileLoad::ProjectPath = ExtractPath(fileName);
    const bool ok = TFileLoad::SaveFile();
    UpdateTitle(true);
    if (ok) TUserSettings::AddRecentProject(QString::fromStdString(fileName));
    return ok;
}

void TFileHandling::FinishEditing() {
    // A property row or an interface field being edited applies its value first.
    form_.HidePropertyPanel();
    if (form_.InterfacePage && form_.InterfacePage->Sheet())
        form_.InterfacePage->Sheet()->FinishEditing();
}

bool TFileHandling::SaveProject(bool askName) {
    FinishEditing();
    bool ok = false;
    if (askName) {
        const QString chosen = AskSaveFileName ? AskSaveFileName() : QString();
        if (chosen.isEmpty()) return false;
        ok = SaveUnder(WithProjectExtension(chosen.toStdString()));
    } else {
        ok = TFileLoad::SaveFile();
    }
    if (ok) {
        MarkUnchanged();
        form_.ShowNote(ufilehandling::ssaved);
    } else if (ShowMessage)
        ShowMessage(ufilehandling::sfilemsgsaveerror);
    return ok;
}

void TFileHandling::SaveAs() {
    SaveProject(true);
}

void TFileHandling::Save() {
    SaveProject(TFileLoad::ProjectFileName.empty());
}

// ---------------------------------------------------------------- changes

std::string TFileHandling::ProjectText() {
    // Only a real save reports an object that cannot be written.
    quiet_ = true;
    std::string text = TFileLoad::SaveText(*this);
    quiet_ = false;
    return text;
}

bool TFileHandling::Changed() {
    return lostSections_ || ProjectText() != saved_;
}

void TFileHandling::MarkUnchanged() {
    saved_ = ProjectText();
    lostSections_ = false;
    if (undo_) {
        // Before the first step (start-up, a port the program added itself) there is
        // nothing to go back to: the history starts here.
        if (undoFresh_ || undo_->Stack().Depth() == 0)
            undo_->Reset();
        else
            undo_->MarkSaved();
    }
    undoFresh_ = false;
    ShowChangeMark(false);
}

void TFileHandling::UpdateChangeMark() {
    ShowChangeMark(Changed());
}

void TFileHandling::ShowChangeMark(bool changed) {
    if (changed == changeMarked_) return;
    changeMarked_ = changed;
    UpdateTitle(withFileName_);
}

void TFileHandling::AcceptStartState() {
    const bool lost = lostSections_;
    MarkUnchanged();
    lostSections_ = lost;
    ShowChangeMark(Changed());
}

bool TFileHandling::ConfirmDiscard() {
    FinishEditing();
    if (!Changed()) return true;
    const TSaveChangesAnswer answer =
        AskSaveChanges ? AskSaveChanges() : TSaveChangesAnswer::Cancel;
    switch (answer) {
    case TSaveChangesAnswer::Discard:
        return true;
    case TSaveChangesAnswer::Save:
        return SaveProject(TFileLoad::ProjectFileName.empty());
    case TSaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

// ---------------------------------------------------------------- title

void TFileHandling::UpdateTitle(bool withFileName) {
    withFileName_ = withFileName;
    QString title = ufilehandling::swindowtitle;
    if (withFileName && !TFileLoad::ProjectFileName.empty()) {
        const std::string name = StripExtension(MakeRelative(TFileLoad::ProjectFileName));
        title = QString::fromStdString(name).left(kMaxTitleLength) + QStringLiteral(" - ") + title;
    }
    if (changeMarked_) title.prepend(QLatin1Char('*'));
    form_.setWindowTitle(title);
}

void TFileHandling::UpdateCaptions() {
    // A dialog not made yet takes the texts when it is made.
    if (OpenDialog) {
        OpenDialog->setWindowTitle(ufilehandling::sfileopen);
        OpenDialog->setNameFilter(ufilehandling::sfilefilter);
    }
    if (SaveDialog) {
        SaveDialog->setWindowTitle(ufilehandling::sfilesave);
        SaveDialog->setNameFilter(ufilehandling::sfilefilter);
    }
    UpdateTitle(!TFileLoad::ProjectFileName.empty());
}

// ---------------------------------------------------------------- project sections

TFLSection TFileHandling::GeneralSettings() {
    return {TSettings::DeclareSet(), TSettings::Instance(), false};
}

int TFileHandling::InterfaceCount() {
    return ProgramPorts().Count();
}

TFLSection TFileHandling::Interface(int index) {
    TQDPort& port = ProgramPorts().Port(index);
    return {port.SettingsSet(), &port, false};
}

int TFileHandling::SheetCount() {
    return int(TSheet::List().size());
}

TFLSection TFileHandling::Sheet(int index) {
    return {TFileLoad::FindSet("QDSHEET"), TSheet::List()[std::size_t(index)], false};
}

int TFileHandling::ElementCount(int sheet) {
    return int(TSheet::List()[std::size_t(sheet)]->Elements().size());
}

TFLSection TFileHandling::Element(int sheet, int index) {
    TQDElement* e = TSheet::List()[std::size_t(sheet)]->Elements()[std::size_t(index)];
    return {e->EntrySet, e, e->IsOutputPart};
}

void TFileHandling::BeforeLoad() {
    form_.HidePropertyPanel();
}

void TFileHandling::ReportError(std::string_view message) {
    if (!quiet_ && ShowMessage)
        ShowMessage(QString::fromUtf8(message.data(), qsizetype(message.size())));
}
