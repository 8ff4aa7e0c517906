// SPDX-License-Identifier: GPL-3.0-or-later
// The channel table: which channels the instruments read and send on, where its rows
// lie, and the instruments a click on a channel marks.
#include "support/WindowFixture.h"

#include "app/uRibbonButton.h"
#include "instruments/uQDInOut.h"
#include "instruments/uQDKinds.h"
#include "workspace/uChannelTable.h"
#include "workspace/uEditMode.h"

#include <set>

using namespace quandor_test;

namespace {

// Collects the channel numbers of a list's rows in their on-screen order, so a test can compare
// the whole table with one vector; an empty list gives an empty vector.
std::vector<int> ChannelsOf(const TChSetList& list) {
    std::vector<int> channels;
    for (const TChannelSet* row : list.Rows)
        channels.push_back(row->Channel());
    return channels;
}

// Gathers the instruments behind the current marks into a set, so the comparison ignores the order
// of marking and counts an instrument marked twice once.
std::set<TQDElement*> MarkedSet() {
    std::set<TQDElement*> marked;
    for (int i = 0; i < TEditPanel::MarkedCount(); ++i)
        marked.insert(TEditPanel::Marked(i)->Instrument());
    return marked;
}

// Scans the list for the row showing a channel; nullptr when no row has it, which the tests check
// with ASSERT before clicking.
TChannelSet* RowOf(const TChSetList& list, int channel) {
    for (TChannelSet* row : list.Rows)
        if (row->Channel() == channel) return row;
    return nullptr;
}

class ChannelTable : public WindowFixture {
protected:
    // The table opens from a button of the edit page, so each test starts on that page.
    void SetUp() override {
        WindowFixture::SetUp();
        SelectPage(piEdit);
        table = form->ChannelTable;
    }

    // A null sheet means the current one; SetSourceText takes a non-const reference, hence the
    // local copy of the source.
    TQDElement* Add(TInstrumentKind kind, const std::string& source, TSheet* sheet = nullptr) {
        TQDElement* e = TQDElement::CreateKind(kind, sheet ? sheet : TSheet::Current());
        std::string s = source;
        e->SetSourceText(s);
        return e;
    }

    // Clicks the ribbon button and lets pending events run, so the table reads the project as it
    // stands at that moment.
    void OpenTable() {
        Click(form->EditPage->ButtonKanalliste);
        Process();
    }

    TChannelTable* table = nullptr;
};

TEST_F(ChannelTable, ListsEachChannelInUseOnceInOrderAndMarksItsUsers) {
    TQDElement* twice = Add(ikNumericDisp, "#5+#5");
    TQDElement* product = Add(ikNumericDisp, "#3*#5");
    Add(ikNumericDisp, "#8+"); // does not compile: contributes nothing
    TQDElement* out = Add(ikNumericOut, "#9");
    auto* relay = static_cast<TQDInOut*>(Add(ikInOut, "#2"));
    std::string relayOut = "#4";
    relay->SetOutSource(relayOut);
    // The instrument on the second sheet still puts channel 1 first in the inputs, so the table
    // reads more than the current sheet.
    form->RunSheet->Strip()->AddTab();
    Add(ikNumericDisp, "#1", TSheet::List()[1]);

    OpenTable();
    EXPECT_TRUE(form->PanelChannelArea->isVisible());
    // Channel 5 shows once though two instruments and three references read it; the relay's source
    // gives 2 and its out-source 4 lands among the outputs with 9; both lists run in ascending
    // order.
    EXPECT_EQ(ChannelsOf(table->InputList()), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(ChannelsOf(table->OutputList()), (std::vector<int>{4, 9}));
    EXPECT_EQ(table->InputList().Rows.front()->Label->text(), QStringLiteral("#1"));
    // Rows of 25 pixels, one apart; the output title 2 below the last input row.
    std::vector<int> tops;
    for (const TChannelSet* row : table->InputList().Rows)
        tops.push_back(row->y());
    // Worked: 26, then 26 + 25 + 1 = 52, 78, 104; the title at 104 + 25 + 2 = 131; the output rows
    // step by 26 from there, to 157 and 183.
    EXPECT_EQ(tops, (std::vector<int>{26, 52, 78, 104}));
    EXPECT_EQ(table->OutputTitle()->y(), 131);
    EXPECT_EQ(table->OutputList().Rows.front()->y(), 157);
    EXPECT_EQ(table->OutputList().Rows.back()->y(), 183);

    struct Case {
        const TChSetList& list;
        int channel;
        std::set<TQDElement*> marked;
    };
    const Case cases[] = {
        {table->InputList(), 5, {twice, product}},
        {table->InputList(), 2, {relay}},
        // The relay's inner output part sends; the relay is what gets marked.
        {table->OutputList(), 4, {relay}},
        {table->OutputList(), 9, {out}},
    };
    // Each click must move the selection: the clicked row takes the selected colour and the row
    // clicked before goes back to the plain colour, even across the two lists.
    TChannelSet* previous = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        TChannelSet* row = RowOf(c.list, c.channel);
        ASSERT_NE(row, nullptr);
        Click(row);
        EXPECT_EQ(MarkedSet(), c.marked);
        EXPECT_EQ(table->Selected(), row);
        EXPECT_EQ(row->Fill(), TChannelSet::kSelectedColor);
        if (previous) {
            EXPECT_EQ(previous->Fill(), TChannelSet::kColor);
        }
        previous = row;
    }
}

TEST_F(ChannelTable, HoverColoursEveryRowButTheSelectedOne) {
    Add(ikNumericDisp, "#1+#2");
    OpenTable();
    TChannelSet* one = RowOf(table->InputList(), 1);
    TChannelSet* two = RowOf(table->InputList(), 2);
    ASSERT_TRUE(one && two);
    // Hover colours a plain row and leaving restores it; on the selected row, entering and leaving
    // keep the selected colour, in Fill() and in the painted pixel alike.
    Enter(one);
    EXPECT_EQ(one->Fill(), TChannelSet::kHoverColor);
    Leave(one);
    EXPECT_EQ(one->Fill(), TChannelSet::kColor);
    Click(two);
    Enter(two);
    Leave(two);
    EXPECT_EQ(two->Fill(), TChannelSet::kSelectedColor);
    EXPECT_EQ(PixelAt(two, QPoint(300, 12)), TChannelSet::kSelectedColor);
}

TEST_F(ChannelTable, ReopeningShowsTheProjectAsItIsNow) {
    TQDElement* a = Add(ikNumericDisp, "#3");
    Add(ikNumericOut, "#9");
    OpenTable();
    Click(RowOf(table->InputList(), 3));

    // Only the source changes; the reopened table drops channel 3 and the selection that was on
    // its row.
    std::string changed = "#6+#7";
    a->SetSourceText(changed);
    OpenTable();
    EXPECT_EQ(ChannelsOf(table->InputList()), (std::vector<int>{6, 7}));
    EXPECT_EQ(table->Selected(), nullptr);

    // Without inputs the output title sits right under the input title.
    delete a;
    OpenTable();
    EXPECT_TRUE(table->InputList().Rows.empty());
    // With no input rows the output title sits at 27, against 131 when four rows lie between.
    EXPECT_EQ(table->OutputTitle()->y(), 27);
    EXPECT_EQ(ChannelsOf(table->OutputList()), std::vector<int>{9});
}

TEST_F(ChannelTable, GoesWithAPageSwitchAndWithTheBackgroundPage) {
    Add(ikNumericDisp, "#3");
    OpenTable();
    Click(RowOf(table->InputList(), 3));
    // Leaving the edit page hides the table and forgets the selected row.
    SelectPage(piRun);
    EXPECT_FALSE(form->PanelChannelArea->isVisible());
    EXPECT_EQ(table->Selected(), nullptr);

    SelectPage(piEdit);
    OpenTable();
    ASSERT_TRUE(form->PanelChannelArea->isVisible());
    // The background button puts the property panel in the table's place.
    Click(form->EditPage->ButtonHintergrund);
    Process();
    EXPECT_FALSE(form->PanelChannelArea->isVisible());
    EXPECT_TRUE(form->PanelProperties->isVisible());
}

} // namespace
