// SPDX-License-Identifier: GPL-3.0-or-later
// The interface page: on the left one box per port, on the right the settings of the selected
// port (rows drawn from its kind's schema with the property editor's row widgets), the
// channel filter every port has, the serial devices the system offers beside a serial port,
// and the table of topics and channels beside an MQTT port. The panels sit in layouts: a
// side panel goes below the settings when the window is too narrow for both.
// Every change goes to the port at once. While the hub is connected, ports cannot be added,
// removed or reselected.
#pragma once

#include "ports/uPorts.h"
#include "ui/uSchemaPage.h"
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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TPortBox;
class TSchema;
class QGridLayout;
class QVBoxLayout;
class TPairTable;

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
extern TText sintfformat, sintfnames, sintfpolls;
} // namespace uinterfacesheet

class TInterfaceSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListWidth = 360;
    // The port list gives way down to this when the window is narrow.
    static constexpr int kMinListWidth = 220;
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
    // Language switch: captions, choices and box titles.
    void UpdateCaptions();
    // A field still being typed in gives its value to the port (before closing or saving).
    void FinishEditing();

    // The control that shows the setting with file key of kind (the second edit of a host
    // and port row for the port's key); nullptr if the page shows no such setting.
    QWidget* Field(TPortKind kind, std::string_view key) const;
    template <class W> W* FieldAs(TPortKind kind, std::string_view key) const {
        return qobject_cast<W*>(Field(kind, key));
    }

    // Where the device names come from; replaceable for tests.
    std::function<std::vector<std::string>()> DeviceSource;

    // ---- port list ----
    QScrollArea* ScrollBoxPorts;
    QWidget* PortListArea;
    // ---- settings of the selected port, and the side panels ----
    QScrollArea* ScrollBoxSettings;
    QWidget* PanelSettings;
    // One page of rows per port kind, in table order.
    QStackedWidget* Notebook;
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
    // names and channels, polled requests (every page)
    TPairTable* TableNames;
    TPairTable* TablePolls;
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

    // The rows of one port kind, drawn from a copy of its schema whose setters also hide the
    // box's connection result and refresh its lines.
    struct TKindPage {
        TPortKind Kind;
        std::unique_ptr<TSchema> Schema;
        QWidget* Page;
        TSchemaRows Rows;
    };

    bool Connected() const;
    TPortBox* CreateBox(TQDPort& port);
    void WireBox(TPortBox* box);
    // The port's box is going away with its port.
    void BoxRemoved(TPortBox* box);
    // The port's settings changed, by this page or from outside (a project being read).
    void PortSettingsChanged(TPortBox* box);
    // The port learned names: the table follows unless the user is editing it (then false).
    bool PortNamesChanged(TPortBox* box);
    void Restack();
    void LoadSettings();
    // Runs change on the selected port as the page's own change.
    void Storing(const std::function<void()>& change);
    void GuardSetters(TSchema& schema);
    const TKindPage* PageOf(TPortKind kind) const;
    void StoreMappings();
    void LoadMappings();
    void StoreFilterActive();
    void CommitRange(QLineEdit* edit);
    void ShowFilterRows(bool shown);
    // Settings and side panels side by side when the width allows, else one below the other.
    void PlacePanels();

    void BuildKindPages();
    void BuildMappings();
    void BuildInputTables(QVBoxLayout* column);
    void LoadInputTables(const TQDPort& port);
    void LoadNames(const TQDPort& port);
    QWidget* BuildFilter();
    void BuildDevices();

    std::vector<TKindPage> kindPages_;
    QGridLayout* panels_ = nullptr;
    bool sideBeside_ = true;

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
    // The names the table was last filled with: names learned since are not the user's to drop.
    std::vector<std::string> namesShown_;
};
