// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of every kind of change to a project: after undo the saved text is byte
// for byte what it was before the change, after redo what it was after it. Gestures made
// with the mouse and keys are recorded by themselves, one step each.
#include "../support/WindowFixture.h"
#include "app/uSettings.h"
#include "instruments/uQDNumericDisp.h"
#include "ports/uUDPPort.h"
#include "workspace/uCopyPaste.h"
#include "workspace/uEditMode.h"
#include "workspace/uUndo.h"

#include <functional>

using namespace quandor_test;

namespace {

class UndoTest : public WindowFixture {
protected:
    // The file handling must exist, and the edit page is selected because marking, keys and
    // pasting act on it.
    void SetUp() override {
        WindowFixture::SetUp();
        files = FileHandling();
        ASSERT_NE(files, nullptr);
        form->TabBar->Select(piEdit);
        Process();
    }

public:
    // i must be below the number of sheets.
    TSheet* SheetAt(int i) const { return TSheet::List()[std::size_t(i)]; }
    // The run sheet's tab strip is where sheets are added, moved and deleted.
    TTabLeiste* Strip() const { return form->RunSheet->Strip(); }
    // The whole project as saved text; undo is judged by comparing this byte for byte.
    std::string Text() { return TFileLoad::SaveText(*files); }

    // The target sheet is made current while the display is created, and the previous current
    // sheet is restored afterwards.
    TQDElement* AddDisplay(TSheet* sheet, int x, int y, const std::string& denom) {
        TSheet* current = TSheet::Current();
        TSheet::SetCurrent(sheet);
        TQDElement* d = TQDElement::CreateKind(ikNumericDisp, sheet);
        TSheet::SetCurrent(current);
        std::string s = denom;
        d->SetDenom(s);
        d->SetLeft(x);
        d->SetTop(y);
        return d;
    }

    // Two sheets with three displays on the first and one on the second, and a UDP port.
    void BuildProject() {
        AddDisplay(SheetAt(0), 10, 10, "A");
        AddDisplay(SheetAt(0), 150, 10, "B");
        AddDisplay(SheetAt(0), 290, 10, "C");
        Strip()->AddTab();
        AddDisplay(SheetAt(1), 20, 40, "D");
        TUDPPort& udp = ProgramPorts().AddPort<TUDPPort>();
        udp.SetIp("127.0.0.1");
        udp.SetPort("16001");
        // Marks the built project as saved and requires an empty history, so each change becomes
        // the first and only step.
        files->MarkUnchanged();
        ASSERT_FALSE(files->Undo().CanUndo());
    }

    TQDElement* Element(int sheet, int index) const {
        return SheetAt(sheet)->Elements()[std::size_t(index)];
    }

    TFileHandling* files = nullptr;
};

// Each case starts from a fresh project, makes one change, and calls Record to take it as a step.
// Direct calls are not gestures, which record by themselves. Undo must restore the saved text and
// saved state, and redo must restore the text after the change.
TEST_F(UndoTest, EveryKindOfChangeIsUndoneAndRedoneToTheSameText) {
    const struct {
        const char* name;
        std::function<void(UndoTest&)> change;
    } cases[] = {
        {"instrument added", [](UndoTest&) { TQDElement::CreateKind(ikLed, TSheet::Current()); }},
        {"instrument deleted from the middle",
         [](UndoTest& t) {
             TEditPanel::MarkInstrument(t.Element(0, 1));
             TEditPanel::DeleteMarked();
         }},
        {"two instruments deleted",
         [](UndoTest& t) {
             TEditPanel::MarkInstrument(t.Element(0, 0));
             TEditPanel::MarkInstrument(t.Element(0, 2));
             TEditPanel::DeleteMarked();
         }},
        {"instruments moved by arrow key",
         [](UndoTest& t) {
             TEditPanel::MarkInstrument(t.Element(0, 0));
             TEditPanel::MarkInstrument(t.Element(0, 2));
             // Both marked instruments move with one key press.
             Key(TSheet::Current(), Qt::Key_Down);
         }},
        {"instrument resized",
         [](UndoTest& t) {
             int w = 333;
             t.Element(0, 1)->SetWidth(w);
             t.Element(0, 1)->PropertyChanged();
         }},
        {"property changed",
         [](UndoTest& t) {
             // The quotes in the name check that escaping in the saved text survives undo.
             std::string denom = "Druck \"Kessel\"";
             t.Element(0, 2)->SetDenom(denom);
             t.Element(0, 2)->PropertyChanged();
         }},
        {"instruments pasted",
         [](UndoTest& t) {
             TCopyPaste::Copy({t.Element(0, 0), t.Element(0, 1)});
             TEditPanel::Paste();
         }},
        {"instrument brought to the front",
         [](UndoTest& t) {
             TEditPanel::ToFront(qobject_cast<TEditComp*>(t.Element(0, 0)->EditComp.data()));
         }},
        {"sheet added", [](UndoTest& t) { t.Strip()->AddTab(); }},
        {"sheet renamed",
         [](UndoTest& t) {
             std::string name = "Kessel";
             t.SheetAt(1)->SetName(name);
         }},
        {"sheet moved", [](UndoTest& t) { t.Strip()->MoveLeft(1); }},
        {"sheet deleted", [](UndoTest& t) { t.Strip()->DeleteTab(0); }},
        {"sheet background",
         [](UndoTest& t) {
             std::uint32_t c = 0x123456;
             t.SheetAt(0)->SetBckColor(c);
         }},
        {"port added", [](UndoTest&) { ProgramPorts().AddPort<TUDPPort>(); }},
        {"port changed",
         [](UndoTest&) { static_cast<TUDPPort&>(ProgramPorts().Port(0)).SetPort("16099"); }},
        {"port removed", [](UndoTest&) { ProgramPorts().Remove(ProgramPorts().Port(0)); }},
        {"general setting",
         [](UndoTest&) {
             // Reads the current value and stores its opposite, so the text differs whatever the
             // setting was.
             bool on = false;
             TSettings::Instance()->GetShowCompileState(on);
             on = !on;
             TSettings::Instance()->SetShowCompileState(on);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files->New();
        BuildProject();
        const std::string before = Text();
        c.change(*this);
        TUndo& undo = files->Undo();
        undo.Record();
        const std::string after = Text();
        ASSERT_NE(before, after);
        ASSERT_TRUE(undo.CanUndo());
        EXPECT_FALSE(undo.IsAtSavedState());
        ASSERT_TRUE(undo.Undo());
        EXPECT_EQ(Text(), before);
        EXPECT_TRUE(undo.IsAtSavedState());
        EXPECT_FALSE(files->Changed());
        ASSERT_TRUE(undo.Redo());
        EXPECT_EQ(Text(), after);
        ASSERT_TRUE(undo.Undo());
        EXPECT_EQ(Text(), before);
        // The project still works after the history walked it: a further change records.
        AddDisplay(TSheet::Current(), 500, 500, "E");
        EXPECT_TRUE(undo.Record());
    }
}

TEST_F(UndoTest, AGestureIsOneStepAndTheKeysWalkTheHistory) {
    BuildProject();
    const std::string start = Text();
    TQDElement* a = Element(0, 0);
    TQDElement* b = Element(0, 1);
    auto* ha = qobject_cast<TEditComp*>(a->EditComp.data());
    ASSERT_NE(ha, nullptr);
    // Both marked, then dragged by one of them: one step however many instruments moved.
    TEditPanel::MarkInstrument(b);
    // With Control held, pressing on a's handle adds a to the marks, so b and a move together.
    SendMouse(ha, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::ControlModifier);
    // Handle coordinates: the handle follows the pointer only from the first move on.
    SendMouse(ha, QEvent::MouseMove, QPoint(55, 55), Qt::LeftButton);
    SendMouse(ha, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    Process();
    ASSERT_EQ(a->pos(), QPoint(60, 60));
    ASSERT_EQ(b->pos(), QPoint(200, 60));
    const std::string moved = Text();
    EXPECT_EQ(files->Undo().Stack().Depth(), 1u);

    // Delete by key: a second step.
    TEditPanel::ClearMarks();
    TEditPanel::MarkInstrument(Element(0, 2));
    Key(TSheet::Current(), Qt::Key_Delete);
    Process();
    EXPECT_EQ(files->Undo().Stack().Depth(), 2u);
    EXPECT_EQ(SheetAt(0)->Elements().size(), 2u);

    // Undo is driven from the action, the button and then redo, to show that each of them walks
    // the same history.
    auto* edit = static_cast<TEditPage*>(form->Pages()[piEdit]);
    edit->ActionUndo->trigger();
    EXPECT_EQ(SheetAt(0)->Elements().size(), 3u);
    EXPECT_EQ(Text(), moved);
    emit edit->ButtonUndo->clicked();
    EXPECT_EQ(Text(), start);
    // At the start of the history, undo is disabled and redo is enabled.
    EXPECT_FALSE(edit->ButtonUndo->isEnabled());
    EXPECT_TRUE(edit->ButtonRedo->isEnabled());
    edit->ActionRedo->trigger();
    EXPECT_EQ(Text(), moved);
    // The instruments on the sheet are the ones the text names, at their places.
    EXPECT_EQ(Element(0, 0)->pos(), QPoint(60, 60));
    EXPECT_EQ(Element(0, 1)->pos(), QPoint(200, 60));
}

} // namespace
