// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet view: the sheets of the project, one shown at a time, and the
// tab strip along its bottom edge that names and selects them.
#pragma once

#include "formula/uSheetSwitch.h"
#include "ui/uText.h"

#include <QKeyEvent>
#include <QMenu>
#include <QWidget>
#include <atomic>
#include <functional>
#include <vector>

class TQDElement;
class TSheet;
class TTabLeiste;

// What edit mode asks of the window around the worksheets: the property panel, the
// channel table and the clipboard. Every call defaults to nothing.
class TEditHost {
public:
    virtual ~TEditHost() = default;
    // The property page of an instrument.
    virtual void ShowProperties(TQDElement*) {}
    virtual void HideProperties() {}
    virtual void HideChannelTable() {}
    // Instruments to the clipboard, in stacking order; never an empty list.
    virtual void CopyElements(const std::vector<TQDElement*>&) {}
    virtual void PasteElement() {}
};

class TRunSheet : public QWidget, public TSheetSwitch {
    Q_OBJECT
public:
    static constexpr std::uint32_t kRunViewColor = 0xE9DCD1;
    static constexpr std::uint32_t kEditViewColor = 0xD2EAEC;

    explicit TRunSheet(QWidget* parent);
    ~TRunSheet() override;

    // Start-up: the first sheet, shown and current, waiting for a project's first sheet.
    TSheet* CreateFirstSheet();
    TTabLeiste* Strip() const { return strip_; }

    // Strip events.
    void NewSheet();
    void DeleteSheet(int index);
    void MoveSheet(int from, int to);
    void SheetChanged();

    // All sheets to run mode or to edit mode.
    void RunMode();
    void EditMode();

    // New project: the first sheet only, empty, current and shown.
    void ResetSheets();

    // The sheet that receives a sheet section being read: the first sheet while it
    // is unused, else a new one behind a new tab, which becomes the current sheet.
    TSheet* LoadTarget();
    // The "QDSHEET" section; declared once, it serves whichever view exists.
    static void DeclareSheetSet();
    static TRunSheet* Instance();

    // The sheet function of formulas; called on receive threads.
    int SheetCount() const override { return sheetCount_.load(); }
    int VisibleSheet() const override { return visibleSheet_.load(); }
    void ShowSheet(int number) override;

    // The window around the worksheets, as edit mode sees it; never null.
    TEditHost& EditHost() const { return *editHost_; }
    void SetEditHost(TEditHost* host) { editHost_ = host ? host : &noHost_; }

    // The handle menu and the background menu of edit mode.
    QMenu* HandleMenu;
    QAction* MenuItem_ToFront;
    QAction* MenuItem_ToBack;
    QAction* MenuItem_Copy;
    QAction* MenuItem_Paste;
    QAction* MenuItem_Duplicate;
    QAction* MenuItem_Del;
    QMenu* BackgroundMenu;
    QAction* MenuItem_PasteHere;
    void MenuItem_ToFrontClick();
    void MenuItem_ToBackClick();
    void MenuItem_CopyClick();
    void MenuItem_PasteClick();
    void MenuItem_PasteHereClick();
    void MenuItem_DelClick();

    // Translatable texts of the edit menus.
    static TText stofront, stoback, scopy, spaste, sdelete, sduplicate;
    // The question before a sheet with instruments is deleted, and its two answers.
    static TText sdeletesheetquestion, sdeletesheetyes, sdeletesheetno;
    // Asks the question (replaceable for tests); true: delete. Shows a question box.
    std::function<bool(const QString& question)> AskDeleteSheet;
    void UpdateCaptions();

signals:
    void SaveKey();
    void OpenKey();

protected:
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect SheetBounds() const;
    void SetViewColor(std::uint32_t c);
    void PublishSheetState();
    void BuildEditMenus();

    TTabLeiste* strip_;
    TEditHost noHost_;
    TEditHost* editHost_ = &noHost_;
    std::atomic<int> sheetCount_{0};
    std::atomic<int> visibleSheet_{0};
};
