// The worksheet view: the sheets of the project, one shown at a time, and the
// tab strip along its bottom edge that names and selects them.
#pragma once

#include "formula/USheetSwitch.h"

#include <QKeyEvent>
#include <QMenu>
#include <QWidget>
#include <atomic>
#include <functional>

class TQDElement;
class TSheet;
class TTabLeiste;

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

    // Edit mode and the property editor plug in here.
    std::function<void()> BeforeSheetChange;       // clear marks, hide properties
    std::function<void(TSheet*)> AfterSheetChange; // refresh edit handles
    std::function<void(bool)> EditModeChanged;     // edit overlays on or off
    // Edit mode sees every key for the view and its children first (also keys that a
    // child would take); returns true when it consumed the key.
    std::function<bool(QKeyEvent*)> EditKeyHook;

    // What edit mode asks of the window; each may stay unset.
    std::function<void(TQDElement*)> ShowProperties; // property page of an instrument
    std::function<void()> HideProperties;
    std::function<void()> HideChannelTable;
    std::function<void(TQDElement*)> CopyElement;
    std::function<void()> PasteElement;

    // The handle menu and the background menu of edit mode.
    QMenu* PopupMenu1;
    QAction* MenuItem_ToFront;
    QAction* MenuItem_ToBack;
    QAction* MenuItem_Copy;
    QAction* MenuItem_Paste;
    QAction* MenuItem_Del;
    QMenu* PopupMenu2;
    QAction* MenuItem_Paste2;
    void MenuItem_ToFrontClick();
    void MenuItem_ToBackClick();
    void MenuItem_CopyClick();
    void MenuItem_PasteClick();
    void MenuItem_DelClick();

    // Translatable texts of the edit menus.
    static QString stofront, stoback, scopy, spaste, sdelete;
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
    std::atomic<int> sheetCount_{0};
    std::atomic<int> visibleSheet_{0};
};
