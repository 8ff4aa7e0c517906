// SPDX-License-Identifier: GPL-3.0-or-later
// A page's part of the header ribbon: groups side by side, each with its caption above a
// grid of two rows of controls (ribbon buttons, labels, options, status lamps) and a
// closing line at its right; an optional help memo takes the rest of the width. Layouts
// place everything, so a longer translation or a larger font widens a group instead of
// clipping its captions; the window scrolls a ribbon that is wider than itself. Every
// caption comes from a text and is bound to the page's captions, so a language switch
// re-labels it.
#pragma once

#include "ui/uPanel.h"
#include "ui/uText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <utility>
#include <vector>

class TRibbonButton;
class TPageHost;

// One group: its caption on top, its grid below, its closing line at the right.
class TRibbonGroup : public QWidget {
    Q_OBJECT
public:
    explicit TRibbonGroup(QWidget* parent);
    QLabel* Caption() const { return caption_; }
    QGridLayout* Grid() const { return grid_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* caption_;
    QGridLayout* grid_;
};

class TRibbon : public TPanel {
    Q_OBJECT
public:
    static constexpr std::uint32_t kColor = 0xE4E4E4;
    static constexpr std::uint32_t kLampOff = 0xB4B4B4;
    // The two rows of a group, as tall as a small button at the usual font.
    static constexpr int kRowHeight = 30;

    explicit TRibbon(TCaptions& captions);

    // Starts the next group; the controls made after it go into its grid.
    TRibbonGroup* Group(const TText& caption);
    // A small button in row 0 or 1; a null caption leaves only the picture.
    TRibbonButton* Small(const TText* caption, const char* picture, int row, int column = 0,
                         int columnSpan = 1);
    // A large button across both rows, the picture above the caption.
    TRibbonButton* Large(const TText& caption, const char* picture, int column = 0);
    QLabel* Label(const TText& caption, int row, int column = 0, int columnSpan = 1);
    QCheckBox* CheckBox(const TText& caption, int row, int column = 0, int columnSpan = 1);
    // Any other control into the current group's grid.
    template <class W>
    W* Place(W* widget, int row, int column, int rowSpan = 1, int columnSpan = 1) {
        current_->Grid()->addWidget(widget, row, column, rowSpan, columnSpan);
        return widget;
    }
    // The read-only help text of a page, filling its group, which takes the rest of the
    // ribbon's width.
    QPlainTextEdit* HelpMemo(const TText& text);
    // A status lamp, off.
    TPanel* Lamp(int row, int column);
    const std::vector<TRibbonGroup*>& Groups() const { return groups_; }

    // The "Aktion" and "Schnittstelle" groups that the console and terminal pages share.
    struct TActionGroups {
        QCheckBox* Active;
        TPanel* Lamp;
        TRibbonButton* Clear;
        TRibbonButton* Connect;
        TRibbonButton* Disconnect;
    };
    TActionGroups ActionGroups(const TText& actionCaption, const TText& activeCaption,
                               const TText& portsCaption, TPageHost& host);

protected:
    void changeEvent(QEvent*) override;

private:
    // Group captions and memos are set smaller than the ribbon's font; they follow it.
    void ApplySmallFonts();
    QWidget* Control(QWidget* widget);

    TCaptions& captions_;
    QHBoxLayout* row_;
    TRibbonGroup* current_ = nullptr;
    std::vector<TRibbonGroup*> groups_;
    std::vector<std::pair<QWidget*, double>> smallFonts_;
};

// The ribbon in a strip that scrolls sideways when the window is narrower than the
// ribbon; it is as tall as the ribbon, plus the scroll bar while one is shown.
class TRibbonScroller : public QScrollArea {
    Q_OBJECT
public:
    explicit TRibbonScroller(TRibbon* ribbon);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool NeedsBar() const;
};
