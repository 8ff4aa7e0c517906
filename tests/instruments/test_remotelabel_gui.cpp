// The remote label: the texts it shows and when, its compile rule, its layout, its
// entry set and page.
#include "support/WindowFixture.h"

#include "ui/uFont.h"
#include "instruments/uQDRemoteLabel.h"
#include "project/uFileLoader.h"
#include "workspace/uEERows.h"

using namespace quandor_test;

class RemoteLabel : public WindowFixture {
protected:
    TQDRemoteLabel* Make(const std::string& source = "#5") {
        auto* r = new TQDRemoteLabel(TSheet::Current());
        std::string s = source;
        r->SetSourceText(s);
        return r;
    }
    static QString Shown(TQDRemoteLabel* r) { return r->Label->text(); }
    // As a receive thread delivers it: stored, drawn only at the next tick.
    static void Receive(const char* command) { Terminal->ProcessCommand(command, nullptr, false); }
    void Tick() { form->Hub->InstrumentRefresh(); }
};

TEST_F(RemoteLabel, StartsAsTheKindSays) {
    TQDRemoteLabel* r = Make("");
    EXPECT_EQ(r->size(), QSize(200, 50));
    EXPECT_EQ(r->IOKind, ioTextInput);
    EXPECT_TRUE(r->HasDisplay);
    EXPECT_EQ(Shown(r), QStringLiteral("leer"));
    EXPECT_EQ(r->Frame->Fill(), 0xFFFFFFu);
    EXPECT_EQ(r->Label->font().pointSize(), 12);
    EXPECT_EQ(r->Label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(r->Label->wordWrap());
    EXPECT_EQ(r->Label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(r->Label->geometry(), QRect(6, 6, 188, 38));
    EXPECT_EQ(r->EntrySet, TFileLoad::FindSet("QDREMOTELABEL"));
    EXPECT_NE(r->GetPropertyListing(), nullptr);
}

struct ShowCase {
    const char* command;
    const char* shown;
};

class RemoteLabelShows : public RemoteLabel, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(RemoteLabelShows, TheLastTextAtTheNextTick) {
    const ShowCase c = GetParam();
    TQDRemoteLabel* r = Make("#5");
    SelectPage(piRun);
    Receive(c.command);
    EXPECT_EQ(Shown(r), QStringLiteral("leer"));
    Tick();
    EXPECT_EQ(Shown(r), QString::fromUtf8(c.shown)) << c.command;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RemoteLabelShows,
    ::testing::Values(ShowCase{"#5SEins;", "Eins"}, ShowCase{"#5S;", ""},
                      ShowCase{"#005SNull vorne;", "Null vorne"},
                      ShowCase{"#5S<b>kein</b> Markup;", "<b>kein</b> Markup"},
                      ShowCase{"#5SGrüße;", "Grüße"},
                      // Numbers, other channels and silent texts do not reach it.
                      ShowCase{"#5F3;", "leer"}, ShowCase{"#6SAnders;", "leer"},
                      ShowCase{"/#5SStill;", "leer"}));

TEST_F(RemoteLabel, OnlyTheLastTextBetweenTwoTicksIsDrawn) {
    TQDRemoteLabel* r = Make("#5");
    SelectPage(piRun);
    form->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected());
    Receive("#5SEins;");
    Receive("#5SZwei;");
    EXPECT_TRUE(WaitFor([&] { return Shown(r) == QStringLiteral("Zwei"); }, 2000));
    EXPECT_FALSE(r->ValueChanged);
}

TEST_F(RemoteLabel, AnExpressionIsNoValidSource) {
    TQDRemoteLabel* r = Make("#5+1");
    SelectPage(piRun);
    EXPECT_FALSE(r->InputOk);
    EXPECT_EQ(r->Frame->Outline(), TQDElement::kCompileErrorColor);
    Terminal->SimulateReceive("#5SEins;");
    EXPECT_EQ(Shown(r), QStringLiteral("leer"));
    TQDRemoteLabel* plain = Make("#5");
    SelectPage(piEdit);
    SelectPage(piRun);
    EXPECT_EQ(plain->Frame->Outline(), TQDElement::kCompileOkColor);
}

TEST_F(RemoteLabel, ValueResetShowsEmptyAgain) {
    TQDRemoteLabel* r = Make("#5");
    SelectPage(piRun);
    Terminal->SimulateReceive("#5SEins;");
    ASSERT_EQ(Shown(r), QStringLiteral("Eins"));
    form->ButtonValResetClick();
    EXPECT_EQ(Shown(r), QStringLiteral("leer"));
    EXPECT_FALSE(r->ValueChanged);
    // The next text shows again.
    Terminal->SimulateReceive("#5SZwei;");
    EXPECT_EQ(Shown(r), QStringLiteral("Zwei"));
}

TEST_F(RemoteLabel, LabelFillsTheInsideOfTheFrame) {
    TQDRemoteLabel* r = Make();
    int w = 300, h = 80, frame = 10;
    r->SetWidth(w);
    r->SetHeight(h);
    EXPECT_EQ(r->Label->geometry(), QRect(6, 6, 288, 68));
    r->SetFrameWidth(frame);
    EXPECT_EQ(r->Label->geometry(), QRect(10, 10, 280, 60));
    int tiny = 10;
    r->SetWidth(tiny);
    EXPECT_EQ(r->Label->width(), 0);
}

TEST_F(RemoteLabel, FontSizeStylesAndColourReachTheLabel) {
    TQDRemoteLabel* r = Make();
    TFontSpec font{"DejaVu Serif", 18, 0x0000FF, {true, true, false, false}};
    r->SetFont(font);
    TFontSpec back;
    r->GetFont(back);
    EXPECT_EQ(back, font);
    EXPECT_EQ(r->Label->font().pointSize(), 18);
    EXPECT_TRUE(r->Label->font().bold());
    EXPECT_TRUE(r->Label->font().italic());
    EXPECT_EQ(TColorOf(r->Label->palette().color(QPalette::WindowText)), 0x0000FFu);
}

TEST_F(RemoteLabel, EntrySetRoundTripThroughTheFile) {
    TQDRemoteLabel* r = Make("#12");
    std::string name = "Anzeige \"A\"";
    int x = -40, y = -7, w = 260, h = 90, frame = 3;
    TColor fill = 0x00FFFF, outline = 0x123456;
    TFontSpec font{"DejaVu Sans", 14, 0x008000, {false, false, true, false}};
    r->SetDenom(name);
    r->SetLeft(x);
    r->SetTop(y);
    r->SetWidth(w);
    r->SetHeight(h);
    r->SetFont(font);
    r->SetBckGndColor(fill);
    r->SetFrameColor(outline);
    r->SetFrameWidth(frame);

    CurrentSheetProject project;
    const std::string text = TFileLoad::SaveText(project);
    const std::size_t at = text.find("QDREMOTELABEL\n");
    ASSERT_NE(at, std::string::npos) << text;
    std::vector<std::string> keys;
    for (std::size_t p = text.find('\n', at) + 1; p < text.size(); p = text.find('\n', p) + 1)
        keys.push_back(text.substr(p, text.find(' ', p) - p));
    EXPECT_EQ(keys, (std::vector<std::string>{"denom", "source", "position", "size", "font",
                                              "bckGndColor", "frameColor", "framewidth"}))
        << text;

    TSheet::Current()->DeleteElements();
    TFileLoad::LoadText(text);
    ASSERT_EQ(TSheet::Current()->Elements().size(), 1u);
    auto* back = dynamic_cast<TQDRemoteLabel*>(TSheet::Current()->Elements()[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Denom, name);
    EXPECT_EQ(back->Source, "#12");
    EXPECT_EQ(back->geometry(), QRect(-40, -7, 260, 90));
    TFontSpec loaded;
    back->GetFont(loaded);
    EXPECT_EQ(loaded, font);
    EXPECT_EQ(back->Frame->Fill(), fill);
    EXPECT_EQ(back->FrameColor, outline);
    EXPECT_EQ(back->FrameWidth, 3);
    EXPECT_EQ(back->Label->geometry(), QRect(3, 3, 254, 84));
    EXPECT_EQ(Shown(back), QStringLiteral("leer"));

    auto* copy = dynamic_cast<TQDRemoteLabel*>(back->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->pos(), QPoint(0, 0));
    EXPECT_EQ(copy->size(), QSize(260, 90));
    EXPECT_EQ(copy->Source, "#12");
    EXPECT_EQ(copy->Label->font().pointSize(), 14);
}

TEST_F(RemoteLabel, PropertyPageListsTheRowsOfTheKind) {
    TQDRemoteLabel* r = Make();
    TEEListing* page = r->GetPropertyListing();
    ASSERT_NE(page, nullptr);
    QStringList captions;
    for (TEEEintrag* row : page->Rows) {
        if (auto* t = dynamic_cast<TEEETitel*>(row)) captions << t->Label->text();
        if (auto* t = dynamic_cast<TEEEZeichenfeld*>(row)) captions << t->Label->text();
        if (dynamic_cast<TEEEEingang*>(row)) captions << QStringLiteral("=");
        if (auto* t = dynamic_cast<TEEEPaarFeld*>(row)) captions << t->Label->text();
        if (auto* t = dynamic_cast<TEEEEinfachFeld*>(row)) captions << t->Label->text();
        if (auto* t = dynamic_cast<TEEEFont*>(row)) captions << t->Label->text();
        if (auto* t = dynamic_cast<TEEEFarbe*>(row)) captions << t->Label->text();
        if (dynamic_cast<TEEEBeschreibung*>(row)) captions << QStringLiteral("*");
        EXPECT_EQ(dynamic_cast<TEEEAusgang*>(row), nullptr);
    }
    EXPECT_EQ(captions, (QStringList{"Fernanzeige", "Name", "=", "Position", "Abmaße", "Schriftart",
                                     "Hintergrundfarbe", "Rahmenfarbe", "Rahmenbreite", "*"}));
    EXPECT_EQ(page->Rows.size(), 15u); // with the five lines
}

TEST_F(RemoteLabel, FromThePaletteToATextOnTheRunPage) {
    SelectPage(piEdit);
    QAction* item = form->PaletteAction(ikRemoteLabel);
    emit form->Popup_Textinstrum->aboutToShow();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_EQ(TSheet::Current()->Elements().size(), 1u);
    auto* r = dynamic_cast<TQDRemoteLabel*>(TSheet::Current()->Elements()[0]);
    ASSERT_NE(r, nullptr);
    std::string source = "#5";
    r->SetSourceText(source);
    r->move(20, 20);
    int w = 160, h = 70;
    r->SetWidth(w);
    r->SetHeight(h);
    form->CheckBoxCompileState->setChecked(false);
    SelectPage(piRun);
    Terminal->SimulateReceive("#5SEin langer Text in zwei Zeilen;");
    Process(20);
    const QString file = SaveScreenshot(TSheet::Current(), QStringLiteral("remotelabel_run"));
    const QImage img(file);
    ASSERT_FALSE(img.isNull());
    // The text wraps: dark pixels in the upper and the lower half, none at the sides.
    auto dark = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                n += img.pixelColor(x, y).lightness() < 90;
        return n;
    };
    const int top = 20, left = 20;
    EXPECT_GT(dark(left + 10, left + 150, top + 8, top + 35), 10);
    EXPECT_GT(dark(left + 10, left + 150, top + 35, top + 62), 10);
    EXPECT_EQ(dark(left + 6, left + 12, top + 6, top + 64), 0);
    EXPECT_EQ(TColorOf(img.pixelColor(left + 2, top + 2)), TQDElement::kDefaultFrameColor);
}
