// The interface page: on the left one box per port, on the right the settings of the selected
// port (a page for each kind of port), the serial devices the system offers beside a serial
// port, and the table of topics and channels beside an MQTT port.
// Every change goes to the port at once. While the hub is connected, ports cannot be added,
// removed or reselected.
#pragma once

#include "ports/uPorts.h"
#include "ui/uText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class TPortBox;
struct TSetting;

// Translatable texts of the page; they hold the German defaults.
namespace uinterfacesheet {
extern TText spbseriell, spbudp;
extern TText sintfparnone, sintfpareven, sintfparodd, sintfparmark, sintfparspace;
extern TText sintfnoports;
extern TText sintfportname, sintfbaud, sintfdatabits, sintfparity, sintfstopbits;
extern TText sintfownaddress, sintfremote, sintfip, sintfport;
extern TText sintffilter, sintffilteractive, sintfrange1, sintfrange2, sintfto;
extern TText sintfdevices, sintfrefresh;
extern TText spbtcp, spbmqtt;
extern TText sintfmode, sintftcpclient, sintftcpserver, sintfaddress;
extern TText sintfbroker, sintfclientid, sintfuser, sintfpassword, sintfsavepassword,
    sintfpasswordset, sintftls, sintfcafile, sintfkeepalive, sintfintopic, sintfouttopic;
extern TText sintfmappings, sintftopic, sintfchannel, sintfaddrow, sintfremoverow;
} // namespace uinterfacesheet

class TInterfaceSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListWidth = 360;
    static constexpr int kSettingsWidth = 320;
    static constexpr int kSettingsHeight = 270;
    static constexpr int kSettingsFilterHeight = 344;
    // The settings page of an MQTT port is this much taller; the filter moves down.
    static constexpr int kMqttExtraHeight = 150;
    static constexpr int kMaxDeviceLines = 100;
    static constexpr std::uint32_t kColor = 0xF0F0F0;

    explicit TInterfaceSheet(QWidget* parent);
    // ports: the list whose boxes this page shows; hub state decides whether editing the list
    // is allowed.
    TInterfaceSheet(QWidget* parent, TPortList& ports);
    ~TInterfaceSheet() override;

    // Makes this page create the box of every port added to the list from now on.
    void InstallViewFactory();
    // The choices of the serial port name: the usual device names.
    void FillPortNameChoices();

    // Ribbon actions; adding and deleting do nothing while connected.
    TQDPort* AddPort(TPortKind kind);
    void DeleteSelected();
    void TestConnection();

    // A click on a box, or nullptr for the empty background. Ignored while connected.
    void SelectBox(TPortBox* box);
    TPortBox* SelectedBox() const { return selected_; }
    const std::vector<TPortBox*>& Boxes() const { return boxes_; }
    TPortBox* BoxOf(const TQDPort& port) const;

    // Page activation: boxes and settings show the ports as they are now.
    void Prepare();
    // Refills the list of available serial devices.
    void UpdatePorts();
    // Language switch: captions, parity choices and box titles.
    void UpdateCaptions();

    // Where the device names come from; replaceable for tests.
    std::function<std::vector<std::string>()> DeviceSource;

    // ---- port list ----
    QScrollArea* ScrollBoxPorts;
    QWidget* PortListArea;
    // ---- settings of the selected port ----
    QWidget* PanelSettings;
    QStackedWidget* Notebook;
    // serial page
    QLabel* LabelSerialTitle;
    QComboBox* ComboPortName;
    QComboBox* ComboBaud;
    QComboBox* ComboDataBits;
    QComboBox* ComboParity;
    QComboBox* ComboStopBits;
    // UDP page
    QLabel* LabelUdpTitle;
    QLineEdit* EditIp;
    QLineEdit* EditPort;
    QLineEdit* EditClientIp;
    QLineEdit* EditClientPort;
    // TCP page
    QLabel* LabelTcpTitle;
    QComboBox* ComboTcpMode;
    QLineEdit* EditTcpIp;
    QLineEdit* EditTcpPort;
    // MQTT page
    QLabel* LabelMqttTitle;
    QLineEdit* EditMqttHost;
    QLineEdit* EditMqttPort;
    QLineEdit* EditMqttClientId;
    QLineEdit* EditMqttUser;
    // Never shows the password: empty, with a note when one is set.
    QLineEdit* EditMqttPassword;
    QCheckBox* CheckMqttSavePassword;
    QCheckBox* CheckMqttTls;
    QLineEdit* EditMqttCaFile;
    QLineEdit* EditMqttKeepAlive;
    QLineEdit* EditMqttInTopic;
    QLineEdit* EditMqttOutTopic;
    // topics and channels (MQTT page)
    QWidget* PanelMappings;
    QTableWidget* TableMappings;
    QPushButton* ButtonAddMapping;
    QPushButton* ButtonRemoveMapping;
    // channel filter, shared by all pages
    QCheckBox* CheckFilter;
    QLineEdit* EditRange1Low;
    QLineEdit* EditRange1High;
    QLineEdit* EditFilterLow;
    QLineEdit* EditFilterHigh;
    // available devices (serial page)
    QWidget* PanelDevices;
    QListWidget* ListDevices;
    QPushButton* ButtonRefresh;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    friend class TPortBoxLink;

    bool Connected() const;
    TPortBox* CreateBox(TQDPort& port);
    void WireBox(TPortBox* box);
    // The port's box is going away with its port.
    void BoxRemoved(TPortBox* box);
    // The port's settings changed, by this page or from outside (a project being read).
    void PortSettingsChanged(TPortBox* box);
    void Restack();
    void LoadSettings();
    void StoreSerialSettings();
    // A control that shows one setting of a kind's schema and gives it back when left or
    // chosen; trim: without blanks at either end.
    void BindField(TPortKind kind, const char* key, QWidget* control, bool trim = false);
    void LoadFields(TQDPort& port);
    void StoreFields(TPortKind kind);
    void StoreMqttPassword();
    void StoreMappings();
    void LoadMappings();
    void ShowPasswordNote();
    void FillTcpModeChoices();
    void StoreFilterActive();
    void CommitRange(QLineEdit* edit);
    void ShowFilterRows(bool shown);
    void FillParityChoices();

    void BuildSerialPage(QWidget* page);
    void BuildUdpPage(QWidget* page);
    void BuildTcpPage(QWidget* page);
    void BuildMqttPage(QWidget* page);
    void BuildMappings();
    // The filter below a settings page this much taller than the usual one.
    void PlaceFilter(int extraHeight);
    void BuildFilter();
    void BuildDevices();
    QLabel* RowLabel(QWidget* parent, int y);

    struct TBoundField {
        TPortKind Kind;
        const TSetting* Setting;
        QWidget* Control;
        bool Trim;
    };
    std::vector<TBoundField> fields_;

    TPortList& ports_;
    std::vector<TPortBox*> boxes_;
    TPortBox* selected_ = nullptr;
    // Set while the page itself loads controls or writes to a port, so that the echo of its
    // own change neither stores nor reloads.
    bool loading_ = false;
    bool storing_ = false;
    // The device list shows real names (not the "none" text).
    bool devicesListed_ = false;
    std::vector<std::pair<QLabel*, const TText*>> captions_;
    // The range rows, shown while the filter is active.
    std::vector<QWidget*> filterRows_;
    // Every control of the filter with its place below a page of the usual height.
    std::vector<std::pair<QWidget*, int>> filterPlaces_;
    int pageExtra_ = 0;
};
