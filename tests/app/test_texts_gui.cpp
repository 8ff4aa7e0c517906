// Declared texts: every one has a key of its own, and a change of language reaches every
// place that shows a text through the one notification.
#include "support/WindowFixture.h"

#include "app/IconButton.h"
#include "app/uLangUpdate.h"
#include "app/uRibbonButton.h"
#include "app/ulangstrings.h"
#include "instruments/uQDControlsStrings.h"
#include "instruments/uQDKinds.h"
#include "instruments/uQDNumericDisp.h"
#include "ui/uText.h"
#include "workspace/uEERows.h"

#include <set>

using namespace quandor_test;

TEST(Texts, EveryTextHasAKeyOfItsOwnAndAGermanDefault) {
    std::set<std::string> keys;
    for (const TText* t : TTexts::All()) {
        const std::string key = t->Key();
        EXPECT_TRUE(keys.insert(key).second) << "twice: " << key;
        // "unit.identifier" or "form.component.property", in lower case.
        EXPECT_NE(key.find('.'), std::string::npos) << key;
        EXPECT_EQ(QString::fromStdString(key).toLower().toStdString(), key);
        EXPECT_FALSE(t->German().isEmpty()) << key;
    }
    EXPECT_EQ(TTexts::Find("ulangstrings.sbuttonconnect"), &ulangstrings::sbuttonconnect);
    EXPECT_EQ(TTexts::Find("no.such.text"), nullptr);
}

class Language : public WindowFixture {
protected:
    void TearDown() override {
        TLanguage::SetLanguage(QStringLiteral("de"));
        WindowFixture::TearDown();
    }
};

TEST_F(Language, ASwitchReachesPagesPalettesPropertyPagesAndBack) {
    auto* d = new TQDNumericDisp(TSheet::Current());
    const QString connect = ulangstrings::sbuttonconnect;
    // A catalogue would set them; here three texts take other words.
    const std::map<std::string, QString> words = {
        {ulangstrings::sbuttonconnect.Key(), QStringLiteral("Connect")},
        {KindRow(ikNumericDisp).Caption.Key(), QStringLiteral("Numeric display")},
        {uqdcontrols::sname.Key(), QStringLiteral("Name (en)")}};
    TTexts::Translate([&words](const TText& t) -> const QString* {
        const auto it = words.find(t.Key());
        return it == words.end() ? nullptr : &it->second;
    });
    TTexts::NotifyChanged();
    EXPECT_EQ(form->RunPage->ButtonConnect->Caption(), QStringLiteral("Connect"));
    EXPECT_EQ(form->ConsolePage->ButtonConnect2->Caption(), QStringLiteral("Connect"));
    EXPECT_EQ(form->ButtonFWConnect->toolTip(), QStringLiteral("Connect"));
    EXPECT_EQ(form->EditPage->PaletteAction(ikNumericDisp)->text(),
              QStringLiteral("Numeric display"));
    auto* nameRow = dynamic_cast<TEEEZeichenUAuswahl*>(d->GetPropertyListing()->Rows.at(2));
    ASSERT_NE(nameRow, nullptr);
    EXPECT_EQ(nameRow->Label->text(), QStringLiteral("Name (en)"));

    TLanguage::SetLanguage(QStringLiteral("de"));
    EXPECT_EQ(TLanguage::Current(), QStringLiteral("de"));
    EXPECT_EQ(form->RunPage->ButtonConnect->Caption(), connect);
    EXPECT_EQ(form->EditPage->PaletteAction(ikNumericDisp)->text(),
              QStringLiteral("Numerische Anzeige"));
    EXPECT_EQ(nameRow->Label->text(), QStringLiteral("Name"));
}

TEST_F(Language, AnOpenPropertyPageIsClosedByASwitch) {
    auto* d = new TQDNumericDisp(TSheet::Current());
    SelectPage(piEdit);
    TPropertyEditor::ShowElement(d);
    ASSERT_TRUE(TPropertyEditor::PanelVisible());
    TLanguage::SetLanguage(QStringLiteral("de"));
    EXPECT_FALSE(TPropertyEditor::PanelVisible());
}
