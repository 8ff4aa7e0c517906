// SPDX-License-Identifier: GPL-3.0-or-later
// The header and the ribbons give every caption its room: in each language, at the usual
// font and at twice its size, in the window as it opens and in the smallest window, every
// button, label and option of every page's ribbon is as large as its text asks, lies
// inside the ribbon and overlaps no neighbour, and every page tab holds its caption.
#include "support/WindowFixture.h"

#include "app/uIconButton.h"
#include "app/uLangUpdate.h"
#include "app/uRibbon.h"
#include "app/uRibbonButton.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>

using namespace quandor_test;

namespace {
// What is wrong with one control of a ribbon, or nothing.
QString Fault(QWidget* w) {
    if (auto* b = qobject_cast<TRibbonButton*>(w)) {
        const QFontMetrics fm(b->CaptionFont());
        const QRect text = b->CaptionRect();
        if (fm.horizontalAdvance(b->Caption()) > text.width() ||
            fm.height() > b->height() - text.top())
            return QStringLiteral("caption cut off in %1x%2").arg(b->width()).arg(b->height());
        return {};
    }
    // Labels, options, fields and choices: never smaller than they need to be.
    const QSize need = w->minimumSizeHint();
    if (w->width() < need.width() || w->height() < need.height())
        return QStringLiteral("squeezed to %1x%2, needs %3x%4")
            .arg(w->width())
            .arg(w->height())
            .arg(need.width())
            .arg(need.height());
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
    if (auto* c = qobject_cast<QCheckBox*>(w)) text = c->text();
    if (QFontMetrics(w->font()).horizontalAdvance(text) > w->contentsRect().width())
        return QStringLiteral("text wider than %1").arg(w->contentsRect().width());
    return {};
}

bool Checked(QWidget* w) {
    return qobject_cast<TRibbonButton*>(w) || qobject_cast<QLabel*>(w) ||
           qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QLineEdit*>(w);
}

QString Name(QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<TRibbonButton*>(w)) text = b->Caption();
    if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
    if (auto* c = qobject_cast<QCheckBox*>(w)) text = c->text();
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(w->metaObject()->className()), text);
}
} // namespace

struct LayoutCase {
    const char* language;
    int fontPoints; // the window's font; 10 is the usual
};

class RibbonLayout : public WindowFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void TearDown() override {
        TLanguage::SetLanguage(QStringLiteral("de"));
        WindowFixture::TearDown();
    }

    // Every page's ribbon and the header as they are now.
    void CheckEveryPage(const char* window) {
        const char* pages[] = {"run", "edit", "console", "terminal", "interface"};
        for (int page = piRun; page <= piInterface; ++page) {
            SelectPage(page);
            Process();
            SCOPED_TRACE(std::string(window) + " window, " + pages[page] + " page");
            CheckRibbon(form->Pages()[std::size_t(page)]->Ribbon());
            CheckHeader();
            SaveScreenshot(form.get(), QStringLiteral("layout_%1_%2pt_%3_%4")
                                           .arg(QLatin1String(GetParam().language))
                                           .arg(GetParam().fontPoints)
                                           .arg(QLatin1String(window), QLatin1String(pages[page])));
        }
    }

    void CheckRibbon(TRibbon* ribbon) {
        // A ribbon wider than the window scrolls rather than squeezes, and is shown to its
        // full height.
        EXPECT_GE(ribbon->width(), ribbon->minimumSizeHint().width());
        EXPECT_GE(ribbon->height(), ribbon->minimumSizeHint().height());
        QWidget* viewport = ribbon->parentWidget();
        EXPECT_GE(viewport->height(), ribbon->height());
        const QRect menue(QPoint(0, 0), form->Header->size());
        EXPECT_TRUE(menue.contains(QRect(viewport->mapTo(form->Header, QPoint(0, 0)),
                                         QSize(viewport->width(), ribbon->height()))));
        for (TRibbonGroup* group : ribbon->Groups()) {
            std::vector<QWidget*> controls;
            for (QWidget* w : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->isVisible() && Checked(w)) controls.push_back(w);
            for (QWidget* w : group->findChildren<QWidget*>())
                if (w->isVisible() && Checked(w) && w->parentWidget() != group)
                    controls.push_back(w); // inside a framed box
            for (QWidget* w : controls) {
                const QString fault = Fault(w);
                EXPECT_TRUE(fault.isEmpty())
                    << Name(w).toStdString() << ": " << fault.toStdString();
                const QRect place(w->mapTo(ribbon, QPoint(0, 0)), w->size());
                EXPECT_TRUE(ribbon->rect().contains(place)) << Name(w).toStdString();
            }
            for (QWidget* a : controls)
                for (QWidget* b : controls)
                    if (a < b && a->parentWidget() == b->parentWidget()) {
                        EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                            << Name(a).toStdString() << " over " << Name(b).toStdString();
                    }
        }
    }

    void CheckHeader() {
        TTabBar* tabs = form->TabBar;
        for (int i = 0; i < tabs->Count(); ++i) {
            TTabElement* tab = tabs->Tab(i);
            const QFontMetrics fm(tab->font());
            EXPECT_LE(fm.horizontalAdvance(tab->Caption()) + 4, tab->width())
                << tab->Caption().toStdString();
            EXPECT_LE(fm.height(), tab->height()) << tab->Caption().toStdString();
        }
        // File buttons, tabs, status and Extras side by side, all inside the window.
        const QRect lastTab = tabs->TabRect(tabs->Count() - 1).translated(tabs->pos());
        EXPECT_GE(tabs->x(), form->IconButtonSave->geometry().right());
        EXPECT_LT(lastTab.right(), form->StatusField->x());
        EXPECT_LT(form->StatusField->geometry().right(), form->IconButtonExtras->x());
        EXPECT_LE(form->IconButtonExtras->geometry().right(), form->width() - 1);
        EXPECT_EQ(form->WorkArea->y(), form->Header->height());
    }
};

TEST_P(RibbonLayout, EveryCaptionHasItsRoomOnEveryPage) {
    const LayoutCase c = GetParam();
    TLanguage::SetLanguage(QLatin1String(c.language));
    form->setFont(QFont(QStringLiteral("DejaVu Sans"), c.fontPoints));
    Process();
    CheckEveryPage("usual");
    // The smallest window still shows the whole header row; ribbons scroll.
    form->resize(form->minimumSize());
    Process();
    EXPECT_EQ(form->size(), form->minimumSize());
    CheckEveryPage("smallest");
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndFonts, RibbonLayout,
                         ::testing::Values(LayoutCase{"de", 10}, LayoutCase{"en", 10},
                                           LayoutCase{"zh", 10}, LayoutCase{"de", 20},
                                           LayoutCase{"en", 20}, LayoutCase{"zh", 20}),
                         [](const auto& info) {
                             return std::string(info.param.language) + "_" +
                                    std::to_string(info.param.fontPoints) + "pt";
                         });

class WindowSize : public WindowFixture {};

TEST_F(WindowSize, AtTheUsualFontTheHeaderKeepsItsHeightAndTheWindowHasASmallestSize) {
    EXPECT_EQ(form->Header->height(), TMainForm::kHeaderHeight);
    EXPECT_EQ(form->WorkArea->y(), TMainForm::kHeaderHeight);
    // The header row at its narrowest, and room for a page view below the header.
    EXPECT_EQ(form->minimumSize(),
              QSize(form->Header->minimumSizeHint().width(), TMainForm::kHeaderHeight + 240));
    EXPECT_LE(form->minimumSize().width(), 800);
}

TEST_F(WindowSize, StartsNoLargerThanAScreenSmallerThanItsUsualSize) {
    const QSize usual(TMainForm::kClientWidth, TMainForm::kClientHeight);
    form->resize(usual);
    const QSize room = form->screen()->availableGeometry().size() * 9 / 10;
    // The test screen leaves less room than the usual window needs.
    ASSERT_LT(room.width(), usual.width());
    form->FitToScreen();
    EXPECT_EQ(form->size(), usual.boundedTo(room).expandedTo(form->minimumSize()));
    EXPECT_LT(form->width(), usual.width());
}
