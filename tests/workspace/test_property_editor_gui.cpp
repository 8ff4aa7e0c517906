// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a whole: showing, hiding, refreshing and re-captioning pages, and
// where the panel opens in the main window.
#include "workspace/PropertyTestSupport.h"

#include "instruments/uQDBargraph.h"
#include "instruments/uQDNumericDisp.h"
#include "ui/uEEText.h"
#include "ui/uFormulaHint.h"

#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

using namespace quandor_test;
using P = TProbe;

// The tests use PropertyFixture's probe object, its captured messages, and its Begin, Show and
// Type helpers.
class PropertyEditor : public PropertyFixture {};

// Text that is still being typed is applied when the panel hides; the probe starts with Text "abc"
// and First 10.
TEST_F(PropertyEditor, HidingAppliesATextStillBeingTyped) {
    TEEListing* page = Begin();
    auto* text = TEEEZeichenfeld::Add<P>(QStringLiteral("Text"), &P::GetText, &P::SetText);
    auto* number = TEEEIntFeld::Add<P>(QStringLiteral("Zahl"), &P::GetFirst, &P::SetFirst);
    Show(page);
    ASSERT_TRUE(TPropertyEditor::PanelVisible());
    // Typing alone applies nothing: the probe keeps "abc" until something commits the edit.
    Type(text->Edit, QStringLiteral("halb"));
    EXPECT_EQ(probe.Text, "abc");
    TPropertyEditor::HideProperties();
    EXPECT_EQ(probe.Text, "halb");
    EXPECT_EQ(probe.Sets, 1); // the untouched number row applied nothing
    EXPECT_FALSE(TPropertyEditor::PanelVisible());
    EXPECT_EQ(number->Edit->text(), QStringLiteral("10"));
}

// Moving the focus commits the text once; hiding afterwards must not set it again, so Sets stays
// at 1.
TEST_F(PropertyEditor, LeavingAnEditAppliesItOnceOnly) {
    TEEListing* page = Begin();
    auto* text = TEEEZeichenfeld::Add<P>(QStringLiteral("Text"), &P::GetText, &P::SetText);
    auto* number = TEEEIntFeld::Add<P>(QStringLiteral("Zahl"), &P::GetFirst, &P::SetFirst);
    Show(page);
    // Focus changes only take effect in the active window, so the test window is activated first.
    QApplication::setActiveWindow(window);
    text->Edit->setFocus();
    Process();
    Type(text->Edit, QStringLiteral("neu"));
    number->Edit->setFocus(); // focus leaves the text
    Process();
    EXPECT_EQ(probe.Text, "neu");
    TPropertyEditor::HideProperties();
    EXPECT_EQ(probe.Sets, 1);
}

// A null page reports smissingpage in German as the only message, and leaves the panel hidden with
// no edited element.
TEST_F(PropertyEditor, AMissingPageShowsTheMessageAndNothingElse) {
    TPropertyEditor::ShowProperties(nullptr, &probe);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], upropertyeditor::smissingpage.German());
    EXPECT_FALSE(TPropertyEditor::PanelVisible());
    EXPECT_EQ(TPropertyEditor::EditedElement(), nullptr);
}

// Rows here are 40 pixels high and the line is 1: with b and the line hidden, c sits at 40 and the
// content is 80 high; shown again, b is at 40, the line at 80 and c at 81.
TEST_F(PropertyEditor, ArrangeRowsClosesAndReopensGaps) {
    TEEListing* page = Begin();
    auto* a = TEEETitel::Add(QStringLiteral("A"));
    auto* b = TEEEIntFeld::Add<P>(QStringLiteral("B"), &P::GetFirst, &P::SetFirst);
    auto* line = TEEELinie::Add();
    auto* c = TEEEIntFeld::Add<P>(QStringLiteral("C"), &P::GetSecond, &P::SetSecond);
    Show(page);
    b->hide();
    line->hide();
    TPropertyEditor::ArrangeRows();
    EXPECT_EQ(a->y(), 0);
    EXPECT_EQ(c->y(), 40);
    EXPECT_EQ(page->Content()->height(), 80);
    b->show();
    line->show();
    TPropertyEditor::ArrangeRows();
    EXPECT_EQ(b->y(), 40);
    EXPECT_EQ(line->y(), 80);
    EXPECT_EQ(c->y(), 81);
}

namespace {
// Captions of a small schema page; the test switches them as a language switch would.
TText probeTitle{"propertyeditortest.stitle", "Titel"};
TText probeWidth{"propertyeditortest.swidth", "Breite"};
TText probeMode{"propertyeditortest.smode", "Modus"};
TText probeTwo{"propertyeditortest.stwo", "zwei"};

// Built once on first call by a lambda: a titled page with an integer row and a choice row.
const TSchema& ProbeSchema() {
    static const TSchemaOf<P> schema = [] {
        TSchemaOf<P> s("PROBEPAGE", "propertyeditortest.stitle");
        s.Integer("first", &P::GetFirst, &P::SetFirst)
            .Row(srInteger, "propertyeditortest.swidth", 1);
        s.Integer("choice", &P::GetChoice, &P::SetChoice)
            .Row(srChoice, "propertyeditortest.smode", 1)
            .Items({"propertyeditortest.swidth", "propertyeditortest.stwo"});
        return s;
    }();
    return schema;
}
} // namespace

// Changing one caption and notifying must re-caption the rows in place rather than rebuild them,
// keep the shown values, and write nothing to the probe.
TEST_F(PropertyEditor, ALanguageSwitchRecaptionsTheSameRowsAndKeepsTheValues) {
    // Starts from the German captions, so the texts the page is built with are known.
    TTexts::RestoreGerman();
    TPropertyEditor::AddSchemaPage(ProbeSchema());
    TEEListing* page = TEEListing::Find("PROBEPAGE");
    ASSERT_NE(page, nullptr);
    const std::vector<TEEEintrag*> rows = page->Rows;
    // Title, line, the two rows, line.
    ASSERT_EQ(rows.size(), 5u);
    TPropertyEditor::ShowProperties(page, &probe);

    probeWidth.Set(QStringLiteral("Width"));
    TTexts::NotifyChanged();
    // The same row pointers as before, so nothing was rebuilt.
    EXPECT_EQ(page->Rows, rows);
    auto* field = dynamic_cast<TEEEIntFeld*>(rows[2]);
    auto* choice = dynamic_cast<TEEEAuswahlbox*>(rows[3]);
    ASSERT_TRUE(field && choice);
    EXPECT_EQ(field->Label->text(), QStringLiteral("Width"));
    EXPECT_EQ(choice->Combo->itemText(0), QStringLiteral("Width"));
    EXPECT_EQ(choice->Combo->currentIndex(), 1);
    EXPECT_EQ(field->Edit->text(), QStringLiteral("10"));
    EXPECT_EQ(probe.Sets, 0);
    // The rows still act on the object shown.
    TypeAndEnter(field->Edit, QStringLiteral("12"));
    EXPECT_EQ(probe.First, 12);
    // Puts the German captions back so later tests see them unchanged.
    TTexts::RestoreGerman();
}

// Only one page box shows at a time: showing a second page hides the first and makes the second
// current.
TEST_F(PropertyEditor, ShowingAnotherPageHidesTheFirst) {
    TEEListing* first = Begin("FIRST");
    TEEETitel::Add(QStringLiteral("1"));
    first->EndBuild();
    TEEListing* second = Begin("SECOND");
    TEEETitel::Add(QStringLiteral("2"));
    second->EndBuild();
    TPropertyEditor::ShowProperties(first, &probe);
    EXPECT_FALSE(first->Box()->isHidden());
    TPropertyEditor::ShowProperties(second, &probe);
    EXPECT_TRUE(first->Box()->isHidden());
    EXPECT_FALSE(second->Box()->isHidden());
    EXPECT_EQ(TPropertyEditor::CurrentPage(), second);
}

namespace {
// An edited object that can go away while its page is shown.
class TWidgetProbe : public QObject, public TProbe {};
} // namespace

TEST_F(PropertyEditor, AnObjectThatIsGoneIsNeitherReadNorWritten) {
    // As a QObject, its deletion is seen by the editor, which the checks below expect.
    auto* object = new TWidgetProbe;
    TEEListing* page = Begin();
    auto* text = TEEEZeichenfeld::Add<P>(QStringLiteral("Text"), &P::GetText, &P::SetText);
    page->EndBuild();
    TPropertyEditor::ShowProperties(page, object);
    Type(text->Edit, QStringLiteral("zu spät"));
    // The text typed earlier is still uncommitted when the object goes.
    delete object;
    // Once the object is gone, EditedElement is null, committing typed text writes nowhere, and a
    // refresh hides the panel.
    EXPECT_EQ(TPropertyEditor::EditedElement(), nullptr);
    TypeAndEnter(text->Edit, QStringLiteral("x"));
    TPropertyEditor::RefreshProperties();
    EXPECT_FALSE(TPropertyEditor::PanelVisible());
}

// ---------------------------------------------------------------- in the main window

struct PlacementCase {
    // The instrument's horizontal extent, and whether the 400-pixel panel should open on the left.
    int left, width;
    bool panelLeft;
};

class PropertyPanelPlacement : public WindowFixture,
                               public ::testing::WithParamInterface<PlacementCase> {};

// The panel opens on the left only when the instrument reaches past 554 and also starts right of
// 400, the panel's width; in the other cases shown it opens on the right.
TEST_P(PropertyPanelPlacement, OpensWhereItDoesNotCoverTheInstrument) {
    const PlacementCase c = GetParam();
    SelectPage(piEdit);
    ASSERT_EQ(form->width(), TMainForm::kClientWidth);
    auto* e = new TQDNumericDisp(TSheet::Current());
    e->setGeometry(c.left, 10, c.width, 50);
    TQDElement::ShowPropertyPage(e);
    ASSERT_TRUE(TPropertyEditor::PanelVisible());
    EXPECT_EQ(form->PanelProperties->x(), c.panelLeft ? 0 : TMainForm::kClientWidth - 400);
    EXPECT_EQ(form->PanelProperties->width(), 400);
    // It keeps its side when the window changes size.
    form->resize(1200, 600);
    Process();
    EXPECT_EQ(form->PanelProperties->x(), c.panelLeft ? 0 : 1200 - 400);
}

// {401, 200} reaches 601 and starts past 400, so it goes left; {10, 100} ends at 110 and stays
// right.
INSTANTIATE_TEST_SUITE_P(Sides, PropertyPanelPlacement,
                         ::testing::Values(PlacementCase{500, 100, true},  // reaches 600 > 554
                                           PlacementCase{500, 54, false},  // ends at 554
                                           PlacementCase{400, 500, false}, // left edge not > 400
                                           PlacementCase{401, 200, true},
                                           PlacementCase{10, 100, false}));

class PropertyWindow : public WindowFixture {};

// Switching to the run page hides the panel, and so does asking for the page of no instrument.
TEST_F(PropertyWindow, PageSwitchesAndNoInstrumentHideThePanel) {
    SelectPage(piEdit);
    auto* e = new TQDNumericDisp(TSheet::Current());
    TQDElement::ShowPropertyPage(e);
    ASSERT_TRUE(form->PanelProperties->isVisible());
    SelectPage(piRun);
    EXPECT_FALSE(form->PanelProperties->isVisible());
    SelectPage(piEdit);
    TQDElement::ShowPropertyPage(e);
    TQDElement::ShowPropertyPage(nullptr);
    EXPECT_FALSE(form->PanelProperties->isVisible());
}

// The first integer pair row on the page is taken as the position row.
TEST_F(PropertyWindow, EveryInstrumentPropertyChangeRefreshesTheShownPage) {
    SelectPage(piEdit);
    auto* e = new TQDNumericDisp(TSheet::Current());
    TQDElement::ShowPropertyPage(e);
    TEEListing* page = TPropertyEditor::CurrentPage();
    ASSERT_NE(page, nullptr);
    TEEEIntPaar* position = nullptr;
    for (TEEEintrag* row : page->Rows)
        if (auto* pair = dynamic_cast<TEEEIntPaar*>(row); pair && !position) position = pair;
    ASSERT_NE(position, nullptr);
    int x = 70;
    // The setter call alone, with no explicit refresh, must update the shown page.
    e->SetLeft(x); // as a drag in edit mode would
    EXPECT_EQ(position->FirstEdit->text(), QStringLiteral("70"));
    // Deleting the shown instrument leaves nothing to refresh.
    delete e;
    // The refresh hides the panel rather than reading the deleted instrument.
    TPropertyEditor::RefreshProperties();
    EXPECT_FALSE(form->PanelProperties->isVisible());
}

// The wheel over a choice the pointer only passes scrolls the page, and the choice stays;
// once clicked into (focused) the choice takes the wheel.
TEST_F(PropertyWindow, TheWheelScrollsThePageNotTheChoiceUnderThePointer) {
    // At 420 pixels high, the bargraph page is taller than its panel, so it can scroll.
    form->resize(form->width(), 420);
    SelectPage(piEdit);
    auto* e = new TQDBargraph(TSheet::Current());
    TQDElement::ShowPropertyPage(e);
    Process();
    // The first visible combo with more than one item is the one tested.
    QComboBox* choice = nullptr;
    for (QComboBox* c : form->PanelProperties->findChildren<QComboBox*>())
        if (c->isVisible() && c->count() > 1 && !choice) choice = c;
    ASSERT_NE(choice, nullptr);
    // The nearest scroll area above the combo is the page that scrolls.
    QAbstractScrollArea* page = nullptr;
    for (QWidget* w = choice->parentWidget(); w && !page; w = w->parentWidget())
        page = qobject_cast<QAbstractScrollArea*>(w);
    ASSERT_NE(page, nullptr);
    QScrollBar* bar = page->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page must be taller than the panel";
    // One notch is 120 units of angle delta; a negative y delta scrolls down and a positive one
    // scrolls up.
    const auto wheel = [&](int notches) {
        QWheelEvent event(QPointF(5, 5), QPointF(choice->mapToGlobal(QPoint(5, 5))), QPoint(),
                          QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(choice, &event);
    };
    // Unfocused, the wheel moves the page down from 0 and leaves the index as it was.
    const int index = choice->currentIndex();
    bar->setValue(0);
    wheel(1);
    EXPECT_EQ(choice->currentIndex(), index);
    EXPECT_GT(bar->value(), 0);
    // Activating the window lets the combo actually take focus.
    form->activateWindow();
    choice->setFocus();
    Process();
    ASSERT_TRUE(choice->hasFocus());
    // Once focused, the wheel changes the choice and leaves the scroll position alone.
    const int scrolled = bar->value();
    wheel(-1); // towards the first item: the last may be chosen already
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_NE(choice->currentIndex(), index);
}

// A formula's fault is said under the formula as it is typed, and on the run page in the
// instrument's tool tip.
TEST_F(PropertyWindow, AFormulaFaultIsShownWhereItIsTypedAndOnTheRunPage) {
    SelectPage(piEdit);
    auto* e = new TQDNumericDisp(TSheet::Current());
    TQDElement::ShowPropertyPage(e);
    Process();
    // The first input row with a choice on the numeric display page holds the formula.
    TEEEEingangUAuswahl* input = nullptr;
    for (TEEEintrag* row : TPropertyEditor::CurrentPage()->Rows)
        if (auto* r = dynamic_cast<TEEEEingangUAuswahl*>(row); r && !input) input = r;
    ASSERT_NE(input, nullptr);
    const int height = input->height();
    // The visible row whose top meets the input row's bottom is the one that has to move down when
    // the row grows.
    const QWidget* below = nullptr;
    for (TEEEintrag* row : TPropertyEditor::CurrentPage()->Rows)
        if (!row->isHidden() && row->y() == input->y() + height && !below) below = row;
    ASSERT_NE(below, nullptr);
    input->Edit->setFocus();
    // The five characters typed leave a bracket open, and the hint below the edit reports it while
    // typing.
    Type(input->Edit, QStringLiteral("(#1+2"));
    EXPECT_TRUE(input->Hint->isVisible());
    EXPECT_EQ(input->Hint->text(), QStringLiteral("Klammer fehlt nach Zeichen 5"));
    EXPECT_GT(input->height(), height);
    EXPECT_EQ(below->y(), input->y() + input->height()) << "the rows below make room";
    SaveScreenshot(form->PanelProperties, QStringLiteral("property_formula_fault"));
    // Return commits the faulty source to the instrument.
    Key(input->Edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));

    // On the run page the frame is red and the tool tip says why.
    form->RunPage->CheckBoxCompileState->setChecked(true);
    SelectPage(piRun);
    EXPECT_EQ(e->toolTip(), QStringLiteral("Klammer fehlt nach Zeichen 5"));

    // Mended, the line goes and the row closes up; the tool tip goes with the fault.
    SelectPage(piEdit);
    TQDElement::ShowPropertyPage(e);
    // With the bracket closed, setText clears the hint and the row goes back to its old height.
    input->Edit->setText(QStringLiteral("(#1+2)"));
    EXPECT_FALSE(input->Hint->isVisible());
    EXPECT_EQ(input->height(), height);
    std::string mended = "(#1+2)";
    // The mended source is set on the instrument directly, so the run page sees a valid formula.
    e->SetSourceText(mended);
    SelectPage(piRun);
    EXPECT_EQ(e->toolTip(), QString());
}

// Reads back a saved screenshot of the panel and checks pixels at fixed points against the row
// colours and the frame colour that was set.
TEST_F(PropertyWindow, NumericDisplayPageLooksAsBuilt) {
    SelectPage(piEdit);
    auto* e = new TQDNumericDisp(TSheet::Current());
    std::uint32_t outline = 0x2040C0;
    e->SetFrameColor(outline);
    TQDElement::ShowPropertyPage(e);
    Process();
    const QString file =
        SaveScreenshot(form->PanelProperties, QStringLiteral("property_numericdisp"));
    const QImage img(file);
    ASSERT_FALSE(img.isNull());
    // Turns a pixel of the saved image into the same numeric colour form as the constants.
    auto colour = [&](int x, int y) { return TColorOf(img.pixelColor(x, y)); };
    // Title, line, name row, then the input row in its own colour.
    EXPECT_EQ(colour(3, 100), TEEEEingangUAuswahl::kColor);
    EXPECT_EQ(colour(3, 20), TEEListing::kBoxColor);
    EXPECT_EQ(colour(100, 40), 0xC0C0C0u); // the line under the title
    std::vector<TEEEFarbe*> colours;
    for (TEEEintrag* row : TPropertyEditor::CurrentPage()->Rows)
        if (auto* c = dynamic_cast<TEEEFarbe*>(row)) colours.push_back(c);
    // The page has two colour rows, and the second shows the frame colour.
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(PixelAt(colours[1]->Swatch, QPoint(20, 13)), outline);
    // The edit shows the colour as $ followed by eight hex digits.
    EXPECT_EQ(colours[1]->Edit->text(), QStringLiteral("$002040C0"));
    // The rest of the page is reached by scrolling.
    QScrollArea* box = TPropertyEditor::CurrentPage()->Box();
    // Scrolling to the end brings the rest of the page into view for the second screenshot.
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    Process();
    SaveScreenshot(form->PanelProperties, QStringLiteral("property_numericdisp_end"));
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
}
