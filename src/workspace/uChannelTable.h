// SPDX-License-Identifier: GPL-3.0-or-later
// The channel table: which channels the project reads and sends on. It lists, in the
// panel at the right of the window, every channel that an instrument's formula reads
// and every channel that an instrument sends on, each list by channel number. A click
// on a channel marks the instruments that use it in that role.
#pragma once

#include "ui/uPanel.h"
#include "ui/uText.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <vector>

class QScrollArea;

enum TChannelRole { crInput = 1, crOutput = 2 };

// A heading of the table.
class TChTitel : public TPanel {
    Q_OBJECT
public:
    TChTitel(QWidget* parent, const TText& heading);
    QLabel* Label;
};

// One row: a channel in one role.
class TChannelSet : public TPanel {
    Q_OBJECT
public:
    static constexpr std::uint32_t kColor = 0xE0E0E0;
    static constexpr std::uint32_t kHoverColor = 0xFEEFE7;
    static constexpr std::uint32_t kSelectedColor = 0xFBC7AA;

    TChannelSet(QWidget* parent, int channel, TChannelRole role);
    int Channel() const { return channel_; }
    TChannelRole Role() const { return role_; }
    QLabel* Label;

private:
    int channel_;
    TChannelRole role_;
};

// The rows of one role, kept in channel order once sorted.
struct TChSetList {
    TChannelRole Role;
    std::vector<TChannelSet*> Rows;
};

class TChannelTable : public QObject {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kRowHeight = 25;

    // area is shown and hidden with the table; box holds the rows.
    TChannelTable(QWidget* area, QScrollArea* box);
    ~TChannelTable() override;

    // Compiles every input, lists the channels in use and shows the table.
    void ShowTable();
    // Hides the table; no row stays selected.
    void HideTable();
    bool Visible() const;

    TChTitel* InputTitle() const { return inputTitle_; }
    TChTitel* OutputTitle() const { return outputTitle_; }
    const TChSetList& InputList() const { return inputs_; }
    const TChSetList& OutputList() const { return outputs_; }
    TChannelSet* Selected() const { return selected_; }

    // A click on a row: it becomes the selected row, and the instruments on the
    // current sheet that use its channel in its role are marked instead of the marks
    // there were.
    void SelectRow(TChannelSet* row);

    static TText sinputtitle, soutputtitle;

private:
    void FreeRows();
    void Add(TChSetList& list, int channel);
    // Sorts the list and places its rows from top on; returns the bottom of the last.
    int Place(TChSetList& list, int top);
    void Hover(TChannelSet* row, bool inside);

    QPointer<QWidget> area_;
    QWidget* content_;
    TChTitel* inputTitle_;
    TChTitel* outputTitle_;
    TChSetList inputs_{crInput, {}};
    TChSetList outputs_{crOutput, {}};
    TChannelSet* selected_ = nullptr;
    TCaptions captions_;
};
