// SPDX-License-Identifier: GPL-3.0-or-later
// Copy and paste of instruments through the clipboard: the clones, where they go and
// what they carry, and the clipboard contents that must paste nothing.
#include "support/WindowFixture.h"

#include "app/uFileHandling.h"
#include "instruments/uQDKinds.h"
#include "workspace/uCopyPaste.h"
#include "workspace/uEditMode.h"

#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

using namespace quandor_test;

namespace {

// One instrument as a project file holds it.
struct OneElement : TFLProject {
    explicit OneElement(TQDElement* e) : element(e) {}
    TQDElement* element;
    TFLSection GeneralSettings() override { return {}; }
    int InterfaceCount() override { return 0; }
    TFLSection Interface(int) override { return {}; }
    int SheetCount() override { return 1; }
    TFLSection Sheet(int) override { return {}; }
    int ElementCount(int) override { return 1; }
    TFLSection Element(int, int) override { return {element->EntrySet, element, false}; }
};

// Every entry the instrument writes; without its position when asked.
std::string Entries(TQDElement* e, bool withPosition = true) {
    OneElement project(e);
    const std::string text = TFileLoad::SaveText(project);
    std::string kept;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find('\n', from);
        if (to == std::string::npos) to = text.size() - 1;
        const std::string line = text.substr(from, to - from + 1);
        if (withPosition || !line.starts_with("position ")) kept += line;
        from = to + 1;
    }
    return kept;
}

// The instruments of a sheet that the user sees (no inner output parts).
std::vector<TQDElement*> Instruments(TSheet* sheet) {
    std::vector<TQDElement*> list;
    for (TQDElement* e : sheet->Elements())
        if (!e->IsOutputPart) list.push_back(e);
    return list;
}

void SetClipboard(const QString& format, const QByteArray& data) {
    auto* mime = new QMimeData;
    mime->setData(format, data);
    QGuiApplication::clipboard()->setMimeData(mime);
}

QByteArray Words(std::initializer_list<std::uint64_t> words) {
    QByteArray data;
    for (std::uint64_t w : words) {
        char bytes[8];
        qToLittleEndian(w, bytes);
        data.append(bytes, 8);
    }
    return data;
}

class CopyPaste : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        SelectPage(piEdit);
        QGuiApplication::clipboard()->clear();
    }

    TQDElement* Add(TInstrumentKind kind, QRect bounds, const std::string& source) {
        TQDElement* e = TQDElement::CreateKind(kind, TSheet::Current());
        int v = bounds.x();
        e->SetLeft(v);
        v = bounds.y();
        e->SetTop(v);
        v = bounds.width();
        e->SetWidth(v);
        v = bounds.height();
        e->SetHeight(v);
        std::string s = source;
        e->SetSourceText(s);
        e->PropertyChanged();
        return e;
    }

    void CtrlKey(int key) {
        Key(TSheet::Current(), key, Qt::ControlModifier);
        Process();
    }

    void ToNewSheet() {
        form->RunSheet->Strip()->AddTab();
        form->RunSheet->Strip()->SelectTab(form->RunSheet->Strip()->Count() - 1);
        Process();
    }
};

TEST_F(CopyPaste, MarkedInstrumentsAreClonedOntoTheCurrentSheetAndSurviveTheFile) {
    TQDElement* a = Add(ikNumericDisp, QRect(30, 40, 220, 60), "#5*2");
    TQDElement* b = Add(ikNumericOut, QRect(300, 40, 180, 40), "#9");
    TQDElement* c = Add(ikRemoteLabel, QRect(30, 200, 150, 30), "#7");
    TSheet* first = TSheet::Current();
    for (TQDElement* e : {c, a, b})
        TEditPanel::MarkInstrument(e);
    CtrlKey(Qt::Key_C);
    // The clones take the settings the instruments have when pasting.
    std::string changed = "#6+1";
    a->SetSourceText(changed);

    ToNewSheet();
    CtrlKey(Qt::Key_V);
    TSheet* second = TSheet::Current();
    ASSERT_NE(second, first);
    const std::vector<TQDElement*> originals = {a, b, c};
    const std::vector<TQDElement*> clones = Instruments(second);
    ASSERT_EQ(clones.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(clones[i]->Kind(), originals[i]->Kind());
        // Offset from the original, as a keyboard paste puts it.
        EXPECT_EQ(clones[i]->pos(), originals[i]->pos() + QPoint(20, 20));
        EXPECT_EQ(clones[i]->size(), originals[i]->size());
        EXPECT_EQ(Entries(clones[i], false), Entries(originals[i], false));
        EXPECT_NE(clones[i]->Serial(), originals[i]->Serial());
    }
    EXPECT_EQ(clones[0]->Source, "#6+1");
    EXPECT_EQ(Instruments(first).size(), 3u);
    EXPECT_EQ(a->pos(), QPoint(30, 40));
    // The copies are marked, ready to be moved on.
    EXPECT_EQ(TEditPanel::MarkedInstruments(), clones);

    // Saved and opened again: both sheets with every setting.
    std::vector<std::vector<std::string>> saved;
    for (TSheet* sheet : TSheet::List()) {
        saved.emplace_back();
        for (TQDElement* e : Instruments(sheet))
            saved.back().push_back(Entries(e));
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("copies.qndr"));
    TFileHandling* files = FileHandling();
    files->AskSaveFileName = [file] { return file; };
    files->AskOpenFileName = [file] { return file; };
    files->SaveAs();
    files->New();
    ASSERT_EQ(TSheet::List().size(), 1u);
    files->Open();
    Process();
    ASSERT_EQ(TSheet::List().size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
        const std::vector<TQDElement*> read = Instruments(TSheet::List()[s]);
        ASSERT_EQ(read.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Entries(read[i]), saved[s][i]) << "sheet " << s << ", instrument " << i;
    }
    TFileLoad::ProjectFileName.clear();
    TFileLoad::ProjectPath.clear();
}

TEST_F(CopyPaste, EachPasteLandsApartFromTheOthersOrWhereTheMenuWasOpened) {
    TQDElement* a = Add(ikNumericDisp, QRect(80, 90, 240, 70), "#1");
    TQDElement* b = Add(ikNumericDisp, QRect(380, 90, 240, 70), "#2");
    TEditPanel::MarkInstrument(a);
    TEditPanel::MarkInstrument(b);
    CtrlKey(Qt::Key_C);
    CtrlKey(Qt::Key_V);
    CtrlKey(Qt::Key_V); // the spot of the first copies is taken: one step further
    // Right-click on the empty sheet, "Einfügen": the copies' top left goes there, twice.
    QWidget* overlay = TSheet::Current()->EditOverlay();
    ASSERT_NE(overlay, nullptr);
    for (int i = 0; i < 2; ++i) {
        SendMouse(overlay, QEvent::MouseButtonPress, QPoint(300, 400), Qt::RightButton);
        SendMouse(overlay, QEvent::MouseButtonRelease, QPoint(300, 400), Qt::RightButton);
        form->RunSheet->BackgroundMenu->hide();
        form->RunSheet->MenuItem_PasteHere->trigger();
        Process();
    }
    const std::vector<TQDElement*> all = Instruments(TSheet::Current());
    ASSERT_EQ(all.size(), 10u);
    const QPoint expected[] = {{100, 110}, {400, 110}, {120, 130}, {420, 130},
                               {300, 400}, {600, 400}, {320, 420}, {620, 420}};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(all[i + 2]->geometry(), QRect(expected[i], QSize(240, 70))) << i;
    }
    EXPECT_EQ(a->geometry(), QRect(80, 90, 240, 70));
    EXPECT_EQ(TEditPanel::MarkedInstruments(), (std::vector<TQDElement*>{all[8], all[9]}));
}

TEST_F(CopyPaste, DuplicateCopiesTheMarkedInstrumentsOffsetByTheGridAndMarksThem) {
    TQDElement* a = Add(ikNumericDisp, QRect(80, 90, 240, 70), "#1");
    TQDElement* b = Add(ikLed, QRect(400, 90, 40, 40), "#2");
    TEditPanel::MarkInstrument(a);
    TEditPanel::MarkInstrument(b);
    CtrlKey(Qt::Key_D);
    CtrlKey(Qt::Key_D); // the copies of the copies
    const std::vector<TQDElement*> all = Instruments(TSheet::Current());
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[2]->geometry(), QRect(90, 100, 240, 70));
    EXPECT_EQ(all[3]->pos(), QPoint(410, 100));
    EXPECT_EQ(all[4]->geometry(), QRect(100, 110, 240, 70));
    EXPECT_EQ(all[5]->Kind(), ikLed);
    EXPECT_EQ(all[5]->Source, "#2");
    EXPECT_EQ(TEditPanel::MarkedInstruments(), (std::vector<TQDElement*>{all[4], all[5]}));
}

// A reference names the instrument it was taken from or none: a paste never reaches an
// instrument that is gone, one made later (perhaps at the same address), nor one named
// by another program or another run of this one.
TEST_F(CopyPaste, ClipboardContentsThatPasteNothing) {
    TQDElement* kept = Add(ikNumericDisp, QRect(100, 100, 200, 50), "#1");
    const QString format = QString::fromLatin1(TCopyPaste::kFormat);
    struct Case {
        const char* what;
        std::function<void()> fill;
    };
    const Case cases[] = {
        {"the copied instrument was deleted",
         [&] {
             TQDElement* gone = Add(ikNumericDisp, QRect(10, 10, 200, 50), "#2");
             TCopyPaste::Copy({gone});
             const std::uint64_t serial = gone->Serial();
             delete gone;
             TQDElement* later = Add(ikNumericDisp, QRect(10, 10, 200, 50), "#2");
             EXPECT_NE(later->Serial(), serial);
             delete later;
         }},
        {"a text from another program",
         [] { QGuiApplication::clipboard()->setText(QStringLiteral("#5F1;")); }},
        {"a reference of another run",
         [&] {
             std::vector<std::uint64_t> ours;
             TCopyPaste::Copy({kept});
             ASSERT_TRUE(TCopyPaste::Paste(ours));
             const QByteArray data = QGuiApplication::clipboard()->mimeData()->data(format);
             const std::uint64_t token = qFromLittleEndian<std::uint64_t>(data.constData());
             SetClipboard(format, Words({token + 1, kept->Serial()}));
         }},
        {"a 4-byte address", [&] { SetClipboard(format, QByteArray(4, '\x01')); }},
        {"no reference after the run's number",
         [&] {
             TCopyPaste::Copy({kept});
             SetClipboard(format, QGuiApplication::clipboard()->mimeData()->data(format).left(8));
         }},
        {"an empty entry", [&] { SetClipboard(format, QByteArray()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fill();
        const std::size_t before = TSheet::Current()->Elements().size();
        CtrlKey(Qt::Key_V);
        EXPECT_EQ(TSheet::Current()->Elements().size(), before);
    }
    // The same clipboard path pastes when the reference is good.
    TCopyPaste::Copy({kept});
    CtrlKey(Qt::Key_V);
    EXPECT_EQ(Instruments(TSheet::Current()).size(), 2u);
}

TEST_F(CopyPaste, APasteOrALoadStopsAtAFullSheetAndCountsWhatItLeftOut) {
    // References to one instrument many times over, as any program on the desktop can put
    // them on the clipboard: the sheet takes what it holds, no more.
    TInstrumentHost::SetMaxInstruments(5);
    TQDElement* source = Add(ikNumericDisp, QRect(10, 10, 80, 30), "#1");
    const QByteArray many = TCopyPaste::Encode(std::vector<std::uint64_t>(1000, source->Serial()));
    SetClipboard(QString::fromLatin1(TCopyPaste::kFormat), many);
    int refused = 0;
    EXPECT_EQ(TCopyPaste::PasteAction(&refused).size(), 4u);
    EXPECT_EQ(refused, 1000 - 4);
    EXPECT_EQ(int(Instruments(TSheet::Current()).size()), 5);
    EXPECT_EQ(TQDElement::CreateKind(ikNumericDisp, TSheet::Current()), nullptr);

    // Read from a file: the sections beyond are counted, not made.
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += "QDNUMERICDISP\nsize x=80 y=30\n";
    TFileLoad::LoadText(text);
    EXPECT_EQ(TFileLoad::LastRead.Refused, 3);
    TInstrumentHost::SetMaxInstruments(TInstrumentHost::kMaxInstruments);
}

TEST_F(CopyPaste, TheMenuCopiesItsInstrumentWithTheOtherMarkedOnes) {
    TQDElement* a = Add(ikNumericDisp, QRect(10, 10, 200, 50), "#1");
    TQDElement* b = Add(ikNumericDisp, QRect(10, 100, 200, 50), "#2");
    TQDElement* c = Add(ikNumericDisp, QRect(10, 200, 200, 50), "#3");
    std::vector<std::uint64_t> serials;

    // A right click without Ctrl marks only its instrument.
    TEditComp* handle = qobject_cast<TEditComp*>(c->EditComp.data());
    ASSERT_NE(handle, nullptr);
    TEditPanel::MarkInstrument(a);
    SendMouse(handle, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton);
    SendMouse(handle, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton);
    form->RunSheet->HandleMenu->hide();
    form->RunSheet->MenuItem_Copy->trigger();
    ASSERT_TRUE(TCopyPaste::Paste(serials));
    EXPECT_EQ(serials, std::vector<std::uint64_t>{c->Serial()});

    // With Ctrl the marks stay, and all go, in stacking order.
    SendMouse(qobject_cast<TEditComp*>(a->EditComp.data()), QEvent::MouseButtonPress, QPoint(5, 5),
              Qt::RightButton, Qt::ControlModifier);
    SendMouse(qobject_cast<TEditComp*>(a->EditComp.data()), QEvent::MouseButtonRelease,
              QPoint(5, 5), Qt::RightButton, Qt::ControlModifier);
    form->RunSheet->HandleMenu->hide();
    form->RunSheet->MenuItem_Copy->trigger();
    ASSERT_TRUE(TCopyPaste::Paste(serials));
    EXPECT_EQ(serials, (std::vector<std::uint64_t>{a->Serial(), c->Serial()}));
    (void)b;
}

// A kind chosen from the palette waits for a click on the sheet; Return puts it at the
// first free spot in view instead, Escape drops it. Placed, it is marked and its
// properties show.
TEST_F(CopyPaste, ANewInstrumentGoesWhereTheUserNextClicks) {
    if (!TQDElement::KindAvailable(ikNumericDisp)) GTEST_SKIP() << "no numeric display";
    TQDElement* first = Add(ikNumericDisp, QRect(0, 0, 200, 50), "#1");
    QWidget* overlay = TSheet::Current()->EditOverlay();
    ASSERT_NE(overlay, nullptr);
    auto place = [] {
        TEditPanel::BeginPlacement(
            [](TSheet* sheet) { return TQDElement::CreateKind(ikNumericDisp, sheet); });
    };
    place();
    EXPECT_EQ(overlay->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(Instruments(TSheet::Current()).size(), 1u) << "nothing before the click";
    Click(overlay, Qt::LeftButton, QPoint(347, 253));
    std::vector<TQDElement*> all = Instruments(TSheet::Current());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->pos(), QPoint(340, 250)); // on the grid
    EXPECT_EQ(TEditPanel::MarkedInstruments(), std::vector<TQDElement*>{all[1]});
    EXPECT_EQ(overlay->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(form->PanelProperties->isVisible());

    place();
    Key(TSheet::Current(), Qt::Key_Return);
    all = Instruments(TSheet::Current());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_FALSE(all[2]->geometry().intersects(first->geometry()));
    EXPECT_FALSE(all[2]->geometry().intersects(all[1]->geometry()));
    EXPECT_EQ(all[2]->pos().y(), 0) << "the first row with room";

    place();
    Key(TSheet::Current(), Qt::Key_Escape);
    Click(overlay, Qt::LeftButton, QPoint(500, 500));
    EXPECT_EQ(Instruments(TSheet::Current()).size(), 3u);
}

} // namespace
