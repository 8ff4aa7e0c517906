// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include "app/uLangUpdate.h"
#include "workspace/uEditMode.h"

#include "app/uCmdArgs.h"
#include "app/uIconButton.h"
#include "app/uProjectFiles.h"
#include "app/uStartPanel.h"
#include "app/uUserSettings.h"
#include "instruments/uSendAnim.h"

#include <QPointer>
#include <QScreen>
#include <csignal>

using namespace quandor_test;

// The arguments, the option asked for, and whether HasOption should find it.
struct OptionCase {
    QStringList args;
    const char* prefix;
    bool expected;
};

class CmdArgsOption : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CmdArgsOption, MatchesCaseInsensitivePrefixAnywhere) {
    const OptionCase c = GetParam();
    EXPECT_EQ(TCmdArgs(c.args).HasOption(QString::fromLatin1(c.prefix)), c.expected);
}

// Matching ignores case and looks at the start of each argument. "-fullscreenX" matches
// "-fullscreen". "-full" does not match "-fullwindow", and "-language=de" does not match
// "-lang=de". An empty list matches nothing.
INSTANTIATE_TEST_SUITE_P(Prefixes, CmdArgsOption,
                         ::testing::Values(OptionCase{{"plant.qndr", "-connect"}, "-connect", true},
                                           OptionCase{{"-CONNECT"}, "-connect", true},
                                           OptionCase{{"-lang=EN"}, "-lang=en", true},
                                           OptionCase{{"-language=de"}, "-lang=de", false},
                                           OptionCase{{"-fullscreenX"}, "-fullscreen", true},
                                           OptionCase{{"x", "-full"}, "-fullwindow", false},
                                           OptionCase{{}, "-runmode", false}));

TEST(CmdArgs, LaterLanguageWins) {
    // When both zh and de are given, zh is returned; when en and de are given, en is returned. A
    // language outside zh, en and de, as fr here, gives an empty string.
    EXPECT_EQ(TCmdArgs({"-lang=zh", "-lang=de"}).Language(), QStringLiteral("zh"));
    EXPECT_EQ(TCmdArgs({"-lang=en", "-lang=de"}).Language(), QStringLiteral("en"));
    EXPECT_EQ(TCmdArgs({"-lang=de"}).Language(), QStringLiteral("de"));
    EXPECT_EQ(TCmdArgs({"-lang=fr"}).Language(), QString());
}

TEST(CmdArgs, ProjectIsFirstArgumentEndingInQndr) {
    // A project must be the first argument and end in lowercase ".qndr". An empty first argument
    // is no project, yet it still counts as no option. With no arguments, FirstIsNoOption is
    // false.
    EXPECT_TRUE(TCmdArgs({"a.qndr", "-connect"}).HasProject());
    EXPECT_FALSE(TCmdArgs({"a.QNDR"}).HasProject());
    EXPECT_FALSE(TCmdArgs({"-connect", "a.qndr"}).HasProject());
    EXPECT_FALSE(TCmdArgs({""}).HasProject());
    EXPECT_TRUE(TCmdArgs({""}).FirstIsNoOption());
    EXPECT_FALSE(TCmdArgs().FirstIsNoOption());
    EXPECT_TRUE(TCmdArgs({"notes.txt"}).FirstIsNoOption());
}

TEST(CmdArgs, ProjectLocation) {
    // A bare name is joined to the given directory. ProjectPath always ends with a slash.
    const TProjectLocation bare = ResolveProjectArgument("plant.qndr", "/home/u/work");
    EXPECT_EQ(bare.FileName, QStringLiteral("/home/u/work/plant.qndr"));
    EXPECT_EQ(bare.ProjectPath, QStringLiteral("/home/u/work/"));
    const TProjectLocation withDir = ResolveProjectArgument("/data/p/line1.qndr", "/home/u");
    EXPECT_EQ(withDir.FileName, QStringLiteral("/data/p/line1.qndr"));
    EXPECT_EQ(withDir.ProjectPath, QStringLiteral("/data/p/"));
}

TEST(CmdArgs, HelpAndVersion) {
    // InfoRequest returns text for --version and for --help, even when --help comes second. For
    // other arguments it returns an empty string.
    EXPECT_TRUE(InfoRequest({"--version"}).contains(QLatin1String(QUANDOR_VERSION)));
    EXPECT_TRUE(InfoRequest({"x.qndr", "--help"}).startsWith(QStringLiteral("Aufruf: quandor")));
    EXPECT_TRUE(InfoRequest({"x.qndr", "-connect"}).isEmpty());
}

// Records what the command line asked of the file handling.
struct FakeFiles : TProjectFiles {
    // The return value of OpenFromCommandLine. Setting it to false makes the open fail.
    bool result = true;
    std::string file, path;
    int opens = 0, saves = 0;
    void New() override {}
    void Open() override { ++opens; }
    void SaveAs() override {}
    void Save() override { ++saves; }
    bool OpenFromCommandLine(const std::string& f, const std::string& p) override {
        file = f;
        path = p;
        return result;
    }
    // Always agrees to discard, so no question stops the test.
    bool ConfirmDiscard() override { return true; }
    void MarkUnchanged() override {}
};

class CommandLine : public WindowFixture {
protected:
    void Apply(const QStringList& args) {
        // The fake stands in for the form's file handling, so opening the project only records the
        // name.
        form->Files = &files;
        ApplyCommandLine(*form, TCmdArgs(args));
        // The language is read right after the arguments are applied, before the events run.
        language = TLanguage::Current();
        Process();
    }
    void TearDown() override {
        // The language is set back to de, so the next test starts in German.
        TLanguage::SetLanguage(QStringLiteral("de"));
        WindowFixture::TearDown();
    }
    FakeFiles files;
    QString language;
};

TEST_F(CommandLine, NoArgumentsChangeNothing) {
    Apply({});
    EXPECT_EQ(form->TabBar->ActiveIndex(), piEdit);
    EXPECT_EQ(TViewMode::Mode(), vmNormal);
    EXPECT_TRUE(files.file.empty());
}

TEST_F(CommandLine, ProjectThenConnectRunsAndConnects) {
    Apply({"plant.qndr", "-connect", "-lang=EN"});
    // The relative project name is resolved against the current directory.
    EXPECT_EQ(files.file, (QDir::currentPath() + "/plant.qndr").toStdString());
    EXPECT_EQ(files.path, (QDir::currentPath() + "/").toStdString());
    EXPECT_EQ(form->TabBar->ActiveIndex(), piRun);
    EXPECT_TRUE(Terminal->Connected());
    EXPECT_EQ(language, QStringLiteral("en"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CommandLine, ConnectAsFirstArgumentDoesNothing) {
    // With -connect first, there is no project, since a project must come first, and nothing
    // connects.
    Apply({"-connect", "plant.qndr"});
    EXPECT_FALSE(Terminal->Connected());
    EXPECT_EQ(form->TabBar->ActiveIndex(), piEdit);
    EXPECT_TRUE(files.file.empty());
}

TEST_F(CommandLine, EmptyFirstArgumentNamesNoProjectButIsNoOption) {
    Apply({"", "-runmode"});
    EXPECT_TRUE(files.file.empty());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(form->TabBar->ActiveIndex(), piRun);
}

TEST_F(CommandLine, RunModeAfterAnyFirstArgument) {
    Apply({"notes", "-runmode"});
    EXPECT_EQ(form->TabBar->ActiveIndex(), piRun);
    EXPECT_FALSE(Terminal->Connected());
}

TEST_F(CommandLine, UnreadableProjectShowsMessageAndOtherOptionsStillApply) {
    files.result = false;
    Apply({"/nowhere/x.qndr", "-runmode"});
    // A project that fails to open gives a message, and -runmode still takes effect.
    EXPECT_EQ(form->MessageLine->Text(),
              QStringLiteral("Fehler beim Öffnen der Datei \"/nowhere/x.qndr\""));
    EXPECT_EQ(form->TabBar->ActiveIndex(), piRun);
}

TEST_F(CommandLine, FullScreenWinsOverFullWindow) {
    // With both options given, full screen is the mode chosen and only its menu strip shows.
    Apply({"-fullscreen", "-fullwindow"});
    EXPECT_EQ(TViewMode::Mode(), vmFullScreen);
    EXPECT_TRUE(form->FullScreenMenu->isVisible());
    EXPECT_FALSE(form->FullWindowMenu->isVisible());
}

TEST_F(CommandLine, FullWindowHidesHeaderAndMovesAlive) {
    Apply({"-fullwindow"});
    EXPECT_EQ(TViewMode::Mode(), vmFullWindow);
    // Full window hides the header, lets the work area fill the form and moves Alive into the
    // full-window strip. StopFullWindow puts everything back in the header.
    EXPECT_FALSE(form->Header->isVisible());
    EXPECT_EQ(form->WorkArea->y(), 0);
    EXPECT_EQ(form->WorkArea->height(), form->height());
    EXPECT_EQ(form->Alive->parentWidget(), form->FullWindowMenu);
    EXPECT_EQ(form->Alive->pos(), QPoint(22, 2));
    TViewMode::StopFullWindow();
    EXPECT_TRUE(form->Header->isVisible());
    EXPECT_EQ(form->WorkArea->y(), TMainForm::kHeaderHeight);
    EXPECT_EQ(form->Alive->parentWidget(), form->Header);
    EXPECT_EQ(form->Alive->pos(), QPoint(form->Header->width() - 36, 6));
    EXPECT_FALSE(form->FullWindowMenu->isVisible());
}

TEST_F(CommandLine, FullScreenCoversTheMonitorAndRestoresMaximised) {
    form->showMaximized();
    Process();
    ASSERT_TRUE(form->isMaximized());
    TViewMode::FullScreen();
    Process();
    // The maximised state is remembered when entering full screen and restored when leaving it.
    EXPECT_TRUE(TViewMode::SavedMaximized());
    EXPECT_EQ(form->geometry(), form->screen()->geometry());
    TViewMode::StopFullScreen();
    Process();
    EXPECT_TRUE(form->isMaximized());
    EXPECT_FALSE(form->FullScreenMenu->isVisible());
    EXPECT_TRUE(form->Header->isVisible());
}

TEST_F(CommandLine, LeavingFullScreenRestoresNormalBounds) {
    // A normal window gets back exactly the geometry it had before full screen.
    form->setGeometry(50, 60, 900, 500);
    Process();
    const QRect before = form->geometry();
    TViewMode::FullScreen();
    Process();
    TViewMode::StopFullScreen();
    Process();
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(form->geometry(), before);
}

TEST_F(CommandLine, SecondInitAppliesOptionsOnce) {
    form->Files = &files;
    // SecondInit applies the command line, here -runmode, and also fills the About page's version
    // text.
    SecondInit(*form, TCmdArgs({"p.qndr", "-runmode"}));
    EXPECT_EQ(form->TabBar->ActiveIndex(), piRun);
    EXPECT_FALSE(form->About->MemoVersion->toPlainText().isEmpty());
}

// ---------------------------------------------------------------- send feedback

struct AnimCase {
    // The send state given to TAnim, and the bar colour expected for it.
    int state;
    std::uint32_t color;
};

class SendFeedback : public ::testing::TestWithParam<AnimCase> {};

TEST_P(SendFeedback, ColourSlideAndEnd) {
    const AnimCase c = GetParam();
    QWidget owner;
    owner.resize(200, 50);
    // QPointer becomes null when the animation deletes itself, so the loop below can tell that it
    // has ended.
    QPointer<TAnim> anim = new TAnim(&owner, 200, 6, c.state);
    ASSERT_NE(anim->Bar(), nullptr);
    EXPECT_EQ(TColorOf(anim->Bar()->palette().color(QPalette::Window)), c.color);
    // The bar starts at x 120, is 40 wide and is as tall as the height given.
    EXPECT_EQ(anim->Bar()->geometry(), QRect(120, 0, 40, 6));
    // Slides right in 13-pixel steps and ends 2 pixels left of the owner's edge.
    int lastX = 120;
    // The loop ends when the animation or its bar is gone. Between steps, each x must lie on a
    // 13-pixel grid from 120 and at most 5 steps out.
    while (anim && anim->Bar()) {
        const int x = anim->Bar()->x();
        EXPECT_EQ((x - 120) % 13, 0);
        EXPECT_LE(x, 120 + 5 * 13);
        lastX = std::max(lastX, x);
        Process(5);
    }
    // The bar must have reached at least the fourth step before it ended, and afterwards no widget
    // may remain under the owner.
    EXPECT_GE(lastX, 120 + 4 * 13);
    EXPECT_TRUE(WaitFor([&] { return owner.findChildren<TAnim*>().isEmpty(); }));
    EXPECT_EQ(owner.findChildren<QWidget*>().size(), 0);
}

INSTANTIATE_TEST_SUITE_P(States, SendFeedback,
                         ::testing::Values(AnimCase{ssSent, 0x008000},
                                           AnimCase{ssNotSent, 0x00FFFF},
                                           AnimCase{ssRefused, 0x0000FF}));

TEST(SendFeedbackLifetime, EndsWithItsOwner) {
    auto* owner = new QWidget;
    owner->resize(100, 20);
    new TAnim(owner, 100, 4, ssSent);
    new TAnim(owner, 100, 4, ssRefused);
    // Both animations are children of the owner and are deleted with it.
    EXPECT_EQ(owner->findChildren<TAnim*>().size(), 2);
    delete owner; // must not leave a timer behind that touches the freed bar
    // The event loop runs, so any timer still pending would fire now, after the owner and its bars
    // are freed.
    Process(200);
}

TEST_F(CommandLine, TerminationSignalDisconnectsAndClosesWithoutAsking) {
    // The handlers are installed before connecting, so SIGTERM reaches this form.
    InstallTerminationHandlers(*form);
    SelectPage(piRun);
    form->RunPage->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected());
    std::raise(SIGTERM);
    // The test waits for the disconnect rather than checking at once, then expects the window
    // hidden without any question asked.
    EXPECT_TRUE(WaitFor([] { return !Terminal->Connected(); }));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(CommandLine, CtrlSAndCtrlOInTheWorksheetViewSaveAndOpen) {
    form->Files = &files;
    SelectPage(piEdit);
    // In edit mode, Ctrl+S on the sheet saves through the fake file handling.
    Key(form->RunSheet, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(files.saves, 1);
    // The window's shortcuts come before edit mode, which keeps the other keys while an
    // instrument is marked.
    auto* marked = new TTestInstrument(TSheet::Current());
    Process();
    // With an instrument marked, edit mode takes other keys, yet Ctrl+O still reaches the window
    // and opens.
    TEditPanel::MarkInstrument(marked);
    Key(form->RunSheet, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(files.opens, 1);
    TEditPanel::ClearMarks();
    Key(form->RunSheet, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(files.opens, 2);
    // The save icon button counts as a second save.
    Click(form->IconButtonSave);
    EXPECT_EQ(files.saves, 2);
}

// Ctrl+S and Ctrl+O act wherever the focus is in the window, not only on the sheet.
TEST_F(CommandLine, CtrlSAndCtrlOWhereverTheFocusIs) {
    form->Files = &files;
    SelectPage(piInterface);
    // The shortcuts work from a line edit on the interface page and from an icon button, not only
    // from the sheet.
    QLineEdit* field = form->InterfacePage->Sheet()->EditFilterLow;
    field->setFocus();
    KeyAsTyped(field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(files.saves, 1);
    KeyAsTyped(field, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(files.opens, 1);
    form->IconButtonExtras->setFocus();
    KeyAsTyped(form->IconButtonExtras, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(files.saves, 2);
}

// A click on a sheet tab gives the keys to that sheet, wherever they were: on the run page
// the "Eingang" field keeps nothing of them.
TEST_F(CommandLine, ClickingASheetTabGivesTheFocusToTheSheet) {
    // A second sheet tab is added, and the focus starts in the run page's input field.
    form->RunSheet->Strip()->AddTab();
    SelectPage(piRun);
    form->activateWindow();
    form->RunPage->EditSimulateRecv->setFocus();
    Process();
    Click(form->RunSheet->Strip()->Tab(1));
    Process();
    // After the tab click, the focus is on the current sheet, which is the second in the list.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(TSheet::Current()));
    EXPECT_EQ(TSheet::Current(), TSheet::List()[1]);
}

// Escape leaves full window and full screen; while the header is hidden the strip shows the
// connection status, and the status goes back to the header afterwards.
TEST_F(CommandLine, EscapeLeavesFullWindowAndFullScreenAndBothShowTheStatus) {
    // Each view mode is applied in turn. The strip that should hold the status is picked by the
    // mode that resulted.
    for (const char* option : {"-fullwindow", "-fullscreen"}) {
        SCOPED_TRACE(option);
        Apply({QString::fromLatin1(option)});
        QWidget* strip = TViewMode::Mode() == vmFullScreen
                             ? static_cast<QWidget*>(form->FullScreenMenu)
                             : form->FullWindowMenu;
        ASSERT_NE(TViewMode::Mode(), vmNormal);
        Process();
        EXPECT_TRUE(form->StatusField->isVisible());
        // While the header is hidden, the status field moves into the strip.
        EXPECT_EQ(form->StatusField->parentWidget(), strip);
        EXPECT_EQ(form->StatusLabel->text(), QStringLiteral("Getrennt"));
        SaveScreenshot(form.get(), QStringLiteral("viewmode%1").arg(option));
        // Escape sent to the sheet returns to the normal view, and the status field goes back into
        // the right half of the header.
        KeyAsTyped(form->RunSheet, Qt::Key_Escape);
        Process();
        EXPECT_EQ(TViewMode::Mode(), vmNormal);
        EXPECT_EQ(form->StatusField->parentWidget(), form->Header);
        EXPECT_TRUE(form->StatusField->isVisible());
        EXPECT_GT(form->StatusField->x(), form->width() / 2);
    }
}

// The language chosen in the menu is the next start's too; -lang= wins for its start and
// leaves the remembered one alone.
TEST_F(CommandLine, TheLanguageChosenIsRememberedUnlessTheCommandLineNamesOne) {
    // Choosing English in the menu stores "en" in the user settings.
    form->MenuItem_en->trigger();
    EXPECT_EQ(TUserSettings::Language(), QStringLiteral("en"));
    TLanguage::SetLanguage(QStringLiteral("de")); // as a new start begins
    // A start with no -lang applies the remembered English over the current German.
    SecondInit(*form, TCmdArgs({QStringLiteral("p.qndr")}));
    EXPECT_EQ(TLanguage::Current(), QStringLiteral("en"));
    TLanguage::SetLanguage(QStringLiteral("de"));
    // -lang=zh wins for this start but leaves the remembered "en" as it was. The remembered
    // language is cleared at the end.
    SecondInit(*form, TCmdArgs({QStringLiteral("p.qndr"), QStringLiteral("-lang=zh")}));
    EXPECT_EQ(TLanguage::Current(), QStringLiteral("zh"));
    EXPECT_EQ(TUserSettings::Language(), QStringLiteral("en"));
    TUserSettings::SetLanguage(QString());
}

// The start panel comes only when no project is named and nothing asks to run at once.
TEST_F(CommandLine, TheStartPanelOnlyWithoutProjectRunModeOrConnect) {
    // The start panel shows with no arguments or only -lang. A project, -runmode after an empty
    // first argument, or -connect after another argument suppress it.
    const struct {
        QStringList args;
        bool shown;
    } cases[] = {{{}, true},
                 {{QStringLiteral("-lang=en")}, true},
                 {{QStringLiteral("p.qndr")}, false},
                 {{QString(), QStringLiteral("-runmode")}, false},
                 {{QStringLiteral("x"), QStringLiteral("-connect")}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(TStartPanel::WantedFor(TCmdArgs(c.args)), c.shown)
            << c.args.join(' ').toStdString();
    // After SecondInit with a project, no start panel is created.
    SecondInit(*form, TCmdArgs({QStringLiteral("p.qndr")}));
    EXPECT_EQ(form->StartPanel, nullptr);
}

TEST_F(CommandLine, SecondInitMovesStatusLabelDownForGood) {
    const int y = form->StatusLabel->y();
    // SecondInit moves the status label 2 pixels down, and a later resize keeps it there. The
    // console help text gets an 8-point font.
    SecondInit(*form, TCmdArgs());
    form->resize(1000, 600);
    Process();
    EXPECT_EQ(form->StatusLabel->y(), y + 2);
    EXPECT_EQ(form->ConsolePage->MemoHelpCons->font().pointSize(), 8);
}

TEST(StartUp, WithoutArgumentsEditPageOneSheetOneSerialPort) {
    // Resources are initialised only once per process, through the static's initializer.
    static const bool resources = (InitResources(), true);
    (void)resources;
    // Ports left over from other tests are removed, so the count below counts only MainInit's.
    ProgramPorts().RemoveAll();
    {
        TMainForm form;
        MainInit(form);
        // A plain start gives one serial port, the edit page and a single sheet still marked
        // unused.
        EXPECT_EQ(ProgramPorts().Count(), 1);
        EXPECT_EQ(ProgramPorts().Port(0).Kind(), TPortKind::Serial);
        EXPECT_EQ(form.TabBar->ActiveIndex(), piEdit);
        EXPECT_EQ(TSheet::List().size(), 1u);
        EXPECT_TRUE(TSheet::FirstSheetUnused);
        EXPECT_TRUE(ProgramInitialized());
        // An empty command line leaves the edit page in place.
        ApplyCommandLine(form, TCmdArgs());
        EXPECT_EQ(form.TabBar->ActiveIndex(), piEdit);
    }
    // The form is destroyed at the end of the block, so its ports are removed and the view mode is
    // told it has no form any more.
    ProgramPorts().RemoveAll();
    TViewMode::SetForm(nullptr);
}
