// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include "project/uFileLoader.h"
#include "workspace/uSheetBackground.h"

#include <thread>

using namespace quandor_test;

// A worksheet view on its own, with its first sheet.
class Sheets : public ::testing::Test {
protected:
    void SetUp() override {
        // The static local is initialised only once per process, so InitResources runs on the
        // first SetUp alone and later tests reuse its result.
        static const bool resources = (InitResources(), true);
        (void)resources;
        // The view has no parent, so nothing else owns it and TearDown must delete it.
        view = new TRunSheet(nullptr);
        view->resize(600, 300);
        // Every test starts from this one sheet, captioned "Blatt 1", which is current and at
        // strip index 0.
        view->CreateFirstSheet();
        view->show();
        Process();
    }
    void TearDown() override {
        // Process runs after the delete so that work posted during teardown is handled before the
        // next test builds its own view.
        delete view;
        Process();
    }
    TTabLeiste* Strip() { return view->Strip(); }
    // Collects the captions in strip order, from index 0 to Count() - 1, so a test can compare
    // names and order in one check.
    QStringList Captions() {
        QStringList c;
        for (int i = 0; i < Strip()->Count(); ++i)
            c << Strip()->GetCaption(i);
        return c;
    }
    int CurrentIndex() { return TSheet::IndexOf(TSheet::Current()); }

    TRunSheet* view = nullptr;
};

// AddTab appends a sheet without switching to it. VisibleSheet counts from one, so the first sheet
// at strip index 0 reports 1.
TEST_F(Sheets, NewSheetTwiceKeepsFirstCurrent) {
    TSheet* first = TSheet::Current();
    Strip()->AddTab();
    Strip()->AddTab();
    EXPECT_EQ(Captions(), QStringList({"Blatt 1", "Blatt 2", "Blatt 3"}));
    EXPECT_EQ(TSheet::List().size(), 3u);
    EXPECT_EQ(TSheet::Current(), first);
    EXPECT_EQ(Strip()->ActiveIndex(), 0);
    EXPECT_FALSE(TSheet::List()[1]->isVisible());
    EXPECT_EQ(view->SheetCount(), 3);
    EXPECT_EQ(view->VisibleSheet(), 1);
}

TEST_F(Sheets, SelectingATabShowsItsSheet) {
    Strip()->AddTab();
    TSheet* second = TSheet::List()[1];
    // Selecting tab 1 records the tab that was active before, here 0, as PreviousIndex.
    // VisibleSheet then reports 2.
    Strip()->SelectTab(1);
    EXPECT_EQ(TSheet::Current(), second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(TSheet::List()[0]->isVisible());
    EXPECT_EQ(Strip()->PreviousIndex(), 0);
    EXPECT_EQ(view->VisibleSheet(), 2);
}

// Deleting the active tab 0 shifts every later sheet down by one. Captions are not renumbered, so
// the strip keeps "Blatt 2" and "Blatt 3".
TEST_F(Sheets, DeletingActiveFirstTabMakesSecondIndexZero) {
    Strip()->AddTab();
    Strip()->AddTab();
    TSheet* second = TSheet::List()[1];
    Strip()->DeleteTab(0);
    EXPECT_EQ(Strip()->ActiveIndex(), 0);
    EXPECT_EQ(TSheet::Current(), second);
    EXPECT_EQ(TSheet::List().size(), 2u);
    EXPECT_EQ(TSheet::List()[0], second);
    EXPECT_EQ(Captions(), QStringList({"Blatt 2", "Blatt 3"}));
}

// The active tab moves from index 2 to 1 when a tab to its left goes. The strip's active index and
// the sheet list stay aligned.
TEST_F(Sheets, DeletingInactiveTabLeftOfActiveKeepsSheetCurrent) {
    Strip()->AddTab();
    Strip()->AddTab();
    Strip()->SelectTab(2);
    TSheet* third = TSheet::Current();
    Strip()->DeleteTab(0);
    EXPECT_EQ(Strip()->ActiveIndex(), 1);
    EXPECT_EQ(TSheet::Current(), third);
    EXPECT_EQ(TSheet::List()[std::size_t(Strip()->ActiveIndex())], third);
}

// When the active last tab is deleted, its left neighbour at index 1 becomes active and current.
TEST_F(Sheets, DeletingActiveTabSelectsLeftNeighbour) {
    Strip()->AddTab();
    Strip()->AddTab();
    Strip()->SelectTab(2);
    TSheet* second = TSheet::List()[1];
    Strip()->DeleteTab(2);
    EXPECT_EQ(TSheet::Current(), second);
    EXPECT_EQ(Strip()->ActiveIndex(), 1);
}

// MoveRight(0) swaps tabs 0 and 1, and the active index follows the moved sheet. MoveLeft(1) swaps
// them back.
TEST_F(Sheets, MoveRightOnActiveTabKeepsSheetCurrent) {
    Strip()->AddTab();
    Strip()->AddTab();
    TSheet* first = TSheet::Current();
    Strip()->MoveRight(0);
    EXPECT_EQ(Strip()->ActiveIndex(), 1);
    EXPECT_EQ(TSheet::Current(), first);
    EXPECT_EQ(TSheet::List()[1], first);
    EXPECT_EQ(Captions(), QStringList({"Blatt 2", "Blatt 1", "Blatt 3"}));
    Strip()->MoveLeft(1);
    EXPECT_EQ(Strip()->ActiveIndex(), 0);
    EXPECT_EQ(TSheet::List()[0], first);
}

// Each refused call is a no-op: deleting the only tab, moving the leftmost tab left or the
// rightmost tab right, and reading, renaming or selecting an index outside 0..Count()-1, including
// -1.
TEST_F(Sheets, RefusedOperationsChangeNothing) {
    Strip()->DeleteTab(0); // the last sheet stays
    EXPECT_EQ(Strip()->Count(), 1);
    EXPECT_EQ(TSheet::List().size(), 1u);
    Strip()->AddTab();
    Strip()->MoveLeft(0);
    Strip()->MoveRight(1);
    EXPECT_EQ(Captions(), QStringList({"Blatt 1", "Blatt 2"}));
    // An index out of range reads back as a default-constructed QString.
    EXPECT_EQ(Strip()->GetCaption(5), QString());
    Strip()->SetCaption(5, "x");
    Strip()->SelectTab(5);
    Strip()->SelectTab(-1);
    EXPECT_EQ(Strip()->ActiveIndex(), 0);
}

// A horizontal drag of 12 pixels between press and release cancels the click. A drag of 10 pixels
// still selects tab 1, so the limit lies between the two.
TEST_F(Sheets, ClickWithMovementDoesNothing) {
    Strip()->AddTab();
    TTab* tab = Strip()->Tab(1);
    SendMouse(tab, QEvent::MouseButtonPress, QPoint(20, 5), Qt::LeftButton);
    SendMouse(tab, QEvent::MouseMove, QPoint(32, 5), Qt::LeftButton);
    SendMouse(tab, QEvent::MouseButtonRelease, QPoint(32, 5), Qt::LeftButton);
    EXPECT_EQ(Strip()->ActiveIndex(), 0);
    SendMouse(tab, QEvent::MouseButtonPress, QPoint(20, 5), Qt::LeftButton);
    SendMouse(tab, QEvent::MouseMove, QPoint(30, 5), Qt::LeftButton);
    SendMouse(tab, QEvent::MouseButtonRelease, QPoint(30, 5), Qt::LeftButton);
    EXPECT_EQ(Strip()->ActiveIndex(), 1);
}

// With editing disallowed, a right click neither records a menu tab nor opens the menu.
TEST_F(Sheets, ContextMenuOnlyWhenEditAllowed) {
    Strip()->AddTab();
    Strip()->SetEditAllowed(false);
    Click(Strip()->Tab(1), Qt::RightButton);
    EXPECT_EQ(Strip()->MenuTab(), nullptr);
    EXPECT_FALSE(Strip()->ContextMenu()->isVisible());
    Strip()->SetEditAllowed(true);
    Click(Strip()->Tab(1), Qt::RightButton);
    EXPECT_EQ(Strip()->MenuTab(), Strip()->Tab(1));
    EXPECT_TRUE(Strip()->ContextMenu()->isVisible());
    // The menu is closed before the next check. MenuTab keeps the tab that was right-clicked.
    Strip()->ContextMenu()->hide();
    EXPECT_EQ(Strip()->ActiveIndex(), 0); // a right click selects nothing
}

// The menu has 7 actions: 0 is "Neues Blatt", 2 is a separator, and 3 moves a tab left. Each
// action works on the right-clicked tab, not on the active one.
TEST_F(Sheets, MenuItemsActOnTheMenuTab) {
    Strip()->AddTab();
    Click(Strip()->Tab(1), Qt::RightButton);
    Strip()->ContextMenu()->hide();
    const auto actions = Strip()->ContextMenu()->actions();
    ASSERT_EQ(actions.size(), 7);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Neues Blatt"));
    EXPECT_TRUE(actions[2]->isSeparator());
    actions[3]->trigger(); // "Nach Links" on tab 1
    EXPECT_EQ(Captions(), QStringList({"Blatt 2", "Blatt 1"}));
    EXPECT_EQ(Strip()->ActiveIndex(), 1);
}

// "Delete sheet" asks when the sheet holds instruments, naming how many (output parts are
// not counted: they belong to their instrument); an empty sheet goes without a question.
TEST_F(Sheets, DeletingASheetWithInstrumentsAsksFirst) {
    // A case gives the number of instruments to put on the sheet, the prompt's answer, and whether
    // the prompt and the deletion are expected.
    struct Case {
        int instruments;
        bool answer;
        bool asked;
        bool deleted;
    };
    for (const Case c :
         {Case{0, false, false, true}, Case{2, false, true, false}, Case{2, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.instruments << " instruments, answer " << c.answer);
        Strip()->AddTab();
        TSheet* sheet = TSheet::List()[1];
        for (int i = 0; i < c.instruments; ++i)
            new TQDElement(new TTestInstrument(sheet)); // each with an output part
        QStringList asked;
        // The prompt is replaced by a lambda that records each question and returns the case's
        // answer, so no dialog appears.
        view->AskDeleteSheet = [&](const QString& question) {
            asked << question;
            return c.answer;
        };
        const QString caption = Strip()->GetCaption(1);
        Click(Strip()->Tab(1), Qt::RightButton);
        Strip()->ContextMenu()->hide();
        // Action 1 of the context menu is the delete-sheet command, and it acts on the
        // right-clicked tab 1.
        Strip()->ContextMenu()->actions()[1]->trigger();
        EXPECT_EQ(asked.size(), c.asked ? 1 : 0);
        if (c.asked)
            EXPECT_EQ(asked[0], QStringLiteral("Das Blatt \"%1\" enthält 2 Instrumente. Blatt mit "
                                               "allen Instrumenten löschen?")
                                    .arg(caption));
        EXPECT_EQ(TSheet::List().size(), c.deleted ? 1u : 2u);
        // A kept sheet is removed here so that the next case again starts from one sheet. The next
        // AddTab then puts its new sheet at List()[1].
        if (!c.deleted) Strip()->DeleteTab(1);
    }
}

TEST_F(Sheets, RenameBoxSetsCaption) {
    Strip()->AddTab();
    // The rename box is a child of the tab being renamed and starts with the tab's current
    // caption.
    Strip()->StartRename(1);
    QLineEdit* box = Strip()->RenameBox();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->parentWidget(), Strip()->Tab(1));
    EXPECT_EQ(box->text(), QStringLiteral("Blatt 2"));
    box->setText(QStringLiteral("Kessel"));
    // The signal is emitted by hand to stand for the user finishing the edit. It commits the text
    // as the caption and hides the box.
    emit box->editingFinished();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(Strip()->GetCaption(1), QStringLiteral("Kessel"));
    // Deleting the tab that held the box leaves the box to the strip.
    Strip()->StartRename(1);
    Strip()->DeleteTab(1);
    EXPECT_EQ(box->parentWidget(), Strip());
}

TEST_F(Sheets, TabsThatDoNotFitScrollByPages) {
    for (int i = 0; i < 9; ++i)
        Strip()->AddTab();
    ASSERT_EQ(Strip()->Count(), 10);
    EXPECT_EQ(Strip()->FirstShown(), 0);
    EXPECT_LT(Strip()->LastShown(), 9);
    EXPECT_FALSE(Strip()->LeftArrow()->isEnabled());
    EXPECT_TRUE(Strip()->RightArrow()->isEnabled());
    EXPECT_FALSE(Strip()->Tab(9)->isVisible());

    int guard = 0;
    // The guard caps the loop at 10 scrolls, so an arrow that never disables cannot hang the test.
    while (Strip()->RightArrow()->isEnabled() && guard++ < 10)
        Strip()->ScrollRight();
    EXPECT_EQ(Strip()->LastShown(), 9);
    EXPECT_GT(Strip()->FirstShown(), 0);
    EXPECT_TRUE(Strip()->LeftArrow()->isEnabled());
    EXPECT_TRUE(Strip()->Tab(9)->isVisible());
    EXPECT_FALSE(Strip()->Tab(0)->isVisible());

    guard = 0;
    while (Strip()->LeftArrow()->isEnabled() && guard++ < 10)
        Strip()->ScrollLeft();
    EXPECT_EQ(Strip()->FirstShown(), 0);
    EXPECT_TRUE(Strip()->Tab(0)->isVisible());
}

TEST_F(Sheets, SelectingAHiddenTabScrollsItIntoView) {
    for (int i = 0; i < 9; ++i)
        Strip()->AddTab();
    Strip()->SelectTab(9);
    Strip()->SelectTab(7);
    // Writes a picture of the strip scrolled to the right end, under the given name.
    SaveScreenshot(Strip(), QStringLiteral("sheet_tabs_scrolled"));
    Strip()->SelectTab(9);
    EXPECT_EQ(Strip()->LastShown(), 9);
    EXPECT_TRUE(Strip()->Tab(9)->isVisible());
    const int first = Strip()->FirstShown();
    ASSERT_GT(first, 0);
    // A click on the spacer selects the tab just left of the first shown one and scrolls the
    // window left by one tab.
    Strip()->SpacerClick();
    EXPECT_EQ(Strip()->ActiveIndex(), first - 1);
    EXPECT_EQ(Strip()->FirstShown(), first - 1);
}

// The active tab starts HalfHeight pixels before its left neighbour ends, so it overlaps that
// neighbour. Its width may exceed kMaxTabWidth by up to that half height.
TEST_F(Sheets, ActiveTabOverlapsItsLeftNeighbour) {
    Strip()->AddTab();
    Strip()->SelectTab(1);
    const int half = Strip()->HalfHeight();
    EXPECT_EQ(Strip()->Tab(1)->x(), Strip()->Tab(0)->x() + Strip()->Tab(0)->width() - half);
    EXPECT_GE(Strip()->Tab(0)->width(), TTabLeiste::kMinTabWidth);
    EXPECT_LE(Strip()->Tab(1)->width(), TTabLeiste::kMaxTabWidth + half);
}

// ResetSheets removes the extra sheets and the instrument on sheet 0. It leaves one visible "Blatt
// 1" and sets FirstSheetUnused, so a following load fills this sheet instead of adding one.
TEST_F(Sheets, ResetLeavesOneEmptySheet) {
    Strip()->AddTab();
    Strip()->AddTab();
    Strip()->SelectTab(2);
    new TTestInstrument(TSheet::List()[0]);
    view->ResetSheets();
    EXPECT_EQ(TSheet::List().size(), 1u);
    EXPECT_EQ(Captions(), QStringList({"Blatt 1"}));
    EXPECT_TRUE(TSheet::Current()->Elements().empty());
    EXPECT_TRUE(TSheet::Current()->isVisible());
    EXPECT_TRUE(TSheet::FirstSheetUnused);
}

// Both the strip's tab colour and the canvas background follow the mode. The canvas is sampled at
// (5, 5), away from any element.
TEST_F(Sheets, ModeColoursOfSheetAndTabs) {
    view->EditMode();
    EXPECT_EQ(TTabLeiste::TabColor(), TSheetBackground::kEditColor);
    EXPECT_EQ(PixelAt(TSheet::Current()->Canvas(), QPoint(5, 5)), TSheetBackground::kEditColor);
    view->RunMode();
    EXPECT_EQ(TTabLeiste::TabColor(), TSheetBackground::kRunColor);
    EXPECT_EQ(PixelAt(TSheet::Current()->Canvas(), QPoint(5, 5)), TSheetBackground::kRunColor);
    // The active tab is drawn in the tab colour.
    TTab* tab = Strip()->Tab(0);
    // The sample point lies inside the active tab, 10 pixels from its right edge and a little
    // above its middle.
    EXPECT_EQ(PixelAt(tab, QPoint(tab->width() - 10, tab->height() / 2 - 4)),
              TSheetBackground::kRunColor);
}

TEST_F(Sheets, SheetFunctionSwitchesOnTheGuiThread) {
    Strip()->AddTab();
    Strip()->AddTab();
    // ShowSheet takes a one-based number, and is called here from a thread other than the GUI
    // thread.
    std::thread receiver([this] { view->ShowSheet(3); });
    receiver.join();
    // The switch is posted to the GUI thread, so nothing changes until Process handles the pending
    // events; afterwards strip index 2 is active.
    EXPECT_EQ(Strip()->ActiveIndex(), 0); // posted, not done on the calling thread
    Process();
    EXPECT_EQ(Strip()->ActiveIndex(), 2);
    EXPECT_EQ(view->VisibleSheet(), 3);
    EXPECT_EQ(GetSheetSwitch(), static_cast<TSheetSwitch*>(view));
}

// AllElements lists elements by sheet order first and, within a sheet, by creation order, with an
// output part right after its owner. Sheet 0 holds a, part and c, and sheet 1 holds b, which gives
// a, part, c, b.
TEST_F(Sheets, ElementsInSheetOrderWithOutputParts) {
    auto* a = new TTestInstrument(TSheet::Current());
    auto* part = new TQDElement(a);
    Strip()->AddTab();
    auto* b = new TTestInstrument(TSheet::List()[1]);
    auto* c = new TTestInstrument(TSheet::List()[0]);
    const std::vector<TCompiledElement*> expected{a, part, c, b};
    EXPECT_EQ(TQDElement::AllElements(), expected);
    EXPECT_TRUE(part->IsOutputPart);
    EXPECT_EQ(part->IOKind, ioOutput);

    TSheet::List()[0]->MoveElementToStart(c);
    EXPECT_EQ(TSheet::List()[0]->Elements().front(), c);
    TSheet::List()[0]->MoveElementToEnd(c);
    EXPECT_EQ(TSheet::List()[0]->Elements().back(), c);

    // Deleting the sheet's elements takes the output part along with its owner.
    TSheet::List()[0]->DeleteElements();
    EXPECT_TRUE(TSheet::List()[0]->Elements().empty());
    const std::vector<TCompiledElement*> rest{b};
    EXPECT_EQ(TQDElement::AllElements(), rest);
}

TEST_F(Sheets, SheetGrowsToHoldItsInstruments) {
    auto* e = new TTestInstrument(TSheet::Current());
    int x = 1500;
    // Placing an element at x = 1500 widens the canvas to at least 1500 plus the element's width.
    e->SetLeft(x);
    EXPECT_GE(TSheet::Current()->Canvas()->width(), 1500 + e->width());
}

// The sheets of the view as a project file sees them (no settings, ports or elements).
struct SheetsOnlyProject : TFLProject {
    TFLSection GeneralSettings() override { return {}; }
    int InterfaceCount() override { return 0; }
    TFLSection Interface(int) override { return {}; }
    int SheetCount() override { return int(TSheet::List().size()); }
    TFLSection Sheet(int i) override {
        return {TFileLoad::FindSet("QDSHEET"), TSheet::List()[std::size_t(i)], false};
    }
    int ElementCount(int) override { return 0; }
    TFLSection Element(int, int) override { return {}; }
};

// DeclareSheetSet registers the QDSHEET set before loading. With FirstSheetUnused set, the first
// section fills the existing sheet and the next two append new sheets.
TEST_F(Sheets, ThreeSheetSectionsFillTheFirstSheetAndAddTwo) {
    TRunSheet::DeclareSheetSet();
    TSheet* first = TSheet::Current();
    TSheet::FirstSheetUnused = true;
    TFileLoad::LoadText("QDSHEET\nname \"Kessel\"\nbckColor $00112233\n"
                        "QDSHEET\nname \"Pumpe\"\n"
                        "QDSHEET\nname \"Tank\"\npicMode orig\n");
    EXPECT_EQ(Captions(), QStringList({"Kessel", "Pumpe", "Tank"}));
    EXPECT_EQ(TSheet::List()[0], first);
    // "$00112233" is read as the run colour 0x112233.
    EXPECT_EQ(first->Background()->RunColor(), 0x112233u);
    // After loading, the last loaded sheet is current. The test expects "picMode orig" to be read
    // as PicMode 3.
    EXPECT_EQ(TSheet::Current(), TSheet::List()[2]);
    EXPECT_EQ(TSheet::List()[2]->Background()->PicMode(), 3);
    EXPECT_FALSE(TSheet::FirstSheetUnused);
}

TEST_F(Sheets, SheetSectionsRoundTrip) {
    TRunSheet::DeclareSheetSet();
    Strip()->AddTab();
    Strip()->SetCaption(1, "Zweites Blatt");
    std::uint32_t c = 0x0000FF;
    TSheet::List()[1]->SetEditColor(c);
    SheetsOnlyProject project;
    const std::string text = TFileLoad::SaveText(project);
    EXPECT_NE(text.find("name \"Blatt 1\""), std::string::npos);
    EXPECT_NE(text.find("name \"Zweites Blatt\""), std::string::npos);
    // A sheet whose picture mode was never set is saved with "picMode fixWidth".
    EXPECT_NE(text.find("picMode fixWidth"), std::string::npos);

    // The reset sets FirstSheetUnused, so loading the saved text fills the remaining sheet first
    // and then adds the second.
    view->ResetSheets();
    TFileLoad::LoadText(text);
    EXPECT_EQ(Captions(), QStringList({"Blatt 1", "Zweites Blatt"}));
    EXPECT_EQ(TSheet::List()[1]->Background()->EditColor(), 0x0000FFu);
}
