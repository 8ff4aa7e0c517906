// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include "app/uRibbonButton.h"
#include "workspace/uEditMode.h"
#include "workspace/uSheetBackground.h"

#include <QMenu>
#include <QWindow>
#include <algorithm>

using namespace quandor_test;

namespace {

// The instrument's edit handle, or nullptr when its EditComp is empty or not a TEditComp.
TEditComp* HandleOf(TQDElement* e) {
    return qobject_cast<TEditComp*>(e->EditComp.data());
}

// The marked instruments in mark order, unlike a set, so tests can see that Ctrl and Shift clicks
// append rather than reorder.
std::vector<TQDElement*> MarkedInstruments() {
    std::vector<TQDElement*> marked;
    for (int i = 0; i < TEditPanel::MarkedCount(); ++i)
        marked.push_back(TEditPanel::Marked(i)->Instrument());
    return marked;
}

// Marker frames that can be seen on an overlay.
int VisibleFrames(TEditPanel* overlay) {
    int n = 0;
    // Direct children that are not handles are the marker frames; hidden frames left over from
    // earlier marks are not counted.
    for (QWidget* w : overlay->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<TEditComp*>(w) && w->isVisible()) ++n;
    return n;
}

} // namespace

// The window on its edit page, with the property panel, the channel table and the
// clipboard replaced by a recorder.
class EditMode : public WindowFixture, public TEditHost {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        SelectPage(piEdit);
        view = form->RunSheet;
        // Edit mode's callbacks come to this fixture, so each test counts property shows, hides,
        // copies and pastes instead of driving the real panels and clipboard.
        view->SetEditHost(this);
        // Ctrl+S is the window's: an unnamed project asks for a name.
        FileHandling()->AskSaveFileName = [this] {
            // Counts each time the window asks for a save name; this is how the tests see that
            // Ctrl+S reached the window.
            ++saves;
            return QString();
        };
    }
    void TearDown() override {
        // The callbacks go back to the form before the base class takes the window down; the check
        // covers a SetUp that stopped before view was set.
        if (view) view->SetEditHost(form.get());
        WindowFixture::TearDown();
    }

    // The hook overrides only record what edit mode asked for.
    void ShowProperties(TQDElement* e) override { shown.push_back(e); }
    void HideProperties() override { ++propertyHides; }
    void HideChannelTable() override { ++tableHides; }
    void CopyElements(const std::vector<TQDElement*>& es) override {
        copied.insert(copied.end(), es.begin(), es.end());
    }
    void PasteElement() override { ++pastes; }

    // PropertyChanged and Process let the overlay make and place the handle before Add returns, so
    // tests can look at it at once.
    TTestInstrument* Add(QRect bounds) {
        auto* e = new TTestInstrument(TSheet::Current());
        e->setGeometry(bounds);
        e->PropertyChanged();
        Process();
        return e;
    }

    // Looked up on each call, since selecting another sheet brings another overlay.
    TEditPanel* Overlay() { return TEditPanel::Of(TSheet::Current()); }

    // A mouse event on a handle at a point of the overlay, the way Qt delivers it to
    // the handle that has the mouse, wherever that handle is now.
    void OnHandle(TQDElement* e, QEvent::Type type, QPoint overlayPoint,
                  Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
        TEditComp* h = HandleOf(e);
        // Overlay coordinates become the handle's own by subtracting its current position, so
        // after the handle has moved in a drag later events still land on it.
        SendMouse(h, type, overlayPoint - h->pos(), button, mods);
    }

    void ClickHandle(TQDElement* e, Qt::MouseButton button = Qt::LeftButton,
                     Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Press and release at the same point: no movement, so a click, not a drag.
        const QPoint p = HandleOf(e)->geometry().center();
        OnHandle(e, QEvent::MouseButtonPress, p, button, mods);
        OnHandle(e, QEvent::MouseButtonRelease, p, button, mods);
    }

    // Press on the handle's centre, move by delta in a few steps, release.
    void DragHandle(TQDElement* e, QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    bool release = true) {
        const QPoint from = HandleOf(e)->geometry().center();
        OnHandle(e, QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
        // QPoint division rounds: a delta of (37, 12) gives moves to from + (12, 4), (25, 8) and
        // (37, 12).
        for (int step = 1; step <= 3; ++step)
            OnHandle(e, QEvent::MouseMove, from + delta * step / 3, Qt::LeftButton, mods);
        // With release false the button stays down so a test can check the state in the middle of
        // a drag.
        if (release) OnHandle(e, QEvent::MouseButtonRelease, from + delta, Qt::LeftButton, mods);
    }

    void OnOverlay(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Goes straight to the overlay, that is, to empty sheet space, with no handle involved.
        SendMouse(Overlay(), type, p, button, mods);
    }

    // Keys go where the user's keys go in edit mode: to the current sheet.
    void PressKey(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Key(TSheet::Current(), key, mods);
    }

    // The run sheet whose edit host this fixture becomes for the test.
    TRunSheet* view = nullptr;
    // Instruments whose property page was asked for, in order; the counters below count the other
    // hook calls.
    std::vector<TQDElement*> shown;
    std::vector<TQDElement*> copied;
    int propertyHides = 0;
    int tableHides = 0;
    int pastes = 0;
    int saves = 0;
};

// ---------------------------------------------------------------- handles and overlay

TEST_F(EditMode, HandlesCoverTheInstrumentsAndTakeEveryClick) {
    auto* a = Add(QRect(40, 30, 120, 60));
    QWidget* canvas = TSheet::Current()->Canvas();
    ASSERT_NE(HandleOf(a), nullptr);
    EXPECT_EQ(HandleOf(a)->geometry(), a->geometry());
    EXPECT_FALSE(HandleOf(a)->Picture().isNull());
    // At the centre the handle answers, not the instrument, so edit mode's clicks reach the
    // handles.
    EXPECT_EQ(canvas->childAt(a->geometry().center()), HandleOf(a));
    // An instrument created later lies above the overlay until the overlay is raised.
    auto* b = Add(QRect(100, 50, 120, 60));
    // (110, 60) lies inside b, and b's handle answers there, so the overlay was raised again after
    // b was made.
    EXPECT_EQ(canvas->childAt(QPoint(110, 60)), HandleOf(b));

    SelectPage(piRun);
    EXPECT_FALSE(Overlay()->isVisible());
    QWidget* hit = canvas->childAt(QPoint(110, 60));
    // In run mode the overlay is hidden and the point reaches b itself or one of its children.
    EXPECT_TRUE(hit == b || b->isAncestorOf(hit));

    // Bounds changed outside edit mode show when edit mode returns.
    int left = 300;
    b->SetLeft(left);
    SelectPage(piEdit);
    EXPECT_TRUE(Overlay()->isVisible());
    // Only the left changed: 300, with top 50 and size 120 by 60 kept.
    EXPECT_EQ(HandleOf(b)->geometry(), QRect(300, 50, 120, 60));
}

TEST_F(EditMode, DeletingAnInstrumentTakesItsHandleAlong) {
    auto* a = Add(QRect(10, 10, 120, 60));
    // QPointer turns null when the handle is destroyed, which shows it went with its instrument;
    // marking it first shows the mark and frame go too.
    QPointer<TEditComp> h = HandleOf(a);
    TEditPanel::Mark(h);
    delete a;
    EXPECT_TRUE(h.isNull());
    EXPECT_TRUE(Overlay()->Handles().empty());
    EXPECT_EQ(TEditPanel::MarkedCount(), 0);
    EXPECT_EQ(VisibleFrames(Overlay()), 0);
}

TEST_F(EditMode, SheetChangeClearsMarksAndNewSheetsGetTheirOwnOverlay) {
    auto* a = Add(QRect(10, 10, 120, 60));
    ClickHandle(a);
    view->Strip()->AddTab();
    // Selecting the second tab drops the marks made on the first sheet.
    view->Strip()->SelectTab(1);
    Process();
    EXPECT_EQ(TEditPanel::MarkedCount(), 0);
    auto* b = Add(QRect(10, 10, 120, 60));
    ASSERT_NE(HandleOf(b), nullptr);
    EXPECT_EQ(HandleOf(b)->Panel()->Sheet(), TSheet::Current());
    // Each sheet gets its own overlay panel.
    EXPECT_NE(HandleOf(b)->Panel(), HandleOf(a)->Panel());
    EXPECT_TRUE(HandleOf(b)->isVisible());
    ClickHandle(b);
    EXPECT_EQ(MarkedInstruments(), std::vector<TQDElement*>{b});
}

// ---------------------------------------------------------------- marking

TEST_F(EditMode, MarkingByClicksFollowsTheModifiers) {
    auto* a = Add(QRect(10, 10, 100, 50));
    auto* b = Add(QRect(200, 10, 100, 50));
    auto* c = Add(QRect(10, 200, 100, 50));
    using V = std::vector<TQDElement*>;

    ClickHandle(a);
    ClickHandle(b);
    // A plain click replaces the marks.
    EXPECT_EQ(MarkedInstruments(), V{b});
    ClickHandle(a, Qt::LeftButton, Qt::ControlModifier);
    ClickHandle(c, Qt::LeftButton, Qt::ShiftModifier);
    // Ctrl and Shift both add, in click order.
    EXPECT_EQ(MarkedInstruments(), (V{b, a, c}));
    ClickHandle(a, Qt::LeftButton, Qt::ControlModifier); // stays marked
    EXPECT_EQ(MarkedInstruments(), (V{b, a, c}));
    EXPECT_EQ(VisibleFrames(Overlay()), 3);
    ClickHandle(b);
    EXPECT_EQ(MarkedInstruments(), V{b});

    const int tables = tableHides;
    // A click on empty space clears the marks and asks the host to hide the channel table.
    OnOverlay(QEvent::MouseButtonPress, QPoint(500, 300));
    OnOverlay(QEvent::MouseButtonRelease, QPoint(500, 300));
    EXPECT_TRUE(MarkedInstruments().empty());
    EXPECT_EQ(VisibleFrames(Overlay()), 0);
    EXPECT_GT(tableHides, tables);
}

TEST_F(EditMode, TheFrameSurroundsTheHandleByThreePixels) {
    auto* a = Add(QRect(40, 30, 100, 50));
    ClickHandle(a);
    std::vector<QWidget*> frames;
    for (QWidget* w : Overlay()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<TEditComp*>(w)) frames.push_back(w);
    ASSERT_EQ(frames.size(), 1u);
    // Three pixels out on each side: (40 - 3, 30 - 3, 100 + 6, 50 + 6) = (37, 27, 106, 56).
    EXPECT_EQ(frames[0]->geometry(), QRect(37, 27, 106, 56));
    EXPECT_FALSE(frames[0]->mask().contains(QPoint(50, 25))); // the inside is open
    // The property page moves and resizes the marked instrument: the frame follows.
    int left = 200, width = 150;
    a->SetLeft(left);
    a->SetWidth(width);
    // Left 200 gives 197 and width 150 gives 156; top and height stay.
    EXPECT_EQ(frames[0]->geometry(), QRect(197, 27, 156, 56));
}

TEST_F(EditMode, RubberBandMarksTheHandlesItTouches) {
    auto* a = Add(QRect(20, 20, 100, 50));
    auto* b = Add(QRect(200, 20, 100, 50));
    auto* c = Add(QRect(20, 200, 100, 50));
    using V = std::vector<TQDElement*>;

    OnOverlay(QEvent::MouseButtonPress, QPoint(10, 10));
    OnOverlay(QEvent::MouseMove, QPoint(120, 30));
    OnOverlay(QEvent::MouseMove, QPoint(250, 40));
    OnOverlay(QEvent::MouseButtonRelease, QPoint(250, 40));
    // The band from (10, 10) to (250, 40) touches a and b, both at y 20, but not c at y 200.
    EXPECT_EQ(MarkedInstruments(), (V{a, b}));

    // With Shift a second band adds to the marks.
    OnOverlay(QEvent::MouseButtonPress, QPoint(5, 190), Qt::LeftButton, Qt::ShiftModifier);
    OnOverlay(QEvent::MouseMove, QPoint(30, 210), Qt::LeftButton, Qt::ShiftModifier);
    OnOverlay(QEvent::MouseButtonRelease, QPoint(30, 210), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(MarkedInstruments(), (V{a, b, c}));

    // A press without a drag marks nothing.
    OnOverlay(QEvent::MouseButtonPress, QPoint(400, 400));
    // A move of (2, 1) makes no band and, like a click on empty space, leaves nothing marked.
    OnOverlay(QEvent::MouseButtonRelease, QPoint(402, 401));
    EXPECT_TRUE(MarkedInstruments().empty());
}

TEST_F(EditMode, MarksStopAtOneHundred) {
    std::vector<TQDElement*> all;
    for (int i = 0; i < 101; ++i)
        all.push_back(new TTestInstrument(TSheet::Current()));
    Process();
    for (TQDElement* e : all)
        TEditPanel::MarkInstrument(e);
    // 101 instruments are marked in turn; the count stops at kMaxMarked and the last one's handle
    // stays unmarked.
    EXPECT_EQ(TEditPanel::MarkedCount(), TEditPanel::kMaxMarked);
    EXPECT_FALSE(HandleOf(all.back())->Marked());
}

TEST_F(EditMode, AClickWithoutMoveOpensThePageOfASingleMark) {
    auto* a = Add(QRect(10, 10, 100, 50));
    auto* b = Add(QRect(200, 10, 100, 50));
    const QPoint p = HandleOf(a)->geometry().center();
    OnHandle(a, QEvent::MouseButtonPress, p);
    // A move of (4, -4) stays in the dead zone (see InsideDeadZone), so the release counts as a
    // click: a's page opens and a stays where it was.
    OnHandle(a, QEvent::MouseMove, p + QPoint(4, -4));
    OnHandle(a, QEvent::MouseButtonRelease, p + QPoint(4, -4));
    EXPECT_EQ(shown, std::vector<TQDElement*>{a});
    EXPECT_EQ(a->pos(), QPoint(10, 10));

    const int hides = propertyHides;
    // A Ctrl click that makes a second mark hides the page instead of showing another one.
    ClickHandle(b, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_GT(propertyHides, hides);
    EXPECT_EQ(TEditPanel::MarkedCount(), 2);
}

// ---------------------------------------------------------------- moving by mouse

struct DragCase {
    const char* name;
    // start is the instrument's top left, delta the pointer's movement, expected the top left
    // after the drop.
    QPoint start;
    QPoint delta;
    Qt::KeyboardModifiers mods;
    QPoint expected;
};

// Runs the same test for each DragCase; the instantiation names the cases by their name field.
class EditModeDrag : public EditMode, public ::testing::WithParamInterface<DragCase> {};

TEST_P(EditModeDrag, TheInstrumentMovesWhenTheDragEnds) {
    const DragCase c = GetParam();
    auto* a = Add(QRect(c.start, QSize(100, 50)));
    // Not released: the checks below run while the button is still down.
    DragHandle(a, c.delta, c.mods, false);
    // During the drag only the handle moves, and its frame is hidden.
    EXPECT_EQ(a->pos(), c.start);
    EXPECT_EQ(HandleOf(a)->pos(), c.expected);
    // A drag that stays in the dead zone moves nothing, and the frame stays visible.
    const bool dragging = c.expected != c.start;
    EXPECT_EQ(VisibleFrames(Overlay()), dragging ? 0 : 1);
    // Released at the handle's current centre, wherever the drag has put it.
    OnHandle(a, QEvent::MouseButtonRelease, HandleOf(a)->geometry().center(), Qt::LeftButton,
             c.mods);
    EXPECT_EQ(a->pos(), c.expected);
    EXPECT_EQ(HandleOf(a)->geometry(), a->geometry());
    EXPECT_EQ(VisibleFrames(Overlay()), 1);
}

// Worked: Plain (40, 30) + (37, 12) = (77, 42); in the Ctrl cases the plain result is taken down
// to a multiple of ten: 37 gives 30, 18 gives 10, 75 gives 70.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditModeDrag,
    ::testing::Values(DragCase{"Plain", {40, 30}, {37, 12}, Qt::NoModifier, {77, 42}},
                      DragCase{"InsideDeadZone", {40, 30}, {4, -4}, Qt::NoModifier, {40, 30}},
                      DragCase{"CtrlSnapsToGrid", {23, 30}, {14, 0}, Qt::ControlModifier, {30, 30}},
                      DragCase{
                          "CtrlSnapsBothAxes", {23, 47}, {-5, 28}, Qt::ControlModifier, {10, 70}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditMode, DraggingSeveralMarksMovesEveryInstrumentByTheOffset) {
    auto* a = Add(QRect(20, 20, 100, 50));
    auto* b = Add(QRect(200, 100, 100, 50));
    auto* c = Add(QRect(400, 300, 100, 50)); // not marked
    ClickHandle(a);
    const int hides = propertyHides;
    const std::size_t pages = shown.size();
    // Shift keeps the marks without the grid that Ctrl brings.
    DragHandle(b, QPoint(30, 40), Qt::ShiftModifier);
    // Both marked instruments move by the same (30, 40): a from (20, 20), b from (200, 100); c was
    // not marked and stays.
    EXPECT_EQ(a->pos(), QPoint(50, 60));
    EXPECT_EQ(b->pos(), QPoint(230, 140));
    EXPECT_EQ(c->pos(), QPoint(400, 300));
    for (TQDElement* e : {static_cast<TQDElement*>(a), static_cast<TQDElement*>(b)})
        EXPECT_EQ(HandleOf(e)->geometry(), e->geometry());
    EXPECT_GT(propertyHides, hides); // a drag hides the page
    // No page is shown after the drag.
    EXPECT_EQ(shown.size(), pages);
}

TEST_F(EditMode, ARightDragMovesNothing) {
    auto* a = Add(QRect(20, 20, 100, 50));
    const QPoint p = HandleOf(a)->geometry().center();
    OnHandle(a, QEvent::MouseButtonPress, p, Qt::RightButton);
    OnHandle(a, QEvent::MouseMove, p + QPoint(40, 40), Qt::RightButton);
    OnHandle(a, QEvent::MouseButtonRelease, p + QPoint(40, 40), Qt::RightButton);
    EXPECT_EQ(a->pos(), QPoint(20, 20));
    EXPECT_EQ(HandleOf(a)->pos(), QPoint(20, 20));
    // Only the left button drags; after the pointer has moved, the right release opens no menu
    // either.
    EXPECT_FALSE(view->HandleMenu->isVisible());
}

// ---------------------------------------------------------------- moving by keys

struct ArrowCase {
    int key;
    QPoint start;
    // expected is where the instrument starting at start lands after one key press.
    QPoint expected;
    QPoint second; // where a second marked instrument at (205, 105) goes
};

class EditModeArrows : public EditMode, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(EditModeArrows, StepToTheNextMultipleOfTen) {
    const ArrowCase c = GetParam();
    auto* a = Add(QRect(c.start, QSize(100, 50)));
    auto* b = Add(QRect(QPoint(205, 105), QSize(100, 50)));
    ClickHandle(a);
    ClickHandle(b, Qt::LeftButton, Qt::ControlModifier);
    // One key moves each marked instrument.
    PressKey(c.key);
    EXPECT_EQ(a->pos(), c.expected);
    EXPECT_EQ(b->pos(), c.second);
    EXPECT_EQ(HandleOf(a)->geometry(), a->geometry());
    EXPECT_EQ(VisibleFrames(Overlay()), 2);
}

// Each key goes to the next multiple of ten its way: left from 30 to 20 and from 31 to 30, right
// from 30 or 31 to 40, up from 5 to 0; at 0 Left stays at 0. The second instrument at (205, 105)
// goes to 200, 210, 100 or 110.
INSTANTIATE_TEST_SUITE_P(Keys, EditModeArrows,
                         ::testing::Values(ArrowCase{Qt::Key_Left, {30, 40}, {20, 40}, {200, 105}},
                                           ArrowCase{Qt::Key_Left, {31, 40}, {30, 40}, {200, 105}},
                                           ArrowCase{Qt::Key_Left, {0, 40}, {0, 40}, {200, 105}},
                                           ArrowCase{Qt::Key_Right, {30, 40}, {40, 40}, {210, 105}},
                                           ArrowCase{Qt::Key_Right, {31, 40}, {40, 40}, {210, 105}},
                                           ArrowCase{Qt::Key_Up, {30, 40}, {30, 30}, {205, 100}},
                                           ArrowCase{Qt::Key_Up, {30, 5}, {30, 0}, {205, 100}},
                                           ArrowCase{
                                               Qt::Key_Down, {30, 35}, {30, 40}, {205, 110}}));

TEST_F(EditMode, KeysReachTheViewOnlyWhileNothingIsMarked) {
    auto* a = Add(QRect(30, 40, 100, 50));
    PressKey(Qt::Key_Right); // no mark: nothing moves, the sheet may scroll
    EXPECT_EQ(a->pos(), QPoint(30, 40));
    // With nothing marked, Ctrl+S reaches the window, which asks for a name.
    PressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);

    // The window's shortcuts come first, marked or not; edit mode keeps the other keys.
    ClickHandle(a);
    PressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 2);
    // With a mark, Ctrl+C hands the marked instruments to the host's copy hook.
    PressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copied, std::vector<TQDElement*>{a});

    // A click on empty space clears the mark before the next keys.
    OnOverlay(QEvent::MouseButtonPress, QPoint(500, 300));
    OnOverlay(QEvent::MouseButtonRelease, QPoint(500, 300));
    PressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 3);
    PressKey(Qt::Key_C, Qt::ControlModifier); // nothing marked: nothing copied
    EXPECT_EQ(copied.size(), 1u);
    // Ctrl+V pastes with nothing marked.
    PressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pastes, 1);
}

TEST_F(EditMode, KeysOutsideEditModeDoNothing) {
    auto* a = Add(QRect(30, 40, 100, 50));
    ClickHandle(a);
    // a was marked before the switch; in run mode arrows, Delete and Ctrl+V still change nothing.
    SelectPage(piRun);
    PressKey(Qt::Key_Right);
    PressKey(Qt::Key_Delete);
    PressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(a->pos(), QPoint(30, 40));
    EXPECT_EQ(TSheet::Current()->Elements().size(), 1u);
    EXPECT_EQ(pastes, 0);
}

// ---------------------------------------------------------------- deleting

TEST_F(EditMode, DeleteRemovesEveryMarkedInstrument) {
    auto* a = Add(QRect(10, 10, 100, 50));
    auto* b = Add(QRect(200, 10, 100, 50));
    auto* c = Add(QRect(10, 200, 100, 50));
    auto* keep = Add(QRect(300, 300, 100, 50));
    ClickHandle(a);
    ClickHandle(b, Qt::LeftButton, Qt::ControlModifier);
    ClickHandle(c, Qt::LeftButton, Qt::ControlModifier);
    const int hides = propertyHides;
    // Removes the three marked instruments with their handles and marks, keeps the unmarked one,
    // and hides the property page.
    PressKey(Qt::Key_Delete);
    EXPECT_EQ(TSheet::Current()->Elements(), std::vector<TQDElement*>{keep});
    ASSERT_EQ(Overlay()->Handles().size(), 1u);
    EXPECT_EQ(Overlay()->Handles()[0]->Instrument(), keep);
    EXPECT_EQ(TEditPanel::MarkedCount(), 0);
    EXPECT_EQ(VisibleFrames(Overlay()), 0);
    EXPECT_GT(propertyHides, hides);
}

TEST_F(EditMode, ARightClickMarksOnlyThatInstrumentBeforeTheMenu) {
    auto* a = Add(QRect(10, 10, 100, 50));
    auto* b = Add(QRect(200, 10, 100, 50));
    auto* c = Add(QRect(10, 200, 100, 50));
    ClickHandle(a);
    ClickHandle(b, Qt::LeftButton, Qt::ControlModifier);
    // A right click on the unmarked c replaces the marks of a and b with c alone, opens the handle
    // menu and makes c its handle.
    ClickHandle(c, Qt::RightButton);
    EXPECT_TRUE(view->HandleMenu->isVisible());
    EXPECT_EQ(TEditPanel::MenuHandle(), HandleOf(c));
    view->HandleMenu->hide();
    // The menu is hidden and its item triggered directly; only c goes, and the menu handle is
    // cleared afterwards.
    view->MenuItem_Del->trigger();
    EXPECT_EQ(TSheet::Current()->Elements(), (std::vector<TQDElement*>{a, b}));
    EXPECT_EQ(TEditPanel::MenuHandle(), nullptr);
}

TEST_F(EditMode, TheRibbonButtonDeletesTheMarkedInstruments) {
    auto* a = Add(QRect(10, 10, 100, 50));
    Add(QRect(200, 10, 100, 50));
    ClickHandle(a);
    Click(form->EditPage->ButtonDelete);
    // The ribbon button removes the one marked instrument and leaves the other.
    EXPECT_EQ(TSheet::Current()->Elements().size(), 1u);
}

// ---------------------------------------------------------------- menus and stacking

TEST_F(EditMode, StackingOrderFollowsTheMenu) {
    auto* a = Add(QRect(10, 10, 100, 50));
    auto* b = Add(QRect(50, 30, 100, 50)); // overlaps a
    QWidget* canvas = TSheet::Current()->Canvas();
    auto stackIndex = [](QWidget* w) {
        // A widget's index among its parent's children is its stacking place: a higher index lies
        // above.
        return w->parentWidget()->children().indexOf(static_cast<QObject*>(w));
    };
    using V = std::vector<TQDElement*>;

    ClickHandle(a, Qt::RightButton);
    view->HandleMenu->hide();
    // To front puts a last in the sheet's list and above b, as an instrument and as a handle.
    view->MenuItem_ToFront->trigger();
    EXPECT_EQ(TSheet::Current()->Elements(), (V{b, a}));
    EXPECT_GT(stackIndex(a), stackIndex(b));
    EXPECT_GT(stackIndex(HandleOf(a)), stackIndex(HandleOf(b)));
    EXPECT_EQ(canvas->childAt(QPoint(60, 40)), HandleOf(a)); // overlay still in front

    // To back puts a first again, and at the overlap point b's handle now answers.
    view->MenuItem_ToBack->trigger();
    EXPECT_EQ(TSheet::Current()->Elements(), (V{a, b}));
    EXPECT_LT(stackIndex(a), stackIndex(b));
    EXPECT_EQ(canvas->childAt(QPoint(60, 40)), HandleOf(b));

    // Without the overlay the instrument in front takes the click.
    SelectPage(piRun);
    QWidget* hit = canvas->childAt(QPoint(60, 40));
    EXPECT_TRUE(hit == b || b->isAncestorOf(hit));
}

TEST_F(EditMode, MenuCopyAndPasteGoToTheClipboardHooks) {
    auto* a = Add(QRect(10, 10, 100, 50));
    ClickHandle(a, Qt::RightButton);
    view->HandleMenu->hide();
    view->MenuItem_Copy->trigger();
    EXPECT_EQ(copied, std::vector<TQDElement*>{a});
    view->MenuItem_Paste->trigger();
    // The menu's paste goes to the host's paste hook.
    EXPECT_EQ(pastes, 1);

    OnOverlay(QEvent::MouseButtonPress, QPoint(400, 300), Qt::RightButton);
    OnOverlay(QEvent::MouseButtonRelease, QPoint(400, 300), Qt::RightButton);
    // A right click on empty space opens the background menu, whose "paste here" also goes to the
    // paste hook.
    EXPECT_TRUE(view->BackgroundMenu->isVisible());
    view->BackgroundMenu->hide();
    view->MenuItem_PasteHere->trigger();
    EXPECT_EQ(pastes, 2);
}

// ---------------------------------------------------------------- looks

TEST_F(EditMode, ScreenshotShowsHandlesInFrameColoursAndTheMark) {
    auto* empty = Add(QRect(20, 20, 120, 60));
    auto* broken = new TTestInstrument(TSheet::Current(), "#x");
    broken->setGeometry(180, 20, 120, 60);
    auto* good = new TTestInstrument(TSheet::Current(), "max(#1;#2)");
    good->setGeometry(340, 20, 120, 60);
    std::uint32_t blue = 0xFF0000;
    good->SetFrameColor(blue);
    for (TQDElement* e : {static_cast<TQDElement*>(empty), static_cast<TQDElement*>(broken),
                          static_cast<TQDElement*>(good)})
        CompileForTest(e);
    QWidget* canvas = TSheet::Current()->Canvas();
    // Points on each instrument's left frame, 3 pixels right of its left edge: 20 + 3, 180 + 3,
    // 340 + 3.
    const QPoint frameOf[] = {{23, 50}, {183, 50}, {343, 50}};

    SelectPage(piRun);
    SaveScreenshot(canvas, QStringLiteral("editmode_run"));
    const QImage run = canvas->grab().toImage();
    EXPECT_EQ(TColorOf(run.pixelColor(frameOf[0])), TQDElement::kCompileEmptyColor);
    EXPECT_EQ(TColorOf(run.pixelColor(frameOf[1])), TQDElement::kCompileErrorColor);
    // In run mode the frame shows the compile state; good's own frame colour does not show there.
    EXPECT_EQ(TColorOf(run.pixelColor(frameOf[2])), TQDElement::kCompileOkColor);

    // In edit mode the handles show the instruments with their own frame colours,
    // and the marked one has the marker frame around it.
    SelectPage(piEdit);
    ClickHandle(broken);
    Process();
    SaveScreenshot(canvas, QStringLiteral("editmode_edit"));
    const QImage edit = canvas->grab().toImage();
    EXPECT_EQ(TColorOf(edit.pixelColor(frameOf[0])), TQDElement::kDefaultFrameColor);
    EXPECT_EQ(TColorOf(edit.pixelColor(frameOf[1])), TQDElement::kDefaultFrameColor);
    EXPECT_EQ(TColorOf(edit.pixelColor(frameOf[2])), blue);
    EXPECT_EQ(TColorOf(edit.pixelColor(60, 50)), 0xFFFFFFu); // the instrument's fill
    // x 178 is 2 left of broken's edge at 180 and y 18 is 2 above its top at 20, both inside the
    // 3-pixel marker frame.
    EXPECT_EQ(TColorOf(edit.pixelColor(178, 50)), TEditPanel::kMarkerColor);
    EXPECT_EQ(TColorOf(edit.pixelColor(240, 18)), TEditPanel::kMarkerColor);
    // The same spot beside the unmarked instrument shows the edit background.
    EXPECT_EQ(TColorOf(edit.pixelColor(18, 50)), TSheetBackground::kEditColor); // unmarked
    EXPECT_EQ(TColorOf(edit.pixelColor(600, 300)), TSheetBackground::kEditColor);
}

TEST_F(EditMode, TypingASheetNameLeavesTheMarkedInstrumentsAlone) {
    auto* a = Add(QRect(30, 40, 100, 50));
    ClickHandle(a);
    view->Strip()->StartRename(0);
    QLineEdit* box = view->Strip()->RenameBox();
    ASSERT_TRUE(box->isVisible());
    box->setText(QStringLiteral("Blatt 1x"));
    box->setCursorPosition(7);
    Key(box, Qt::Key_Delete);
    Key(box, Qt::Key_Left);
    // Delete and Left act in the rename box ("Blatt 1x" loses its "x"), not on the marked
    // instrument, which is neither deleted nor moved.
    EXPECT_EQ(box->text(), QStringLiteral("Blatt 1"));
    EXPECT_EQ(TSheet::Current()->Elements(), std::vector<TQDElement*>{a});
    EXPECT_EQ(a->pos(), QPoint(30, 40));
}

// ---------------------------------------------------------------- as a user does it

namespace {
// An instrument that would react to the mouse if it ever got a press.
class TPressCounter : public TTestInstrument {
public:
    using TTestInstrument::TTestInstrument;
    // Counts presses that reach the instrument itself; the test expects none while its handle
    // covers it.
    int Presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++Presses; }
};
} // namespace

// Mouse and keys go to the window, which finds the widget under the pointer and the
// focus widget itself, as with a real pointer and keyboard.
TEST_F(EditMode, AUserDragsMovesAndDeletesAnInstrumentThroughTheWindow) {
    auto* a = new TPressCounter(TSheet::Current());
    a->setGeometry(40, 30, 120, 60);
    a->PropertyChanged();
    Process();
    QWindow* window = form->windowHandle();
    ASSERT_NE(window, nullptr);
    QWidget* canvas = TSheet::Current()->Canvas();
    auto mouse = [&](QEvent::Type type, QPoint canvasPoint, Qt::MouseButtons held) {
        // Canvas points are mapped into the window and the event goes to the QWindow, so Qt's own
        // delivery chooses the widget; a move carries no button, a press or release the left one.
        const QPointF p = canvas->mapTo(form.get(), canvasPoint);
        QMouseEvent e(type, p, p, window->mapToGlobal(p),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(window, &e);
    };
    // Press and release go to the window, so the focus widget gets the key, not a widget the test
    // chooses.
    auto key = [&](int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
    };

    mouse(QEvent::MouseButtonPress, {100, 60}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {120, 80}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {150, 100}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {150, 100}, Qt::NoButton);
    Process();
    EXPECT_EQ(a->Presses, 0);
    // The press at (100, 60) and the release at (150, 100) move a by (50, 40), from (40, 30) to
    // (90, 70), and the press never reaches a.
    EXPECT_EQ(a->pos(), QPoint(90, 70));

    key(Qt::Key_Right);
    key(Qt::Key_Down);
    // From (90, 70), Right and Down go to the next multiples of ten: (100, 80).
    EXPECT_EQ(a->pos(), QPoint(100, 80));

    // QPointer shows that Delete destroyed a.
    QPointer<TQDElement> gone = a;
    key(Qt::Key_Delete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(TSheet::Current()->Elements().empty());
}

TEST_F(EditMode, AnInstrumentFromThePaletteShowsItsOwnLookOnItsHandle) {
    if (!TQDElement::KindAvailable(ikNumericDisp)) GTEST_SKIP() << "no numeric display";
    Click(
        form->EditPage->PaletteButton(pgAnalogDigital)); // the palette enables the kinds that exist
    form->EditPage->PaletteAction(ikNumericDisp)->trigger();
    form->EditPage->Palette(pgAnalogDigital)->hide();
    Key(TSheet::Current(), Qt::Key_Return); // into view, where nothing stands
    Process();
    ASSERT_EQ(TSheet::Current()->Elements().size(), 1u);
    TQDElement* e = TSheet::Current()->Elements().front();
    ASSERT_NE(HandleOf(e), nullptr);
    EXPECT_EQ(HandleOf(e)->geometry(), e->geometry());
    const QImage look = e->grab().toImage();
    const QImage picture = HandleOf(e)->Picture().toImage();
    ASSERT_EQ(picture.size(), look.size());
    // Near the top-left corner, at the centre and near the bottom-right corner, the handle's
    // picture must equal a grab of the instrument.
    for (QPoint p : {QPoint(2, 2), QPoint(look.width() / 2, look.height() / 2),
                     QPoint(look.width() - 3, look.height() - 3)})
        EXPECT_EQ(picture.pixelColor(p), look.pixelColor(p)) << p.x() << "," << p.y();

    DragHandle(e, QPoint(60, 40));
    // Return placed it at (0, 0), so a drag of (60, 40) ends at (60, 40).
    EXPECT_EQ(e->pos(), QPoint(60, 40));
}
