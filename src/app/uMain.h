// The program's single top-level window: a two-row header (file buttons, page tab
// bar, connection status; below it the ribbon of the active page) and a work area
// that shows one page view at a time. Handlers forward to the modules that do the
// work.
#pragma once

#include "workspace/uSheetSelect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class TIconButton;
class TRibbonButton;
class TTabBar;
class TRunSheet;
class TProjectFiles;
class THubGui;
class TFormAbout;

// A plain panel with a fill colour and an optional one-pixel frame.
class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent, std::uint32_t fill = 0xC0C0C0);
    void SetFill(std::uint32_t c);
    std::uint32_t Fill() const { return fill_; }
    void SetFrame(std::uint32_t c);
    void SetNoFrame();
    std::uint32_t FrameColor() const { return frame_; }

signals:
    void clicked();
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    std::uint32_t fill_;
    std::uint32_t frame_ = 0;
    bool framed_ = false;
};

class TMainForm : public QWidget, public TPageHost {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 954;
    static constexpr int kClientHeight = 509;
    static constexpr int kHeaderHeight = 120;
    static constexpr int kPanelWidth = 400;

    TMainForm();
    ~TMainForm() override;

    // ---- header ----
    TPanel* Menue;
    TIconButton* IconButtonNeu;
    TIconButton* IconButtonOeffnen;
    TIconButton* IconButtonSaveAs;
    TIconButton* IconButtonSave;
    TIconButton* IconButtonExtras;
    TTabBar* TabBar = nullptr; // created at start-up
    TPanel* ConnectStatus3;
    QLabel* StatusLabel;
    TPanel* Alive;
    QStackedWidget* MenueBar;
    TPanel* PageRun;
    TPanel* PageEdit;
    TPanel* PageConsole;
    TPanel* PageTerm;
    TPanel* PageInterface;

    // ---- work area ----
    QWidget* Panel1;
    QWidget* PanelProperties;
    QWidget* PanelChannelArea;
    QScrollArea* ScrollBox1;
    TPanel* FullWindowMenu;
    TPanel* FullScreenMenu;
    TRunSheet* RunSheet = nullptr; // the worksheet view, created at start-up
    QWidget* ConsoleView;
    QWidget* TerminalView;
    QWidget* InterfaceView;

    // ---- run page ----
    TRibbonButton* ButtonConnect;
    TRibbonButton* ButtonDisconnect;
    TRibbonButton* ButtonValReset;
    QLineEdit* EditSimulateRecv;
    TRibbonButton* BitBtnRecvSimu;
    TPanel* PanelRecvSimu;
    QLineEdit* EditSimulateSend;
    TRibbonButton* BitBtnSendSimu;
    TPanel* PanelSendSimu;
    QCheckBox* CheckBoxCompileState;
    TRibbonButton* ButtonFullWindow;
    TRibbonButton* ButtonFullScreen;
    // ---- edit page ----
    TRibbonButton* ButtonDelete;
    TRibbonButton* ButtonInstAD;
    TRibbonButton* ButtonInstChart;
    TRibbonButton* ButtonInstText;
    TRibbonButton* ButtonInstSwitches;
    TRibbonButton* ButtonInstOpt;
    TRibbonButton* ButtonInstExt;
    TRibbonButton* ButtonKanalliste;
    TRibbonButton* ButtonHintergrund;
    // ---- console page ----
    QCheckBox* CheckBoxConsActive;
    TPanel* StatusFrame1;
    TRibbonButton* ButtonClear1;
    TRibbonButton* ButtonConnect2;
    TRibbonButton* ButtonDisconnect2;
    TPanel* ConsFontColor;
    TPanel* ConsBackColor;
    TRibbonButton* RibbonButton1;
    QCheckBox* CheckBoxConsRec;
    TPanel* StatusFrameConsRec;
    TRibbonButton* RibbonButton2;
    QPlainTextEdit* MemoHelpCons;
    // ---- terminal page ----
    QCheckBox* CheckBox1;
    TPanel* StatusFrame;
    TRibbonButton* ButtonClear;
    TRibbonButton* ButtonConnect3;
    TRibbonButton* ButtonDisconnect3;
    QComboBox* ComboPortChoice;
    QPlainTextEdit* MemoHelpTerm;
    // ---- interface page ----
    TRibbonButton* BitBtnEntf;
    TRibbonButton* BitBtnCom;
    TRibbonButton* BitBtnUDP;
    TRibbonButton* ButtonTest;
    QPlainTextEdit* MemoHelpInterf;
    // ---- view-mode strips ----
    TIconButton* ButtonFWConnect;
    TIconButton* ButtonFWDisconnect;
    TIconButton* ButtonStopFullWindow;
    TIconButton* ButtonFSConnect;
    TIconButton* ButtonFSDisconnect;
    TIconButton* ButtonStopFullScreen;
    TIconButton* ButtonFSClose;
    // ---- pop-ups ----
    QMenu* Popup_AnalogDigital;
    QMenu* Popup_Diagramme;
    QMenu* Popup_Textinstrum;
    QMenu* Popup_Schaltinstrum;
    QMenu* Popup_Optische;
    QMenu* Popup_Erweitert;
    QMenu* Popup_Extras;
    QMenu* MenuSprache;
    QAction* MenuItem_de;
    QAction* MenuItem_en;
    QAction* MenuItem_zh;
    QAction* MenuItem_About;

    // ---- collaborators ----
    std::unique_ptr<TSheetSelect> SheetSelect;
    THubGui* Hub = nullptr;
    TFormAbout* About = nullptr;
    TProjectFiles* Files = nullptr;
    std::function<void(const QString&)> SetLanguage;
    // A termination signal closes the window without asking about unsaved work.
    bool CloseWithoutAsking = false;
    // The property editor and the channel table hide themselves their own way
    // (a row being edited applies its value first); without them the panel just hides.
    std::function<void()> HidePropertiesHook;
    std::function<void()> HideChannelTableHook;

    // Start-up pieces (called in order by the start-up module).
    void CreateRunSheet();
    void CreateTabBar();
    // The property editor's form in PanelProperties, bound to edit mode and instruments.
    void CreatePropertyEditor();
    // Every instrument kind: its property page, its entry set and its palette item.
    void RegisterInstrumentKinds();
    void UpdateCaptions();

    // The palette item of a kind, for tests and the language switch.
    QAction* PaletteAction(int kind) const;
    // Where a pop-up opens for a button: 2 pixels below it, left-aligned, in screen
    // coordinates.
    static QPoint PopupPoint(const QWidget* button);

    // TPageHost
    void SetRibbonPage(int index) override;
    void ShowPageView(TPageView view) override;
    void HidePropertyPanel() override;
    void HideChannelTable() override;
    TRunSheet* Worksheets() override { return RunSheet; }

    // Handlers.
    void ButtonConnectClick();
    void ButtonDisconnectClick();
    void ButtonFWConnectClick();
    void ButtonValResetClick();
    void CheckBoxCompileStateChange();
    void SimulateRecv();
    void SimulateSend();
    void IconButtonExtrasClick();
    void MenuItem_AboutClick();
    void ButtonFSCloseClick();

    // Places the Alive indicator at its spot on the header.
    void PlaceAliveOnMenue();
    // Lays out the children that follow the window's size.
    void Arrange();

protected:
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildHeader();
    void BuildRibbon();
    void BuildRunPage();
    void BuildEditPage();
    void BuildConsolePage();
    void BuildTermPage();
    void BuildInterfacePage();
    void BuildStrips();
    void BuildPopups();
    void BuildViews();
    TRibbonButton* Small(QWidget* page, const QString& caption, const char* picture, int x, int y,
                         int w);
    TRibbonButton* Large(QWidget* page, const QString& caption, const char* picture, int x, int w);
    void Group(QWidget* page, const QString& caption, int x, int width);
    QPlainTextEdit* HelpMemo(QWidget* page, int x);
    // A status lamp of the console and terminal pages, off.
    TPanel* Lamp(QWidget* page, int x, int y);
    // The "Aktion" and "Schnittstelle" groups that the console and terminal pages share.
    void ActionGroups(QWidget* page, const QString& activeCaption, QCheckBox*& active,
                      TPanel*& lamp, TRibbonButton*& clear, TRibbonButton*& connectButton,
                      TRibbonButton*& disconnectButton);
    QMenu* Palette(TRibbonButton* button, std::initializer_list<std::pair<QString, int>> items);

    QAction* palette_[14] = {};
    QWidget* headerLine_ = nullptr;
    std::vector<QPlainTextEdit*> memos_;
};
