// SPDX-License-Identifier: GPL-3.0-or-later
// The program's single top-level window: a two-row header (file buttons, page tab
// bar, connection status; below it the ribbon of the chosen page) and a work area
// that shows one page view at a time. The pages are objects of their own; the window
// holds them in tab order and switches between them.
#pragma once

#include "app/uPage.h"
#include "ui/uPanel.h"
#include "workspace/uRunSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class TIconButton;
class TTabBar;
class TProjectFiles;
class THubGui;
class TFormAbout;
class TSettings;
class TRunPage;
class TEditPage;
class TConsolePage;
class TTermPage;
class TInterfacePage;
class TChannelTable;
class TMessageLine;
class TStartPanel;
class QShortcut;

class TMainForm : public QWidget, public TPageHost, public TEditHost {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 954;
    static constexpr int kClientHeight = 509;
    // The header's height at the usual font; a larger font makes it taller.
    static constexpr int kHeaderHeight = 120;
    static constexpr int kPanelWidth = 400;

    TMainForm();
    ~TMainForm() override;

    // ---- header ----
    TPanel* Header;
    TIconButton* IconButtonNeu;
    TIconButton* IconButtonOeffnen;
    TIconButton* IconButtonSaveAs;
    TIconButton* IconButtonSave;
    TIconButton* IconButtonExtras;
    TTabBar* TabBar = nullptr; // created at start-up
    TPanel* StatusField;
    QLabel* StatusLabel;
    TPanel* Alive;
    // A short note beside the status field ("Gespeichert"); goes by itself.
    QLabel* NoteLabel;
    static constexpr int kNoteMs = 2500;
    void ShowNote(const QString& text);
    // The ribbons of the pages, one shown at a time.
    QStackedWidget* Ribbons;

    // Offered at a start without a project; null otherwise.
    TStartPanel* StartPanel = nullptr;
    // Messages that need no answer, between the header and the work area.
    TMessageLine* MessageLine;

    // ---- work area ----
    QWidget* WorkArea;
    QWidget* PanelProperties;
    QWidget* PanelChannelArea;
    QScrollArea* ChannelScroll;
    // The channel table in PanelChannelArea.
    TChannelTable* ChannelTable = nullptr;
    TPanel* FullWindowMenu;
    TPanel* FullScreenMenu;
    TRunSheet* RunSheet = nullptr; // the worksheet view, created at start-up

    // ---- pages, in tab order ----
    TRunPage* RunPage;
    TEditPage* EditPage;
    TConsolePage* ConsolePage;
    TTermPage* TermPage;
    TInterfacePage* InterfacePage;
    const std::vector<TPage*>& Pages() const { return pages_; }

    // ---- view-mode strips ----
    TIconButton* ButtonFWConnect;
    TIconButton* ButtonFWDisconnect;
    TIconButton* ButtonStopFullWindow;
    TIconButton* ButtonFSConnect;
    TIconButton* ButtonFSDisconnect;
    TIconButton* ButtonStopFullScreen;
    TIconButton* ButtonFSClose;
    // Escape, on while the header is hidden.
    QShortcut* EscapeViewMode;
    // ---- the Extras menu ----
    QMenu* Popup_Extras;
    QMenu* MenuSprache;
    QAction* MenuItem_de;
    QAction* MenuItem_en;
    QAction* MenuItem_zh;
    QAction* MenuItem_About;

    // ---- collaborators ----
    THubGui* Hub;
    TFormAbout* About = nullptr;
    TProjectFiles* Files = nullptr;
    // The general settings of the project; made at start-up.
    std::unique_ptr<TSettings> Settings;
    // A termination signal closes the window without asking about unsaved work.
    bool CloseWithoutAsking = false;

    // Start-up pieces (called in order by the start-up module).
    void CreateRunSheet();
    void CreateTabBar();
    // The property editor's form in PanelProperties.
    void CreatePropertyEditor();

    // TPageHost
    QWidget* ViewArea() override { return WorkArea; }
    void ShowView(QWidget* view) override;
    void HidePropertyPanel() override;
    void HideChannelTable() override;
    void ShowChannelTable() override;
    THubGui& HubGui() override { return *Hub; }
    TRunSheet* Worksheets() override { return RunSheet; }
    void SelectPage(int index) override;

    // TEditHost
    void ShowProperties(TQDElement* e) override;
    void HideProperties() override { HidePropertyPanel(); }
    void CopyElements(const std::vector<TQDElement*>& elements) override;
    void PasteElement() override;

    // Handlers of the header and the strips.
    void ButtonFWConnectClick();
    void IconButtonExtrasClick();
    void MenuItem_AboutClick();
    void ButtonFSCloseClick();

    // Places the Alive indicator at its spot on the header.
    void PlaceAliveOnMenue();
    // At a large scale the screen may be smaller than the usual size: the window starts no
    // larger than the screen, so that its right end with the Extras button is in reach.
    void FitToScreen();
    // Lays the window out now and places what lies over it (the side panels, the strips,
    // the Alive dot).
    void Arrange();

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent*) override;

private:
    void BuildHeader();
    void BuildPages();
    void BuildViews();
    void BuildStrips();
    void BuildExtras();
    // The page tab bar chose another page.
    void PageChanged(int index);
    // The texts changed language.
    void UpdateCaptions();
    void ArrangeWorkArea();

    std::vector<TPage*> pages_;
    TPage* current_ = nullptr;
    TCaptions captions_;
    QWidget* headerLine_ = nullptr;
    QHBoxLayout* topRow_ = nullptr;
    QTimer noteTimer_;
};
