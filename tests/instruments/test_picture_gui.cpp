// SPDX-License-Identifier: GPL-3.0-or-later
// The picture: which picture a value shows, how each mode sizes the instrument, files that
// cannot be read, file names kept relative to the project, and the numbered file entries.
#include "support/WindowFixture.h"
#include "workspace/PropertyTestSupport.h"

#include "instruments/uQDPicture.h"
#include "project/uFileLoader.h"
#include "ui/uEERows.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace quandor_test;

namespace {

class Picture : public WindowFixture {
protected:
    // ProjectPath and the PickFile dialog hook are global. They are saved here so that TearDown
    // can restore them before the base fixture ends, and tests can change them freely.
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        savedPath = TFileLoad::ProjectPath;
        savedPick = TEEDialogs::PickFile;
    }
    void TearDown() override {
        TFileLoad::ProjectPath = savedPath;
        TEEDialogs::PickFile = savedPick;
        WindowFixture::TearDown();
    }
    // A picture of one colour in the test's folder; the format follows the extension.
    std::string MakePicture(const char* name, int w, int h, QColor color = Qt::red) {
        // RGB32 with a single fill colour lets pixel checks compare one exact colour. QImage::save
        // picks the format from the file's extension.
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(color);
        const QString file = dir.filePath(QString::fromUtf8(name));
        // EXPECT rather than ASSERT, so the path is still returned and the calling test goes on.
        EXPECT_TRUE(image.save(file)) << name;
        return file.toStdString();
    }
    // Each call adds one more element to the sheet rather than replacing any. The last element is
    // returned, or null if the sheet is empty or the element is not a picture.
    TQDPicture* Load(const std::string& section) {
        TFileLoad::LoadText("QDPICTURE\n" + section);
        const auto& elements = TSheet::Current()->Elements();
        return elements.empty() ? nullptr : dynamic_cast<TQDPicture*>(elements.back());
    }
    std::string Saved() {
        // Saves the current sheet as a project text, the same text that LoadText reads.
        CurrentSheetProject project;
        return TFileLoad::SaveText(project);
    }

    // The temporary folder holds every picture a test makes and is removed with the fixture.
    QTemporaryDir dir;
    std::string savedPath;
    decltype(TEEDialogs::PickFile) savedPick;
};

// ---------------------------------------------------------------- values

struct IndexCase {
    double value;
    int index; // 0: hidden
};

class PictureIndex : public Picture, public ::testing::WithParamInterface<IndexCase> {};

// The value is rounded up to a picture number, and numbers above the count stay on the last
// picture. 0.5 gives 1, 1.5 gives 2, 2.2 gives 3 and 100 gives 3. Zero and negative values hide
// the picture and set HideInRun.
TEST_P(PictureIndex, TheValueRoundedUpPicksThePicture) {
    const IndexCase c = GetParam();
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
    // Stretch mode fills the view, so the pixel at (100, 100) always shows the chosen picture's
    // colour.
    std::string section = "viewMode stretch\npicQty 3\n";
    for (int i = 0; i < 3; ++i)
        section += "picFile" + std::to_string(i + 1) + " \"" +
                   MakePicture(("p" + std::to_string(i) + ".png").c_str(), 20, 20, colors[i]) +
                   "\"\n";
    SelectPage(piRun);
    TQDPicture* picture = Load(section);
    ASSERT_NE(picture, nullptr);
    picture->ShowValue(c.value);
    EXPECT_EQ(picture->isVisible(), c.index != 0) << c.value;
    EXPECT_EQ(picture->HideInRun, c.index == 0);
    if (c.index == 0) return;
    EXPECT_EQ(picture->CurrentIndex, c.index);
    EXPECT_EQ(PixelAt(picture, QPoint(100, 100)), TColorOf(colors[c.index - 1]));
}

// 1.0000001 still gives picture 1, so a value a hair above a whole number is not rounded up past
// it.
INSTANTIATE_TEST_SUITE_P(Values, PictureIndex,
                         ::testing::Values(IndexCase{0, 0}, IndexCase{0.5, 1}, IndexCase{1, 1},
                                           IndexCase{1.0000001, 1}, IndexCase{1.5, 2},
                                           IndexCase{2, 2}, IndexCase{2.2, 3}, IndexCase{100, 3},
                                           IndexCase{-4, 0}));

TEST_F(Picture, HiddenByZeroItComesBackWithTheNextValueTheCompileStateOrEditing) {
    const std::string red = MakePicture("red.png", 20, 20, Qt::red);
    const std::string green = MakePicture("green.png", 20, 20, Qt::green);
    SelectPage(piRun);
    TQDPicture* picture =
        Load("picQty 2\npicFile1 \"" + red + "\"\npicFile2 \"" + green + "\"\ninit 2\n");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->CurrentIndex, 2);
    picture->ShowValue(0);
    EXPECT_FALSE(picture->isVisible());
    // The compile state shows it with the picture last on show.
    TQDElement::SetHiddenVisible(true);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->CurrentIndex, 2);
    TQDElement::SetHiddenVisible(false);
    picture->ShowValue(1);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(picture->HideInRun);
    EXPECT_EQ(picture->CurrentIndex, 1);

    // While editing, 0 shows picture 1 and the picture stays.
    SelectPage(piEdit);
    picture->ShowValue(2);
    // On the edit page, 0 shows picture 1 and keeps it visible. HideInRun is still set, for the
    // run page.
    picture->ShowValue(0);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_TRUE(picture->HideInRun);
    EXPECT_EQ(picture->CurrentIndex, 1);

    // Resetting the values shows the initial value's picture.
    SelectPage(piRun);
    // The reset goes back to the init value, so picture 2 is shown and visible again.
    form->RunPage->ButtonValResetClick();
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->CurrentIndex, 2);
}

// ---------------------------------------------------------------- sizes

struct ModeCase {
    const char* name;
    const char* mode;
    const char* file; // its extension chooses the format
    QSize picture;
    // With a frame of 6 the panel is 12 smaller each way. FixedWidth keeps 200 wide, so 400x300
    // scales to 188x141 and the instrument is 141 + 12 = 153 high. FixedHeight scales 400x200 to
    // 376x188, making the instrument 388 wide. Original adds the frame to 120x80, giving 132x92.
    QSize instrument; // after loading, from 200 x 200 with a frame of 6
    QRect view;       // the picture's view inside the panel
};

class PictureModes : public Picture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PictureModes, SizeTheInstrumentAndThePicture) {
    const ModeCase c = GetParam();
    const std::string file = MakePicture(c.file, c.picture.width(), c.picture.height());
    SelectPage(piEdit);
    TQDPicture* picture =
        Load(std::string("viewMode ") + c.mode + "\nsize x=200 y=200\npicFile1 \"" + file + "\"\n");
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(picture->Views[1]->Empty());
    EXPECT_EQ(picture->size(), c.instrument);
    EXPECT_EQ(picture->Views[1]->geometry(), c.view);
    EXPECT_EQ(picture->PicturePanel->geometry(),
              QRect(6, 6, c.instrument.width() - 12, c.instrument.height() - 12));
    // Saved and read again it keeps its size.
    const std::string text = Saved();
    // The sheet is emptied before reloading, so the single element found is the reloaded one.
    TSheet::Current()->DeleteElements();
    TFileLoad::LoadText(text);
    ASSERT_EQ(TSheet::Current()->Elements().size(), 1u);
    EXPECT_EQ(TSheet::Current()->Elements()[0]->size(), c.instrument);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PictureModes,
    ::testing::Values(
        ModeCase{"FixedWidth", "fixWidth", "a.png", {400, 300}, {200, 153}, {0, 0, 188, 141}},
        ModeCase{"FixedHeight", "fixHeight", "b.jpg", {400, 200}, {388, 200}, {0, 0, 376, 188}},
        ModeCase{"Original", "orig", "c.bmp", {120, 80}, {132, 92}, {0, 0, 120, 80}},
        // The view covers the panel; what lies beyond it is cut off.
        ModeCase{"Fit", "fit", "d.jpeg", {400, 200}, {200, 200}, {0, 0, 376, 188}},
        ModeCase{"Stretch", "stretch", "e.png", {30, 10}, {200, 200}, {0, 0, 188, 188}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Picture, DrawsStretchedOrScaledDownButNeverScaledUp) {
    const std::string small = MakePicture("small.png", 40, 20, Qt::blue);
    const std::string wide = MakePicture("wide.png", 400, 100, Qt::blue);
    SelectPage(piEdit);
    TQDPicture* stretched = Load("viewMode stretch\npicFile1 \"" + small + "\"\n");
    TQDPicture* kept = Load("viewMode fit\npicFile1 \"" + small + "\"\n");
    TQDPicture* scaled = Load("viewMode fixHeight\nsize x=100 y=100\npicFile1 \"" + wide + "\"\n");
    ASSERT_TRUE(stretched && kept && scaled);
    // Stretch fills the whole 188x188 panel even with a 40x20 picture. Fit leaves that same small
    // picture at its own 40x20, so pictures are never scaled up.
    EXPECT_EQ(stretched->Views[1]->PictureRect(), QRect(0, 0, 188, 188));
    EXPECT_EQ(kept->Views[1]->PictureRect(), QRect(0, 0, 40, 20));
    // 100 high, so the panel is 88 high and 352 wide: the picture fits scaled down.
    EXPECT_EQ(scaled->size(), QSize(364, 100));
    EXPECT_EQ(scaled->Views[1]->PictureRect(), QRect(0, 0, 352, 88));
}

// ---------------------------------------------------------------- files

TEST_F(Picture, AFileThatCannotBeReadLeavesTheGreyPanel) {
    // The file has a picture's extension but no picture data.
    QFile junk(dir.filePath(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no picture at all");
    junk.close();
    SelectPage(piEdit);
    // A FIFO would make a plain open wait for a writer for ever.
    const std::string fifo = dir.filePath("fifo.png").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A junk file, a missing file, the FIFO and an empty name. Each must leave the view empty,
    // keep the given 120x90 and show the grey panel colour at (60, 60).
    for (const std::string& file : {junk.fileName().toStdString(),
                                    dir.filePath("gone.png").toStdString(), fifo, std::string()}) {
        TQDPicture* picture =
            Load("viewMode fixWidth\nsize x=120 y=90\npicFile1 \"" + file + "\"\n");
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->Views[1]->Empty()) << file;
        EXPECT_EQ(picture->size(), QSize(120, 90)) << file;
        EXPECT_EQ(PixelAt(picture, QPoint(60, 60)), TQDPicture::kPanelColor) << file;
    }
    // None of these unreadable files reports anything to the fixture's error list.
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Picture, AFileIsDecodedOnceForAllItsReferencesAndTheDecodedTotalIsCapped) {
    TPictureCache& cache = TPictureCache::Shared();
    const std::int64_t before = cache.DecodedBytes();
    // RGB32 takes 4 bytes per pixel, so one 400x300 picture is 480000 bytes.
    const std::int64_t one = 400 * 300 * 4;
    const std::string big = MakePicture("big.png", 400, 300);
    std::string files = "picQty 10\n";
    for (int i = 1; i <= 10; ++i)
        files += "picFile" + std::to_string(i) + " \"" + big + "\"\n";
    TQDPicture* first = Load(files);
    TQDPicture* second = Load(files);
    ASSERT_TRUE(first && second);
    // All twenty references across both instruments point at the same decoded pixels, and the
    // cache counts them once.
    for (TQDPicture* p : {first, second})
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(p->Views[std::size_t(i)]->Image().constBits(),
                      first->Views[1]->Image().constBits());
    EXPECT_EQ(cache.DecodedBytes() - before, one) << "twenty references, one decoded picture";

    // Beyond the cap: not decoded, the grey panel says why.
    cache.SetBudgetBytes(before + one + one / 2);
    TQDPicture* refused =
        Load("size x=200 y=150\npicFile1 \"" + MakePicture("other.png", 400, 300) + "\"\n");
    cache.SetBudgetBytes(TPictureCache::kDefaultBudgetBytes);
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->Views[1]->Empty());
    EXPECT_FALSE(refused->Views[1]->Reason().isEmpty());
    EXPECT_EQ(cache.DecodedBytes() - before, one);

    // A changed file is read again; the old picture goes with its last holder.
    MakePicture("big.png", 40, 30);
    ::utimensat(AT_FDCWD, big.c_str(), nullptr, 0);
    TQDPicture* third = Load("picFile1 \"" + big + "\"\n");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Views[1]->Image().size(), QSize(40, 30));
    for (TQDPicture* p : {first, second})
        delete p;
    // After the two old holders are deleted, only the new 40x30 picture, 4800 bytes, is still
    // counted.
    EXPECT_EQ(cache.DecodedBytes() - before, 40 * 30 * 4);
}

TEST_F(Picture, AFileInTheProjectFolderIsKeptByItsNameAndFoundThere) {
    MakePicture("ventil.png", 30, 30, Qt::green);
    // The project path is given with a trailing "/", and the file dialog must start there.
    TFileLoad::ProjectPath = dir.path().toStdString() + "/";
    SelectPage(piEdit);
    auto* picture = new TQDPicture(TSheet::Current());
    Process();
    Click(picture->EditComp);
    ASSERT_EQ(TPropertyEditor::EditedElement(), static_cast<TFLTarget*>(picture));
    TEEEBildDatei* first = nullptr;
    for (TEEEintrag* row : TPropertyEditor::CurrentPage()->Rows)
        if (auto* file = dynamic_cast<TEEEBildDatei*>(row); file && !first) first = file;
    ASSERT_NE(first, nullptr);
    // The dialog hook is replaced so no real dialog opens. It checks that an existing file is
    // required and that the dialog starts in the project folder, then returns the file as chosen.
    TEEDialogs::PickFile = [this](QWidget*, const QString&, const QString& start, const QString&,
                                  bool mustExist, QString& chosen) {
        EXPECT_TRUE(mustExist);
        EXPECT_EQ(start.toStdString(), TFileLoad::ProjectPath);
        chosen = dir.filePath(QStringLiteral("ventil.png"));
        return true;
    };
    first->Button->click();
    // A file inside the project folder is stored by its bare name, not by its full path.
    EXPECT_EQ(picture->PicFiles[1], "ventil.png");
    EXPECT_FALSE(picture->Views[1]->Empty());
    SaveScreenshot(form->PanelProperties, QStringLiteral("picture_properties"));

    // The project folder moved: the bare name is found in the new one.
    QTemporaryDir moved;
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("ventil.png")),
                            moved.filePath(QStringLiteral("ventil.png"))));
    TFileLoad::ProjectPath = moved.path().toStdString() + "/";
    // The original is removed, so the reload can only find the file in the new folder.
    QFile::remove(dir.filePath(QStringLiteral("ventil.png")));
    TQDPicture* again = Load("picFile1 \"ventil.png\"\n");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->Views[1]->Empty());
}

TEST_F(Picture, SavesTheFilesOfThePicturesInUseOnlyAndShowsTheirRows) {
    SelectPage(piEdit);
    TQDPicture* picture =
        Load("picQty 3\npicFile1 \"a.png\"\npicFile2 \"b.png\"\npicFile3 \"c.png\"\n");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->PicFiles[3], "c.png");
    int two = 2;
    picture->SetPicQty(two);
    // With the count lowered to 2, only picFile1 and picFile2 are written, and init follows
    // straight after them.
    const std::string text = Saved();
    EXPECT_NE(text.find("picFile1 \"a.png\"\npicFile2 \"b.png\"\ninit"), std::string::npos) << text;
    EXPECT_EQ(text.find("picFile3"), std::string::npos);
    // The count is kept within 1 to 10.
    int many = 12;
    picture->SetPicQty(many);
    // 12 is cut to the maximum of 10.
    EXPECT_EQ(picture->PicQty, 10);

    Process();
    Click(picture->EditComp);
    std::vector<TEEEBildDatei*> rows;
    for (TEEEintrag* row : TPropertyEditor::CurrentPage()->Rows)
        if (auto* file = dynamic_cast<TEEEBildDatei*>(row)) rows.push_back(file);
    // The page has a file row for each of the 10 possible pictures, not only the ones in use.
    ASSERT_EQ(rows.size(), 10u);
    int one = 1;
    // Lowering the count while the page is open hides rows 2 to 10 at once. Row 1 keeps "a.png".
    picture->SetPicQty(one);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(!rows[i]->isHidden(), i == 0) << "row " << i + 1;
    EXPECT_EQ(rows[0]->Edit->text(), QStringLiteral("a.png"));
}

TEST_F(Picture, TheSizeRowLetsTypeOnlyWhatTheModeLeavesFree) {
    const std::string file = MakePicture("p.png", 40, 20);
    SelectPage(piEdit);
    TQDPicture* picture = Load("viewMode fixWidth\npicFile1 \"" + file + "\"\n");
    ASSERT_NE(picture, nullptr);
    Process();
    Click(picture->EditComp);
    std::vector<TEEEIntPaar*> pairs;
    for (TEEEintrag* row : TPropertyEditor::CurrentPage()->Rows)
        if (auto* pair = dynamic_cast<TEEEIntPaar*>(row)) pairs.push_back(pair);
    ASSERT_EQ(pairs.size(), 2u);
    // The second of the two integer-pair rows is the size row.
    TEEEIntPaar* size = pairs[1];
    struct {
        int mode;
        bool width, height;
    } const cases[] = {{TQDPicture::pmFixWidth, true, false},
                       {TQDPicture::pmFixHeight, false, true},
                       {TQDPicture::pmOriginal, false, false},
                       {TQDPicture::pmFit, true, true},
                       {TQDPicture::pmStretch, true, true}};
    for (const auto& c : cases) {
        std::int32_t mode = c.mode;
        // Only sides the mode does not derive can be typed. FixedWidth frees the width,
        // FixedHeight the height, Original neither, and Fit and Stretch both.
        picture->SetPictureMode(mode);
        EXPECT_EQ(size->FirstEdit->isEnabled(), c.width) << c.mode;
        EXPECT_EQ(size->SecondEdit->isEnabled(), c.height) << c.mode;
    }
    // Typing a width in fixed-width mode keeps the proportions.
    std::int32_t fixWidth = TQDPicture::pmFixWidth;
    picture->SetPictureMode(fixWidth);
    // Worked number: 112 wide leaves a 100-pixel panel. The 40x20 picture then needs 50, and with
    // the frame the height is 62, shown in the height field too.
    TypeAndEnter(size->FirstEdit, QStringLiteral("112"));
    EXPECT_EQ(picture->size(), QSize(112, 62));
    EXPECT_EQ(size->SecondEdit->text(), QStringLiteral("62"));
}

} // namespace
