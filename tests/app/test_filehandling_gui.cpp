// SPDX-License-Identifier: GPL-3.0-or-later
// The window's file commands: saving and reading back whole projects, the title,
// failed opens and saves, and the question before changed work is dropped.
#include "../support/WindowFixture.h"
#include "app/uFileHandling.h"
#include "app/uInterfaceSheet.h"
#include "app/uMessageLine.h"
#include "app/uRibbonButton.h"
#include "app/uStartPanel.h"
#include "app/uUserSettings.h"
#include "instruments/uQDFileRec.h"
#include "instruments/uQDInOut.h"
#include "instruments/uQDNumericDisp.h"
#include "ports/uComPort.h"
#include "ports/uUDPPort.h"
#include "ports/uUdpSocket.h"
#include "project/uFileNames.h"
#include "workspace/uEditMode.h"
#include "workspace/uSheetBackground.h"

#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>

using namespace quandor_test;

namespace {

std::string ReadFile(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

void WriteFile(const QString& name, const std::string& text) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), qint64(text.size()));
}

class FileCommands : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        files = FileHandling();
        ASSERT_NE(files, nullptr);
        files->AskOpenFileName = [this] {
            ++openAsked;
            return openName;
        };
        files->AskSaveFileName = [this] {
            ++saveAsked;
            return saveName;
        };
        files->AskSaveChanges = [this] {
            ++questions;
            return answer;
        };
        files->ShowMessage = [this](const QString& text) { messages << text; };
        // The fixture removed the start-up port; that is where the tests begin.
        files->MarkUnchanged();
    }

    void TearDown() override {
        TFileLoad::ProjectFileName.clear();
        TFileLoad::ProjectPath.clear();
        WindowFixture::TearDown();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    TSheet* SheetAt(int i) const { return TSheet::List()[std::size_t(i)]; }

    // A display on the current sheet with properties that test the file's text rules.
    TQDNumericDisp* AddDisplay(int x, int y, const std::string& denom, const std::string& source) {
        auto* d =
            static_cast<TQDNumericDisp*>(TQDElement::CreateKind(ikNumericDisp, TSheet::Current()));
        std::string s = denom;
        d->SetDenom(s);
        s = source;
        d->SetSourceText(s);
        d->SetLeft(x);
        d->SetTop(y);
        return d;
    }

    // Three sheets; every kind the program offers, some at negative positions with
    // double quotes in their texts; a serial and a UDP port with settings of their own.
    void BuildProject() {
        std::string name = "Anlage \"Nord\"";
        SheetAt(0)->SetName(name);
        AddDisplay(-30, -12, "Temp \"innen\"", "#5*2");
        form->RunSheet->Strip()->AddTab();
        form->RunSheet->Strip()->AddTab();
        int kindNo = 0;
        for (int kind = 0; kind < ikKindCount; ++kind) {
            if (!TQDElement::KindAvailable(TInstrumentKind(kind))) continue;
            TQDElement* e = TQDElement::CreateKind(TInstrumentKind(kind), SheetAt(2));
            ASSERT_NE(e, nullptr);
            std::string denom = "Nr. \"" + std::to_string(kind) + "\"";
            e->SetDenom(denom);
            int x = -5 - 10 * kindNo, y = 20 + 60 * kindNo;
            e->SetLeft(x);
            e->SetTop(y);
            ++kindNo;
        }
        TComPort& com = ProgramPorts().AddPort<TComPort>();
        com.SetPortName("/dev/ttyUSB3");
        com.SetBaudRate(9600);
        com.SetFilterActive(true);
        com.SetFilterLow(100);
        com.SetFilterHigh(200);
        TUDPPort& udp = ProgramPorts().AddPort<TUDPPort>();
        udp.SetIp("127.0.0.1");
        udp.SetPort("16001");
        udp.SetClientPort("16002");
    }

    QTemporaryDir dir;
    TFileHandling* files = nullptr;
    QString openName, saveName;
    TSaveChangesAnswer answer = TSaveChangesAnswer::Cancel;
    int openAsked = 0, saveAsked = 0, questions = 0;
    QStringList messages;
};

// ---------------------------------------------------------------- round trip

TEST_F(FileCommands, ASavedProjectOpensToTheSameProject) {
    BuildProject();
    const std::string before = TFileLoad::SaveText(*files);
    saveName = Path(QStringLiteral("plant"));
    files->Save();
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const QString saved = Path(QStringLiteral("plant.qndr"));
    EXPECT_EQ(ReadFile(saved), before);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("plant - Quandor"));

    files->New();
    EXPECT_EQ(questions, 0) << "the project was just saved";
    ASSERT_EQ(TSheet::List().size(), 1u);
    EXPECT_EQ(ProgramPorts().Count(), 0);

    openName = saved;
    files->Open();
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(TFileLoad::SaveText(*files), before);

    // What the user sees of it.
    ASSERT_EQ(TSheet::List().size(), 3u);
    EXPECT_EQ(form->RunSheet->Strip()->GetCaption(0), QStringLiteral("Anlage \"Nord\""));
    EXPECT_EQ(TSheet::Current(), SheetAt(0));
    ASSERT_EQ(SheetAt(0)->Elements().size(), 1u);
    TQDElement* display = SheetAt(0)->Elements()[0];
    EXPECT_EQ(display->pos(), QPoint(-30, -12));
    EXPECT_EQ(display->Denom, "Temp \"innen\"");
    EXPECT_EQ(display->Source, "#5*2");
    ASSERT_EQ(ProgramPorts().Count(), 2);
    auto& com = static_cast<TComPort&>(ProgramPorts().Port(0));
    EXPECT_EQ(com.PortName(), "/dev/ttyUSB3");
    EXPECT_EQ(com.BaudRate(), 9600);
    EXPECT_TRUE(com.FilterActive());
    EXPECT_EQ(com.FilterHigh(), 200);
    auto& udp = static_cast<TUDPPort&>(ProgramPorts().Port(1));
    EXPECT_EQ(udp.Port(), "16001");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("plant - Quandor"));
    EXPECT_EQ(form->TabBar->ActiveIndex(), piEdit);

    // Written again, the file is the same byte for byte.
    saveName = Path(QStringLiteral("again.qndr"));
    files->SaveAs();
    EXPECT_EQ(ReadFile(Path(QStringLiteral("again.qndr"))), ReadFile(saved));
}

// What opening asks of the overlay and of each instrument, counted by the events
// it takes: steps done once per instrument over all the others made opening quadratic.
class TOpeningWatch : public QObject {
public:
    bool opened = false;     // the file was read; what the event loop does next
    int overlayRaises = 0;   // the overlay moved back over the instruments
    int instrumentWaits = 0; // events left waiting for an instrument or handle after reading

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::ZOrderChange && qobject_cast<TEditPanel*>(watched)) ++overlayRaises;
        const bool queued = type == QEvent::PolishRequest || type == QEvent::UpdateLater ||
                            type == QEvent::UpdateRequest || type == QEvent::MetaCall;
        if (opened && queued &&
            (qobject_cast<TQDElement*>(watched) || qobject_cast<TEditComp*>(watched)))
            ++instrumentWaits;
        return false;
    }
};

// The shipped examples name only what differs from the defaults, not always in file
// order: every line of one comes back unchanged when it is opened and saved, and what is
// saved opens to the same bytes again.
TEST_F(FileCommands, AnExampleKeepsEveryLineThroughOpenAndSave) {
    const std::filesystem::path examples =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples";
    for (const char* name : {"demo.qndr", "serial-demo.qndr"}) {
        SCOPED_TRACE(name);
        openName = QString::fromStdString((examples / name).string());
        const std::string original = ReadFile(openName);
        ASSERT_FALSE(original.empty());
        files->Open();
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        const std::string saved = TFileLoad::SaveText(*files);
        // Whole lines only: each is looked for after a line end.
        const std::string lines = "\n" + saved;
        for (std::size_t begin = 0; begin < original.size();) {
            std::size_t end = original.find('\n', begin);
            if (end == std::string::npos) end = original.size();
            const std::string line = "\n" + original.substr(begin, end - begin) + "\n";
            begin = end + 1;
            EXPECT_NE(lines.find(line), std::string::npos) << line;
        }
        saveName = Path(QString::fromUtf8(name));
        files->SaveAs();
        openName = saveName;
        files->Open();
        EXPECT_EQ(TFileLoad::SaveText(*files), saved);
        files->MarkUnchanged();
    }
}

TEST_F(FileCommands, OpeningDoesEachStepOnceNotOncePerInstrument) {
    constexpr int kEach = 150;
    for (int i = 0; i < kEach; ++i) {
        TQDElement::CreateKind(ikNumericDisp, SheetAt(0))->move((i % 10) * 210, (i / 10) * 60);
        TQDElement::CreateKind(ikInOut, SheetAt(0))->move((i % 10) * 210, 1000 + (i / 10) * 70);
    }
    saveName = Path(QStringLiteral("many"));
    files->SaveAs();
    files->New();

    TOpeningWatch watch;
    qApp->installEventFilter(&watch);
    openName = Path(QStringLiteral("many.qndr"));
    files->Open();
    watch.opened = true;
    Process();
    qApp->removeEventFilter(&watch);
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    ASSERT_EQ(SheetAt(0)->Elements().size(), std::size_t(3 * kEach)) << "relays have output parts";
    EXPECT_LE(watch.overlayRaises, 2);
    EXPECT_EQ(watch.instrumentWaits, 0);
    // The overlay lies over all of them.
    TQDElement* last = SheetAt(0)->Elements()[std::size_t(3 * kEach - 2)];
    EXPECT_EQ(SheetAt(0)->Canvas()->childAt(last->geometry().center()), last->EditComp.data());
}

TEST_F(FileCommands, NewLeavesOneEmptySheetNoPortAndTheBareTitle) {
    BuildProject();
    SheetAt(1)->show();
    answer = TSaveChangesAnswer::Discard;
    files->New();
    EXPECT_EQ(questions, 1);
    ASSERT_EQ(TSheet::List().size(), 1u);
    EXPECT_TRUE(SheetAt(0)->Elements().empty());
    EXPECT_EQ(form->RunSheet->Strip()->Count(), 1);
    EXPECT_EQ(form->RunSheet->Strip()->GetCaption(0), QStringLiteral("Blatt 1"));
    EXPECT_EQ(ProgramPorts().Count(), 0);
    EXPECT_TRUE(TFileLoad::ProjectFileName.empty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quandor"));
    EXPECT_EQ(form->TabBar->ActiveIndex(), piEdit);
    // The first sheet takes the first sheet section of the next file.
    EXPECT_TRUE(TSheet::FirstSheetUnused);
}

TEST_F(FileCommands, NewWhileConnectedDisconnectsFirst) {
    SelectPage(piRun);
    form->RunPage->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected());
    files->New();
    EXPECT_FALSE(Terminal->Connected());
}

// ---------------------------------------------------------------- failures

TEST_F(FileCommands, AFailedOpenLeavesANewUnnamedProjectThatSaveCannotPutOverTheFile) {
    // A folder is "chosen" as the file: it opens but cannot be read.
    openName = Path(QStringLiteral("folder.qndr"));
    ASSERT_TRUE(QDir().mkpath(openName));
    BuildProject();
    answer = TSaveChangesAnswer::Discard;
    files->Open();
    ASSERT_EQ(messages, QStringList{QStringLiteral("Fehler beim Öffnen der Datei.")});
    EXPECT_TRUE(TFileLoad::ProjectFileName.empty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quandor"));
    EXPECT_EQ(ProgramPorts().Count(), 0);
    EXPECT_TRUE(SheetAt(0)->Elements().empty());
    EXPECT_FALSE(files->LoadingPanel->isVisible());

    // Save asks for a name; cancelled, nothing is written.
    files->Save();
    EXPECT_EQ(saveAsked, 1);
}

TEST_F(FileCommands, AFileWithoutOneKnownSectionIsNoProjectAndStaysAsItWas) {
    openName = Path(QStringLiteral("notes.qndr"));
    const QByteArray text = "Einkaufsliste\nQ: wer kauft ein?\n";
    {
        QFile f(openName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    files->Open();
    ASSERT_EQ(messages, QStringList{QStringLiteral("Fehler beim Öffnen der Datei.")});
    EXPECT_TRUE(TFileLoad::ProjectFileName.empty());
    files->Save(); // asks for a name, which is cancelled
    QFile f(openName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text);
}

// File names given as full paths into the project's folder (typed, or picked before the
// project had a folder) are stored relative to it, so the folder can move as a whole.
TEST_F(FileCommands, FileNamesInTheProjectFolderMoveWithIt) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("plant/pics")));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(Path(QStringLiteral("plant/pics/back.png"))));
    std::string pic = Path(QStringLiteral("plant/pics/back.png")).toStdString();
    SheetAt(0)->SetPicFile(pic);
    auto* rec = static_cast<TQDFileRec*>(TQDElement::CreateKind(ikFileRec, TSheet::Current()));
    std::string log = Path(QStringLiteral("plant/log.dat")).toStdString();
    rec->SetFileName(log);

    saveName = Path(QStringLiteral("plant/p.qndr"));
    files->SaveAs();
    const std::string text = ReadFile(saveName);
    EXPECT_NE(text.find("picFile \"pics/back.png\""), std::string::npos) << text;
    EXPECT_NE(text.find("file \"log.dat\""), std::string::npos) << text;
    EXPECT_EQ(text.find(dir.path().toStdString()), std::string::npos) << text;

    ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("plant"), QStringLiteral("moved")));
    openName = Path(QStringLiteral("moved/p.qndr"));
    files->Open();
    EXPECT_TRUE(SheetAt(0)->Background()->HasPicture());
    auto* read = dynamic_cast<TQDFileRec*>(SheetAt(0)->Elements().at(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->RecordPath(), Path(QStringLiteral("moved/log.dat")).toStdString());
}

TEST_F(FileCommands, SkippedSectionsAreReportedOnceAndMakeTheProjectChanged) {
    AddDisplay(10, 10, "A", "#1");
    saveName = Path(QStringLiteral("newer.qndr"));
    files->SaveAs();
    {
        QFile f(saveName);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("QDFUTUREKIND\nwhatever 1\nQDOTHERFUTUREKIND\n");
    }
    openName = saveName;
    answer = TSaveChangesAnswer::Discard;
    messages.clear();
    files->Open();
    // In the message line, which stays until dismissed, not in a box that waits.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(form->MessageLine->Text(),
              QStringLiteral("2 Abschnitte unbekannter Art wurden übersprungen"));
    EXPECT_EQ(form->MessageLine->Severity(), TMessageSeverity::Warning);
    Process(50);
    EXPECT_TRUE(form->MessageLine->isVisible());
    Click(form->MessageLine->DismissButton());
    EXPECT_FALSE(form->MessageLine->isVisible());
    EXPECT_EQ(SheetAt(0)->Elements().size(), 1u);
    EXPECT_TRUE(files->Changed()) << "saving would drop them: not without asking";
    files->Save();
    EXPECT_FALSE(files->Changed());
}

TEST_F(FileCommands, ASaveThatCannotWriteSaysSoAndKeepsTheChange) {
    AddDisplay(10, 10, "A", "#1");
    saveName = Path(QStringLiteral("no/such/folder/p.qndr"));
    files->SaveAs();
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "Fehler beim Speichern: Datei kann nicht geöffnet werden.")});
    // The new name stays, and the work still counts as unsaved.
    EXPECT_EQ(TFileLoad::ProjectFileName, saveName.toStdString());
    EXPECT_TRUE(files->Changed());
}

TEST_F(FileCommands, SaveWithoutANameAsksForOneAndCancellingWritesNothing) {
    AddDisplay(10, 10, "A", "#1");
    files->Save();
    EXPECT_EQ(saveAsked, 1);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(TFileLoad::ProjectFileName.empty());
    EXPECT_TRUE(files->Changed());
}

TEST_F(FileCommands, ASecondSaveWritesUnderTheNameWithoutAsking) {
    saveName = Path(QStringLiteral("p.qndr"));
    files->SaveAs();
    AddDisplay(10, 10, "B", "#2");
    files->Save();
    EXPECT_EQ(saveAsked, 1);
    EXPECT_NE(ReadFile(saveName).find("denom \"B\""), std::string::npos);
    EXPECT_FALSE(files->Changed());
}

// ---------------------------------------------------------------- unsaved changes

struct QuestionCase {
    const char* name;
    TSaveChangesAnswer answer;
    bool hasName;  // the project has a file to save to
    bool proceeds; // the command goes on
    bool written;  // the project was saved on the way
};

class UnsavedChanges : public FileCommands, public ::testing::WithParamInterface<QuestionCase> {
protected:
    // A named, saved project with one more display added afterwards.
    void ChangedProject(bool named) {
        if (named) {
            saveName = Path(QStringLiteral("work.qndr"));
            files->SaveAs();
            saveAsked = 0;
        }
        saveName.clear();
        AddDisplay(10, 10, "neu", "#7");
        ASSERT_TRUE(files->Changed());
    }
    bool Written() const {
        return ReadFile(Path(QStringLiteral("work.qndr"))).find("denom \"neu\"") !=
               std::string::npos;
    }
};

TEST_P(UnsavedChanges, ClosingTheWindow) {
    const QuestionCase c = GetParam();
    ChangedProject(c.hasName);
    answer = c.answer;
    form->close();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(form->isVisible(), !c.proceeds);
    EXPECT_EQ(Written(), c.written);
}

TEST_P(UnsavedChanges, NewProject) {
    const QuestionCase c = GetParam();
    ChangedProject(c.hasName);
    answer = c.answer;
    files->New();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(SheetAt(0)->Elements().empty(), c.proceeds);
    EXPECT_EQ(Written(), c.written);
}

TEST_P(UnsavedChanges, OpeningAnotherProject) {
    const QuestionCase c = GetParam();
    const QString other = Path(QStringLiteral("other.qndr"));
    WriteFile(other, "QDSHEET\nname \"Andere\"\n");
    ChangedProject(c.hasName);
    answer = c.answer;
    openName = other;
    files->Open();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(openAsked, c.proceeds ? 1 : 0);
    EXPECT_EQ(form->RunSheet->Strip()->GetCaption(0) == QStringLiteral("Andere"), c.proceeds);
    EXPECT_EQ(Written(), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UnsavedChanges,
    ::testing::Values(QuestionCase{"Cancel", TSaveChangesAnswer::Cancel, true, false, false},
                      QuestionCase{"Discard", TSaveChangesAnswer::Discard, true, true, false},
                      QuestionCase{"Save", TSaveChangesAnswer::Save, true, true, true},
                      // Save on a project without a name asks for one; cancelled, the
                      // work is kept and the command stops.
                      QuestionCase{"SaveUnnamedCancelled", TSaveChangesAnswer::Save, false, false,
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Typed into a field of the interface page and left without Tab or Enter: the window still
// knows it as a change, on closing and on saving.
class PendingInterfaceEdit : public FileCommands, public ::testing::WithParamInterface<bool> {
protected:
    void TypeOwnAddress() {
        saveName = Path(QStringLiteral("work.qndr"));
        SelectPage(piInterface);
        Click(form->InterfacePage->ButtonUDP);
        page = qobject_cast<TInterfaceSheet*>(form->InterfacePage->Sheet());
        ASSERT_NE(page, nullptr);
        page->SelectBox(page->Boxes()[0]);
        files->SaveAs();
        auto* ip = page->FieldAs<QLineEdit>(TPortKind::Udp, "ip");
        ip->setFocus();
        ip->selectAll();
        Type(ip, QStringLiteral("10.1.2.3"));
    }
    TInterfaceSheet* page = nullptr;
};

TEST_P(PendingInterfaceEdit, IsAskedAboutAndSaved) {
    TypeOwnAddress();
    answer = TSaveChangesAnswer::Save;
    if (GetParam())
        form->close();
    else
        files->Save();
    EXPECT_EQ(questions, GetParam() ? 1 : 0);
    EXPECT_NE(ReadFile(saveName).find("10.1.2.3"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CloseOrSave, PendingInterfaceEdit, ::testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "Closing" : "Saving");
                         });

// The title says whether there is unsaved work, a moment after the user did something; a
// save says so beside the status field and the note goes by itself.
TEST_F(FileCommands, TheTitleMarksUnsavedWorkAndASaveSaysSo) {
    saveName = Path(QStringLiteral("p.qndr"));
    files->SaveAs();
    EXPECT_TRUE(form->NoteLabel->isVisible());
    EXPECT_EQ(form->NoteLabel->text(), QStringLiteral("Gespeichert"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("p - Quandor"));
    AddDisplay(10, 10, "A", "#1");
    Click(form->RunSheet);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == QStringLiteral("*p - Quandor"); }))
        << form->windowTitle().toStdString();
    EXPECT_TRUE(WaitFor([&] { return !form->NoteLabel->isVisible(); }, 4000));
    files->Save();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("p - Quandor"));
    EXPECT_TRUE(form->NoteLabel->isVisible());
    // Undone by hand: the mark goes again.
    TQDElement* e = SheetAt(0)->Elements()[0];
    int x = 99;
    e->SetLeft(x);
    Key(form->RunSheet, Qt::Key_Shift);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle().startsWith('*'); }));
    x = 10;
    e->SetLeft(x);
    Key(form->RunSheet, Qt::Key_Shift);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == QStringLiteral("p - Quandor"); }));
}

TEST_F(FileCommands, NothingIsAskedForAnUnchangedProject) {
    saveName = Path(QStringLiteral("p.qndr"));
    AddDisplay(1, 2, "x", "#3");
    files->SaveAs();
    openName = saveName;
    files->Open();
    files->New();
    form->close();
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FileCommands, ChangingAPropertyAndBackIsNoChange) {
    TQDNumericDisp* d = AddDisplay(10, 10, "A", "#1");
    files->MarkUnchanged();
    int x = 50;
    d->SetLeft(x);
    EXPECT_TRUE(files->Changed());
    x = 10;
    d->SetLeft(x);
    EXPECT_FALSE(files->Changed());
}

TEST_F(FileCommands, ATerminationSignalClosesWithoutAsking) {
    AddDisplay(10, 10, "A", "#1");
    form->CloseWithoutAsking = true;
    form->close();
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(form->isVisible());
}

// ---------------------------------------------------------------- title and names

TEST_F(FileCommands, TitleShowsTheBareNameCutTo32Characters) {
    const struct {
        const char* file;
        const char* title;
    } cases[] = {
        {"line1.qndr", "line1 - Quandor"},
        {"a.b.qndr", "a.b - Quandor"},
        {"0123456789012345678901234567890123456789.qndr",
         "01234567890123456789012345678901 - Quandor"},
    };
    for (const auto& c : cases) {
        saveName = Path(QString::fromLatin1(c.file));
        files->SaveAs();
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(c.title)) << c.file;
    }
}

TEST_F(FileCommands, ABareNameFollowsTheProjectFolderWhenItMoves) {
    // A file picked in the project's folder is kept as its bare name ...
    TFileLoad::ProjectPath = dir.path().toStdString() + "/";
    const std::string stored = MakeRelative(Path(QStringLiteral("rec.txt")).toStdString());
    EXPECT_EQ(stored, "rec.txt");
    // ... and after the project was moved it resolves into the new folder.
    TFileLoad::ProjectPath = "/mnt/moved/";
    EXPECT_EQ(MakeAbsolute(stored), "/mnt/moved/rec.txt");
}

} // namespace

namespace {

TEST_F(FileCommands, AProjectNamedOnTheCommandLineOpensAndConnects) {
    const QString name = Path(QStringLiteral("bench.qndr"));
    WriteFile(name, "QDSHEET\nname \"Prüfstand\"\nQDUDPPORT\nip \"127.0.0.1\"\nport \"0\"\n");
    ApplyCommandLine(*form, TCmdArgs({name, QStringLiteral("-connect")}));
    Process();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(form->RunSheet->Strip()->GetCaption(0), QStringLiteral("Prüfstand"));
    EXPECT_EQ(ProgramPorts().Count(), 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("bench - Quandor"));
    EXPECT_TRUE(Terminal->Connected());
    EXPECT_FALSE(files->Changed());
}

// A station started unattended must connect whatever the project had to report.
TEST_F(FileCommands, AProjectWithUnknownSectionsOnTheCommandLineStillConnects) {
    const QString name = Path(QStringLiteral("newer.qndr"));
    WriteFile(name, "QDSHEET\nname \"A\"\nQDFUTUREKIND\nx 1\nQDUDPPORT\nip \"127.0.0.1\"\n"
                    "port \"0\"\n");
    files->ShowMessage = [](const QString& text) {
        ADD_FAILURE() << "a box before connecting: " << text.toStdString();
    };
    SecondInit(*form, TCmdArgs({name, QStringLiteral("-connect")}));
    Process();
    EXPECT_TRUE(Terminal->Connected());
    EXPECT_EQ(form->MessageLine->Text(),
              QStringLiteral("1 Abschnitte unbekannter Art wurden übersprungen"));
    // A save would drop the skipped section: the project counts as changed, so closing
    // asks first.
    EXPECT_TRUE(files->Changed());
    EXPECT_TRUE(files->ChangeMarked());
}

// A start without a project: the start panel lists the last projects (newest first, ten
// at most) and opens one, or the demo; it lies over the window and waits for nothing.
TEST_F(FileCommands, TheStartPanelOpensARecentProjectOrTheDemo) {
    TUserSettings::ClearRecentProjects();
    for (int i = 0; i < 12; ++i)
        TUserSettings::AddRecentProject(Path(QStringLiteral("old%1.qndr").arg(i)));
    AddDisplay(10, 10, "A", "#1");
    saveName = Path(QStringLiteral("recent.qndr"));
    files->SaveAs();
    const QStringList recent = TUserSettings::RecentProjects();
    ASSERT_EQ(recent.size(), TUserSettings::kMaxRecentProjects);
    EXPECT_EQ(recent[0], saveName);
    EXPECT_EQ(recent[1], Path(QStringLiteral("old11.qndr")));
    const QString demo = Path(QStringLiteral("demo.qndr"));
    WriteFile(demo, "QDSHEET\nname \"Demo\"\n");
    files->New();

    SecondInit(*form, TCmdArgs());
    TStartPanel* panel = form->StartPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->ListRecent->count(), TUserSettings::kMaxRecentProjects);
    EXPECT_EQ(panel->ListRecent->item(0)->toolTip(), saveName);
    SaveScreenshot(form.get(), QStringLiteral("start_panel"));
    Click(panel->ListRecent->viewport(), Qt::LeftButton,
          panel->ListRecent->visualItemRect(panel->ListRecent->item(0)).center());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("recent - Quandor"));
    EXPECT_EQ(SheetAt(0)->Elements().size(), 1u);

    // The demo, here without a simulator: opened, not connected.
    panel->DemoFile = demo;
    panel->SimulatorFile.clear();
    panel->Refresh();
    panel->show();
    Click(panel->ButtonDemo);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(form->RunSheet->Strip()->GetCaption(0), QStringLiteral("Demo"));
    EXPECT_FALSE(Terminal->Connected());
    TUserSettings::ClearRecentProjects();
}

TEST_F(FileCommands, AProjectOnTheCommandLineThatCannotBeReadLeavesAnUnnamedProject) {
    const QString name = Path(QStringLiteral("missing.qndr"));
    ApplyCommandLine(*form, TCmdArgs({name}));
    EXPECT_TRUE(errors.isEmpty()) << "said in the window, not in a box";
    EXPECT_TRUE(form->MessageLine->isVisible());
    EXPECT_TRUE(
        form->MessageLine->Text().startsWith(QStringLiteral("Fehler beim Öffnen der Datei \"")));
    EXPECT_TRUE(TFileLoad::ProjectFileName.empty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quandor"));
}

} // namespace

namespace {

// The user's whole path: a UDP interface and a relay made in the window, saved, the
// program started again on the file with -connect, and a device talking to it.
TEST_F(FileCommands, ARelayProjectSavedInTheWindowWorksWhenStartedAgain) {
    TUdpSocket device;
    ASSERT_TRUE(device.Bind("127.0.0.1", "0"));
    TUdpSocket probe;
    ASSERT_TRUE(probe.Bind("127.0.0.1", "0"));
    const QString programPort = QString::number(probe.LocalPort());
    probe.Close();

    SelectPage(piInterface);
    Click(form->InterfacePage->ButtonUDP);
    auto* page = qobject_cast<TInterfaceSheet*>(form->InterfacePage->Sheet());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Boxes().size(), 1u);
    page->SelectBox(page->Boxes()[0]);
    // Set and committed with Enter, as the page's rows take a value.
    const auto type = [](QLineEdit* edit, const QString& text) {
        edit->setText(text);
        Key(edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    };
    type(page->FieldAs<QLineEdit>(TPortKind::Udp, "ip"), QStringLiteral("127.0.0.1"));
    type(page->FieldAs<QLineEdit>(TPortKind::Udp, "port"), programPort);
    type(page->FieldAs<QLineEdit>(TPortKind::Udp, "clientIp"), QStringLiteral("127.0.0.1"));
    type(page->FieldAs<QLineEdit>(TPortKind::Udp, "clientPort"),
         QString::number(device.LocalPort()));

    SelectPage(piEdit);
    emit form->EditPage->Palette(pgExtended)->aboutToShow();
    form->EditPage->PaletteAction(ikInOut)->trigger();
    Key(TSheet::Current(), Qt::Key_Return); // into view, where nothing stands
    ASSERT_EQ(SheetAt(0)->Elements().size(), 2u) << "the relay and its output part";
    auto* relay = static_cast<TQDInOut*>(SheetAt(0)->Elements()[0]);
    std::string in = "#5*2", out = "#6";
    relay->SetSourceText(in);
    relay->SetOutSource(out);

    saveName = Path(QStringLiteral("relay.qndr"));
    files->Save();
    ASSERT_TRUE(messages.isEmpty());
    form->close();
    EXPECT_EQ(questions, 0);

    // As after "quandor relay.qndr -connect".
    files->New();
    ApplyCommandLine(*form, TCmdArgs({saveName, QStringLiteral("-connect")}));
    ASSERT_TRUE(Terminal->Connected());
    ASSERT_TRUE(device.Connect("127.0.0.1", programPort.toStdString()));
    ASSERT_TRUE(device.Send("#5F3;"));
    char buffer[64];
    const int n = device.Receive(buffer, sizeof buffer, 2000);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(buffer, std::size_t(n)), "#6F6;");
}

} // namespace
