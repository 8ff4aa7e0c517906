// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet's background: the size of its picture in each mode, what its page shows and
// lets be typed, how the sheet is painted in both modes, and the picture
// coming back with the project.
#include "workspace/PropertyTestSupport.h"

#include "app/uFileHandling.h"
#include "app/uRibbonButton.h"
#include "workspace/uEditMode.h"
#include "workspace/uSheetBackground.h"

#include <QFile>
#include <QTemporaryDir>

using namespace quandor_test;

namespace {

constexpr std::uint32_t kRed = 0x0000FF;

class Background : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        bck = TSheet::Current()->Background();
    }
    void TearDown() override {
        TFileLoad::ProjectFileName.clear();
        TFileLoad::ProjectPath.clear();
        WindowFixture::TearDown();
    }

    // A picture of one colour, saved as PNG in the test's folder.
    std::string Picture(int w, int h, const char* name = "pic.png", std::uint32_t c = kRed) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColorOf(c));
        const QString file = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(file));
        return file.toStdString();
    }

    void Set(std::int32_t mode, std::int32_t width, std::int32_t height) {
        bck->SetPicMode(mode);
        bck->SetPicWidth(width);
        bck->SetPicHeight(height);
    }

    void OpenPage() {
        Click(form->EditPage->ButtonHintergrund);
        Process();
    }

    TEEEIntPaar* SizeRow() {
        TEEListing* page = TEEListing::Find(TSheetBackground::kPageName);
        if (!page) return nullptr;
        for (TEEEintrag* row : page->Rows)
            if (auto* pair = dynamic_cast<TEEEIntPaar*>(row)) return pair;
        return nullptr;
    }

    QTemporaryDir dir;
    TSheetBackground* bck = nullptr;
};

struct ModeCase {
    int picWidth, picHeight;
    int mode, width, height;
    QSize drawn;
    bool widthFree, heightFree;
};

class PictureModes : public Background, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PictureModes, DrawnSizeAndTheSizeRow) {
    const ModeCase c = GetParam();
    SelectPage(piEdit);
    std::string file = Picture(c.picWidth, c.picHeight);
    bck->SetPicFile(file);
    OpenPage();
    Set(c.mode, c.width, c.height);
    EXPECT_EQ(bck->DrawnSize(), c.drawn);
    // The row shows the drawn side wherever the mode fixes it, and only the free sides
    // can be typed in.
    TEEEIntPaar* row = SizeRow();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(form->PanelProperties->isVisible());
    EXPECT_EQ(row->FirstEdit->text(), QString::number(c.drawn.width()));
    EXPECT_EQ(row->SecondEdit->text(), QString::number(c.drawn.height()));
    EXPECT_EQ(row->FirstEdit->isEnabled(), c.widthFree);
    EXPECT_EQ(row->SecondEdit->isEnabled(), c.heightFree);
    // The file keeps what was asked for.
    EXPECT_EQ(bck->PicWidth(), c.width);
    EXPECT_EQ(bck->PicHeight(), c.height);
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, PictureModes,
    ::testing::Values(
        ModeCase{200, 100, TSheetBackground::pmStretch, 500, 300, {500, 300}, true, true},
        ModeCase{200, 100, TSheetBackground::pmFixWidth, 500, 300, {500, 250}, true, false},
        ModeCase{200, 100, TSheetBackground::pmFixHeight, 500, 300, {600, 300}, false, true},
        ModeCase{200, 100, TSheetBackground::pmOriginal, 500, 300, {200, 100}, false, false},
        // Halves round to the even neighbour.
        ModeCase{4, 2, TSheetBackground::pmFixWidth, 5, 9, {5, 2}, true, false},
        ModeCase{4, 2, TSheetBackground::pmFixWidth, 7, 9, {7, 4}, true, false},
        ModeCase{2, 4, TSheetBackground::pmFixHeight, 9, 5, {2, 5}, false, true}));

TEST_F(Background, SizesAbove9000AreIgnoredTypedOrRead) {
    SelectPage(piEdit);
    std::string file = Picture(200, 100);
    bck->SetPicFile(file);
    Set(TSheetBackground::pmStretch, 800, 600);
    OpenPage();
    TEEEIntPaar* row = SizeRow();
    ASSERT_NE(row, nullptr);
    TypeAndEnter(row->FirstEdit, QStringLiteral("9001"));
    EXPECT_EQ(bck->PicWidth(), 800);
    EXPECT_EQ(row->FirstEdit->text(), QStringLiteral("800"));
    TypeAndEnter(row->FirstEdit, QStringLiteral("9000"));
    EXPECT_EQ(bck->PicWidth(), 9000);
    TypeAndEnter(row->SecondEdit, QStringLiteral("9000"));
    EXPECT_EQ(bck->DrawnSize(), QSize(9000, 9000));
    // So large a picture is not kept scaled; it is still drawn.
    EXPECT_FALSE(bck->KeepsScaledPicture());
    SelectPage(piRun);
    EXPECT_EQ(PixelAt(TSheet::Current()->Canvas(), QPoint(5, 5)), kRed);

    std::int32_t big = 12000;
    bck->SetPicHeight(big);
    EXPECT_EQ(bck->PicHeight(), 9000);
}

TEST_F(Background, PictureAtTheTopLeftInBothModesAndGoneWithItsName) {
    std::string file = Picture(200, 100);
    bck->SetPicFile(file);
    Set(TSheetBackground::pmOriginal, 0, 0);
    SelectPage(piRun);
    QWidget* canvas = TSheet::Current()->Canvas();
    EXPECT_EQ(PixelAt(canvas, QPoint(1, 1)), kRed);
    EXPECT_EQ(PixelAt(canvas, QPoint(198, 98)), kRed);
    EXPECT_EQ(PixelAt(canvas, QPoint(202, 50)), TSheetBackground::kRunColor);
    EXPECT_EQ(PixelAt(canvas, QPoint(50, 102)), TSheetBackground::kRunColor);

    SelectPage(piEdit);
    Set(TSheetBackground::pmFixWidth, 400, 0);
    // The edit overlay is see-through: the sheet shows its edit look itself.
    EXPECT_EQ(PixelAt(canvas, QPoint(398, 198)), kRed);
    EXPECT_EQ(PixelAt(canvas, QPoint(402, 100)), TSheetBackground::kEditColor);
    SaveScreenshot(form.get(), QStringLiteral("background_edit"));

    std::string none;
    bck->SetPicFile(none);
    EXPECT_FALSE(bck->HasPicture());
    EXPECT_EQ(bck->DrawnSize(), QSize(0, 0));
    EXPECT_EQ(PixelAt(canvas, QPoint(10, 10)), TSheetBackground::kEditColor);
    // A name that cannot be read leaves the sheet without picture, without a word.
    std::string missing = dir.filePath(QStringLiteral("missing.png")).toStdString();
    bck->SetPicFile(missing);
    EXPECT_FALSE(bck->HasPicture());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Background, ANewEditColourReachesSheetAndTabAtOnce) {
    SelectPage(piEdit);
    std::uint32_t green = 0x00C000;
    bck->SetEditColor(green);
    EXPECT_EQ(TTabLeiste::TabColor(), green);
    EXPECT_EQ(PixelAt(TSheet::Current()->Canvas(), QPoint(10, 10)), green);
    std::uint32_t blue = 0xC00000;
    bck->SetRunColor(blue);
    EXPECT_EQ(TTabLeiste::TabColor(), green);
    SelectPage(piRun);
    EXPECT_EQ(TTabLeiste::TabColor(), blue);
    EXPECT_EQ(PixelAt(TSheet::Current()->Canvas(), QPoint(10, 10)), blue);
}

// Each sheet keeps its own background; a picture in the project's folder is kept by its
// bare name and found there when the project is opened from anywhere.
TEST_F(Background, EverySheetsBackgroundComesBackWithTheProject) {
    Picture(200, 100, "one.png");
    Picture(50, 40, "two.png", 0x00FF00);
    const QString project = dir.filePath(QStringLiteral("bck.qndr"));
    QFile f(project);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("QDSHEET\nname \"Eins\"\npicFile \"one.png\"\npicMode fixHeight\npicWidth 100\n"
            "picHeight 300\nbckColor $102030\neditColor $405060\n"
            "QDSHEET\nname \"Zwei\"\npicFile \"two.png\"\npicMode orig\n");
    f.close();
    TFileHandling* files = FileHandling();
    files->AskOpenFileName = [project] { return project; };
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    files->Open();
    Process();
    ASSERT_EQ(TSheet::List().size(), 2u);
    TSheetBackground* one = TSheet::List()[0]->Background();
    TSheetBackground* two = TSheet::List()[1]->Background();
    EXPECT_EQ(one->PicFile(), "one.png");
    EXPECT_EQ(one->DrawnSize(), QSize(600, 300));
    EXPECT_EQ(one->RunColor(), 0x102030u);
    EXPECT_EQ(one->EditColor(), 0x405060u);
    EXPECT_EQ(two->DrawnSize(), QSize(50, 40));
    EXPECT_EQ(two->RunColor(), TSheetBackground::kRunColor);

    // New: the defaults again.
    files->New();
    TSheetBackground* fresh = TSheet::Current()->Background();
    EXPECT_FALSE(fresh->HasPicture());
    EXPECT_EQ(fresh->PicMode(), TSheetBackground::pmFixWidth);
    EXPECT_EQ(fresh->EditColor(), TSheetBackground::kEditColor);
}

} // namespace
