// SPDX-License-Identifier: GPL-3.0-or-later
// The console page: channel-0 text through the hub into the view and the record file,
// the lamps, the look, and the file being complete however the program ends.
#include "support/WindowFixture.h"

#include "app/uConsolePage.h"
#include "app/uRibbonButton.h"
#include "ui/uEEDialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <csignal>

using namespace quandor_test;

namespace {

// A fixture that makes a fresh temporary folder the project path for each test, so the record file
// lands in `dir` and the helpers below can read it back.
class Console : public WindowFixture {
protected:
    void SetUp() override {
        // The base SetUp runs first because `form` is used two lines later.
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The trailing slash matters: file names such as `ConsoleLog.txt` are joined onto this
        // path.
        TFileLoad::ProjectPath = dir.path().toStdString() + "/";
        page = form->ConsolePage;
    }
    void TearDown() override {
        // The connection is ended first. The project path is then cleared, so the next test does
        // not write into this folder, which is deleted together with `dir`.
        Terminal->Disconnect();
        TFileLoad::ProjectPath.clear();
        WindowFixture::TearDown();
    }
    // As a receive thread hands it over, then the run loop's next turn.
    void Receive(const char* command) {
        // Handing the text over only queues it; the run-loop turn is what moves it into the view
        // and the file.
        Terminal->ProcessCommand(command, nullptr, false);
        Terminal->RunLoopTick();
    }
    QStringList Shown() const {
        QStringList lines;
        // Each block of the view's document becomes one string, so a trailing line break shows up
        // as a final empty entry.
        for (QTextBlock b = page->ConsoleView()->document()->firstBlock(); b.isValid();
             b = b.next())
            lines << b.text();
        return lines;
    }
    std::string Recorded(const char* name = "ConsoleLog.txt") const {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        // A file that cannot be opened yields a marker instead of empty text, so a comparison with
        // expected text fails visibly.
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll().toStdString();
    }
    // The file without its header line.
    std::string RecordedText(const char* name = "ConsoleLog.txt") const {
        const std::string all = Recorded(name);
        // The header ends in " ---\n", which is five characters. For "H ---\nabc", `find` returns
        // 1 and `substr(6)` gives "abc". A file without that mark is returned whole.
        const std::size_t header = all.find(" ---\n");
        return header == std::string::npos ? all : all.substr(header + 5);
    }

    QTemporaryDir dir;
    TConsolePage* page = nullptr;
};

// In these commands the C string `\\n` is a backslash and an n, which the console turns into a
// line break. Texts without one join the current line, and the F value "1.50" is appended to "C".
TEST_F(Console, ChannelZeroTextShowsWithItsLineBreaks) {
    page->CheckBoxConsActive->setChecked(true);
    SelectPage(piConsole);
    form->RunPage->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected());
    Receive("#0SHallo;");
    Receive("#0SWelt\\n;");
    Receive("#0SA\\nB\\nC;");
    Receive("#0F1.50;");
    EXPECT_EQ(Shown(), (QStringList{" HalloWelt", "A", "B", "C1.50"}));
    page->ButtonClear1->clicked();
    EXPECT_EQ(Shown(), QStringList{" "});
}

// The 250 lines plus the empty block after the last break make 251 blocks. Keeping the newest 201
// drops 50, so the view starts at L50, L249 is second to last, and the last entry is empty.
TEST_F(Console, ViewFollowsTheNewest201LinesOneByOne) {
    page->SetActive(true);
    form->RunPage->ButtonConnectClick();
    for (int i = 0; i < 250; ++i) {
        const std::string command = "#0SL" + std::to_string(i) + "\\n;";
        Terminal->ProcessCommand(command, nullptr, false);
        // A tick on every seventh command also covers turns that carry several lines at once.
        if (i % 7 == 0) Terminal->RunLoopTick(); // several lines in one turn, too
    }
    Terminal->RunLoopTick();
    const QStringList shown = Shown();
    ASSERT_EQ(shown.size(), 201);
    EXPECT_EQ(shown.front(), QStringLiteral("L50"));
    EXPECT_EQ(shown[199], QStringLiteral("L249"));
    EXPECT_EQ(shown.back(), QString());
    // A line break that stayed inside a text breaks nothing in the view.
    Receive("#0SX\\rY;");
    EXPECT_EQ(Shown().size(), 201);
}

TEST_F(Console, NothingIsTakenWhileNeitherActiveNorRecording) {
    form->RunPage->ButtonConnectClick();
    // With the console neither active nor recording, channel-0 text is refused and
    // `ProcessCommand` returns false.
    EXPECT_FALSE(Terminal->ProcessCommand("#0SEins;", nullptr, false));
    page->SetActive(true);
    EXPECT_TRUE(Terminal->ProcessCommand("#0SEins;", nullptr, false));
}

TEST_F(Console, LampsShowOffOnAndConnected) {
    EXPECT_EQ(page->StatusFrame1->Fill(), TConsolePage::kLampOff);
    page->CheckBoxConsActive->setChecked(true);
    EXPECT_EQ(page->StatusFrame1->Fill(), TConsolePage::kLampOn);
    page->CheckBoxConsRec->setChecked(true);
    EXPECT_EQ(page->StatusFrameConsRec->Fill(), TConsolePage::kLampOn);
    form->RunPage->ButtonConnectClick();
    EXPECT_EQ(page->StatusFrame1->Fill(), TConsolePage::kLampConnected);
    EXPECT_EQ(page->StatusFrameConsRec->Fill(), TConsolePage::kLampConnected);
    form->RunPage->ButtonDisconnectClick();
    EXPECT_EQ(page->StatusFrame1->Fill(), TConsolePage::kLampOn);
}

TEST_F(Console, ARecordFileThatCannotBeOpenedLightsRedAndTheConnectionStays) {
    // The subfolder `missing` does not exist, so the record file cannot be created.
    page->Console.SetRecordFileName(dir.filePath(QStringLiteral("missing/log.txt")).toStdString());
    page->SetActive(true);
    page->SetRecording(true);
    form->RunPage->ButtonConnectClick();
    EXPECT_TRUE(Terminal->Connected());
    EXPECT_EQ(page->StatusFrameConsRec->Fill(), TConsolePage::kLampFailed);
    EXPECT_FALSE(page->StatusFrameConsRec->toolTip().isEmpty());
    Receive("#0SNoch da;");
    EXPECT_EQ(Shown().back(), QStringLiteral(" Noch da"));
}

// However the connection ends, the record file holds every character, in order.
enum class TEnding { Disconnect, CloseWindow, Terminate };

class ConsoleRecordEnds : public Console, public ::testing::WithParamInterface<TEnding> {};

TEST_P(ConsoleRecordEnds, TheFileHoldsEverythingReceived) {
    // The handlers are installed first so that SIGTERM reaches them instead of the default action,
    // which would end the test process.
    if (GetParam() == TEnding::Terminate) InstallTerminationHandlers(*form);
    page->SetRecording(true);
    form->RunPage->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected());
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        Terminal->ProcessCommand("#0SZeile " + n + "\\n;", nullptr, false);
        expected += "Zeile " + n + "\n";
        if (i % 50 == 0) Terminal->RunLoopTick();
    }
    // No turn of the run loop after the last ones: ending must not lose them.
    switch (GetParam()) {
    case TEnding::Disconnect:
        form->RunPage->ButtonDisconnectClick();
        break;
    case TEnding::CloseWindow:
        form->close();
        break;
    case TEnding::Terminate:
        std::raise(SIGTERM);
        // The disconnect does not happen inside `raise`, so the test polls until it has happened.
        ASSERT_TRUE(WaitFor([] { return !Terminal->Connected(); }));
        break;
    }
    EXPECT_FALSE(Terminal->Connected());
    EXPECT_EQ(RecordedText(), expected);
}

INSTANTIATE_TEST_SUITE_P(Endings, ConsoleRecordEnds,
                         ::testing::Values(TEnding::Disconnect, TEnding::CloseWindow,
                                           TEnding::Terminate));

TEST_F(Console, AChosenFileIsKeptRelativeAndTheNextConnectStartsIt) {
    const auto saved = TEEDialogs::PickFile;
    // The dialog is replaced by a lambda that picks a full path inside the project folder. It is
    // restored right after the click, before any expectation can fail.
    TEEDialogs::PickFile = [this](QWidget*, const QString&, const QString&, const QString&, bool,
                                  QString& file) {
        file = dir.filePath(QStringLiteral("mylog.txt"));
        return true;
    };
    page->RibbonButton2->clicked();
    TEEDialogs::PickFile = saved;
    EXPECT_EQ(page->Console.RecordFileName(), "mylog.txt");
    page->SetRecording(true);
    form->RunPage->ButtonConnectClick();
    // There is no run-loop turn before disconnecting, so the disconnect itself must write the
    // queued text.
    Terminal->ProcessCommand("#0SEins\\n;", nullptr, false);
    form->RunPage->ButtonDisconnectClick();
    EXPECT_EQ(RecordedText("mylog.txt"), "Eins\n");
}

TEST_F(Console, FontAndColoursFromTheirDialogs) {
    const auto savedColor = TEEDialogs::PickColor;
    const auto savedFont = TEEDialogs::PickFont;
    TEEDialogs::PickColor = [](QWidget*, TColor& c) {
        // A colour equal to `kViewColor` becomes 0x200000 and any other becomes 0x00FF00. The
        // background dialog starts from `kViewColor`, and the text-colour dialog starts from
        // something else.
        c = c == TConsolePage::kViewColor ? 0x200000 : 0x00FF00;
        return true;
    };
    TEEDialogs::PickFont = [](QWidget*, TFontSpec& f) {
        f.Name = "DejaVu Sans Mono";
        f.Size = 9;
        return true;
    };
    page->ConsBackColor->clicked();
    page->ConsFontColor->clicked();
    page->RibbonButton1->clicked();
    TEEDialogs::PickColor = savedColor;
    TEEDialogs::PickFont = savedFont;
    EXPECT_EQ(page->BackColor(), 0x200000u);
    EXPECT_EQ(page->ConsBackColor->Fill(), 0x200000u);
    EXPECT_EQ(page->ViewFont().Color, 0x00FF00u);
    EXPECT_EQ(page->ConsFontColor->Fill(), 0x00FF00u);
    EXPECT_EQ(page->ConsoleView()->font().pointSize(), 9);
    // The font dialog keeps the colour; a colour keeps the font.
    EXPECT_EQ(page->ViewFont().Name, "DejaVu Sans Mono");
}

TEST_F(Console, LooksLikeAConsole) {
    page->SetActive(true);
    SelectPage(piConsole);
    form->RunPage->ButtonConnectClick();
    for (int i = 0; i < 5; ++i)
        Receive("#0SMesswert 12.5 bei Kanal 7\\n;");
    // Pending events run first so the view is painted before the screenshot is taken.
    Process(20);
    const QString file = SaveScreenshot(form.get(), QStringLiteral("console_page"));
    const QImage img(file);
    ASSERT_FALSE(img.isNull());
    const QPoint origin = page->ConsoleView()->mapTo(form.get(), QPoint(0, 0));
    // Dark background, light text in its upper left, lamp green while connected.
    EXPECT_EQ(TColorOf(img.pixelColor(origin + QPoint(600, 300))), TConsolePage::kViewColor);
    int light = 0;
    // This counts pixels brighter than 180 in the top-left 200×60 area. More than 50 of them shows
    // that text was drawn there.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 60; ++y)
            light += img.pixelColor(origin + QPoint(x, y)).lightness() > 180;
    EXPECT_GT(light, 50);
    // The point (6, 6) inside the lamp frame is read for its fill colour.
    const QPoint lamp = page->StatusFrame1->mapTo(form.get(), QPoint(6, 6));
    EXPECT_EQ(TColorOf(img.pixelColor(lamp)), TConsolePage::kLampConnected);
}

} // namespace
