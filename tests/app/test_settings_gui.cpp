// SPDX-License-Identifier: GPL-3.0-or-later
// The general settings: saved first in every project, read back into the live controls.
#include "support/WindowFixture.h"

#include "app/uConsolePage.h"
#include "app/uFileHandling.h"
#include "instruments/uQDChartBase.h"
#include "instruments/uQDTimeChart.h"

#include <QFile>
#include <QTemporaryDir>

using namespace quandor_test;

namespace {

class Settings : public WindowFixture {
protected:
    // The base SetUp creates the form, and files is taken from it.
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        files = FileHandling();
        // SaveAs asks for a name through this hook, which here always returns the file in the
        // temporary directory, so no dialog opens.
        files->AskSaveFileName = [this] { return Path(); };
    }
    // ProjectFileName and ProjectPath are static, so they are cleared to keep the next test from
    // starting with this project.
    void TearDown() override {
        TFileLoad::ProjectFileName.clear();
        TFileLoad::ProjectPath.clear();
        WindowFixture::TearDown();
    }
    QString Path() const { return dir.filePath(QStringLiteral("plant.qndr")); }
    // Returns the saved file's text, or an empty string when the file cannot be opened.
    std::string Saved() const {
        QFile f(Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    // Opens the saved file with the directory, plus a trailing slash, as the project path.
    void Reopen() {
        ASSERT_TRUE(
            files->OpenFromCommandLine(Path().toStdString(), dir.path().toStdString() + "/"));
    }

    QTemporaryDir dir;
    TFileHandling* files = nullptr;
};

TEST_F(Settings, TheyLeadTheFileAndComeBackOnReopen) {
    TConsolePage* console = form->ConsolePage;
    console->CheckBoxConsActive->setChecked(true);
    console->CheckBoxConsRec->setChecked(true);
    console->Console.SetRecordFileName("mylog.txt");
    TFontSpec font = DefaultConsoleFont();
    font.Size = 15;
    console->SetViewFont(font);
    console->SetBackColor(0x102030);
    form->RunPage->CheckBoxCompileState->setChecked(false);
    form->RunPage->CheckBoxSmoothCharts->setChecked(true);
    files->SaveAs();
    // smoothCharts is checked anywhere in the file, while starts_with fixes the order of the
    // leading QDGENERAL lines.
    EXPECT_NE(Saved().find("\nsmoothCharts true\n"), std::string::npos) << Saved();
    EXPECT_TRUE(Saved().starts_with("QDGENERAL\n"
                                    "showCompileState false\n"
                                    "consoleActive true\n"
                                    "consoleRecActive true\n"
                                    "consoleRecFile \"mylog.txt\"\n"
                                    "consoleFont name=\"Lucida Console\" size=15 color=$00ECFFFF\n"
                                    "consoleBackColor $00102030\n"))
        << Saved();

    // Every option otherwise, then the project again.
    console->CheckBoxConsActive->setChecked(false);
    console->CheckBoxConsRec->setChecked(false);
    console->Console.SetRecordFileName("other.txt");
    console->SetViewFont(DefaultConsoleFont());
    console->SetBackColor(TConsolePage::kViewColor);
    form->RunPage->CheckBoxCompileState->setChecked(true);
    form->RunPage->CheckBoxSmoothCharts->setChecked(false);
    Reopen();
    EXPECT_TRUE(console->CheckBoxConsActive->isChecked());
    EXPECT_TRUE(console->CheckBoxConsRec->isChecked());
    // The status lamps follow the check boxes read from the file.
    EXPECT_EQ(console->StatusFrame1->Fill(), TConsolePage::kLampOn);
    EXPECT_EQ(console->StatusFrameConsRec->Fill(), TConsolePage::kLampOn);
    EXPECT_EQ(console->Console.RecordFileName(), "mylog.txt");
    EXPECT_EQ(console->ViewFont().Size, 15);
    EXPECT_EQ(console->ConsBackColor->Fill(), 0x102030u);
    EXPECT_FALSE(form->RunPage->CheckBoxCompileState->isChecked());
    EXPECT_FALSE(TQDElement::CompileStateOption);
    EXPECT_TRUE(TQDChartBase::SmoothCharts());
    // SmoothCharts is switched back off here, at the end of the test.
    form->RunPage->CheckBoxSmoothCharts->setChecked(false);
}

TEST_F(Settings, ReadingCompileStateOffTakesTheColoursAwayAtOnce) {
    auto* e = new TTestInstrument(TSheet::Current(), "#x");
    std::uint32_t own = 0x123456;
    e->SetFrameColor(own);
    SelectPage(piRun);
    // On the run page the test instrument shows kCompileErrorColor instead of its own frame
    // colour.
    ASSERT_EQ(e->Frame->Outline(), TQDElement::kCompileErrorColor);
    TFileLoad::LoadText("QDGENERAL\nshowCompileState false\n");
    // Loading showCompileState false brings back the instrument's own colour at once, with no page
    // change in between.
    EXPECT_EQ(e->Frame->Outline(), 0x123456u);
}

TEST_F(Settings, AProjectWithoutThemLeavesTheOptionsAlone) {
    form->ConsolePage->CheckBoxConsActive->setChecked(true);
    // This text has no QDGENERAL block, so the options keep what they were.
    TFileLoad::LoadText("QDSHEET\nname \"Blatt 1\"\n");
    EXPECT_TRUE(form->ConsolePage->CheckBoxConsActive->isChecked());
}

// The memory budget of the charts: a general setting written only when it is not the
// default, so a project from before stays as it was and opens with the default.
TEST_F(Settings, TheChartBudgetIsWrittenOnlyAwayFromItsDefault) {
    auto* chart = new TQDTimeChart(TSheet::Current());
    files->SaveAs();
    // At the default budget, chartMemoryMB is not written.
    EXPECT_EQ(Saved().find("chartMemoryMB"), std::string::npos) << Saved();
    TQDChartBase::SetMemoryBudgetMB(16);
    // Setting 16 MB also changes a chart that already exists: 16 << 20 is 16777216 points budget.
    EXPECT_EQ(chart->Chart->Series(0).Points.Budget(), std::size_t(16) << 20);
    files->SaveAs();
    EXPECT_NE(Saved().find("\nchartMemoryMB 16\n"), std::string::npos) << Saved();
    // The budget is put back to the default before Reopen, so the 16 read afterwards comes from
    // the file.
    TQDChartBase::SetMemoryBudgetMB(TQDChartBase::kDefaultBudgetMB);
    Reopen();
    EXPECT_EQ(TQDChartBase::MemoryBudgetMB(), 16);
    // A general block without chartMemoryMB sets the budget back to the default.
    TFileLoad::LoadText("QDGENERAL\nsmoothCharts false\n");
    EXPECT_EQ(TQDChartBase::MemoryBudgetMB(), TQDChartBase::kDefaultBudgetMB);
}

} // namespace
