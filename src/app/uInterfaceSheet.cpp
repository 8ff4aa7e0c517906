#include "app/uInterfaceSheet.h"

#include "app/uPortBox.h"
#include "datapath/uTerminal.h"
#include "ports/uComPort.h"
#include "ports/uMQTTPort.h"
#include "ports/uPortKinds.h"
#include "ports/uPorts.h"
#include "ports/uSerialDevice.h"
#include "ports/uTCPPort.h"
#include "ports/uUDPPort.h"
#include "ui/uColor.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <charconv>

namespace uinterfacesheet {
TText spbseriell{"uinterfacesheet.spbseriell", "Serielle Schnittstelle"};
TText spbudp{"uinterfacesheet.spbudp", "IP/UDP Socket"};
TText sintfparnone{"uinterfacesheet.sintfparnone", "Keine"};
TText sintfpareven{"uinterfacesheet.sintfpareven", "Gerade"};
TText sintfparodd{"uinterfacesheet.sintfparodd", "Ungerade"};
TText sintfparmark{"uinterfacesheet.sintfparmark", "Markierung"};
TText sintfparspace{"uinterfacesheet.sintfparspace", "Leerzeichen"};
TText sintfnoports{"uinterfacesheet.sintfnoports", "Keine Schnittstellen verfügbar"};
TText sintfportname{"uinterfacesheet.sintfportname", "Schnittstelle"};
TText sintfbaud{"uinterfacesheet.sintfbaud", "Baudrate"};
TText sintfdatabits{"uinterfacesheet.sintfdatabits", "Datenbits"};
TText sintfparity{"uinterfacesheet.sintfparity", "Parität"};
TText sintfstopbits{"uinterfacesheet.sintfstopbits", "Stoppbits"};
TText sintfownaddress{"uinterfacesheet.sintfownaddress", "Eigene Adresse"};
TText sintfremote{"uinterfacesheet.sintfremote", "Gegenstelle"};
TText sintfip{"uinterfacesheet.sintfip", "IP-Adresse"};
TText sintfport{"uinterfacesheet.sintfport", "Port"};
TText sintffilter{"uinterfacesheet.sintffilter", "Kanalfilter"};
TText sintffilteractive{"uinterfacesheet.sintffilteractive", "aktiv"};
TText sintfrange1{"uinterfacesheet.sintfrange1", "Bereich 1"};
TText sintfrange2{"uinterfacesheet.sintfrange2", "Bereich 2"};
TText sintfto{"uinterfacesheet.sintfto", "bis"};
TText sintfdevices{"uinterfacesheet.sintfdevices", "Verfügbare Schnittstellen"};
TText sintfrefresh{"uinterfacesheet.sintfrefresh", "Aktualisieren"};
TText spbtcp{"uinterfacesheet.spbtcp", "IP/TCP Socket"};
TText spbmqtt{"uinterfacesheet.spbmqtt", "MQTT-Broker"};
TText sintfmode{"uinterfacesheet.sintfmode", "Betriebsart"};
TText sintftcpclient{"uinterfacesheet.sintftcpclient", "Client (verbindet)"};
TText sintftcpserver{"uinterfacesheet.sintftcpserver", "Server (wartet)"};
TText sintfaddress{"uinterfacesheet.sintfaddress", "Adresse"};
TText sintfbroker{"uinterfacesheet.sintfbroker", "Broker"};
TText sintfclientid{"uinterfacesheet.sintfclientid", "Client-ID"};
TText sintfuser{"uinterfacesheet.sintfuser", "Benutzername"};
TText sintfpassword{"uinterfacesheet.sintfpassword", "Passwort"};
TText sintfsavepassword{"uinterfacesheet.sintfsavepassword", "Passwort speichern"};
TText sintfpasswordset{"uinterfacesheet.sintfpasswordset", "(festgelegt)"};
TText sintftls{"uinterfacesheet.sintftls", "TLS verwenden"};
TText sintfcafile{"uinterfacesheet.sintfcafile", "CA-Datei"};
TText sintfkeepalive{"uinterfacesheet.sintfkeepalive", "Keep-Alive (s)"};
TText sintfintopic{"uinterfacesheet.sintfintopic", "Eingangsthema"};
TText sintfouttopic{"uinterfacesheet.sintfouttopic", "Ausgangsthema"};
TText sintfmappings{"uinterfacesheet.sintfmappings", "Themen und Kanäle"};
TText sintftopic{"uinterfacesheet.sintftopic", "Thema"};
TText sintfchannel{"uinterfacesheet.sintfchannel", "Kanal"};
TText sintfaddrow{"uinterfacesheet.sintfaddrow", "Hinzufügen"};
TText sintfremoverow{"uinterfacesheet.sintfremoverow", "Entfernen"};
} // namespace uinterfacesheet

using namespace uinterfacesheet;

namespace {
constexpr int kGap = 12;
constexpr int kDevicesWidth = 240;
constexpr int kMappingsWidth = 300;
constexpr int kRowLeft = 16;
constexpr int kControlLeft = 130;
constexpr int kControlWidth = 170;
constexpr int kRowHeight = 26;
constexpr std::uint32_t kPanelColor = 0xF8F8F8;
constexpr std::uint32_t kFrameColor = 0xB4B4B4;
// Parity codes in the order of the parity choices.
constexpr char kParityCodes[] = {'N', 'E', 'O', 'M', 'S'};

// A settings group: a light panel with a one-pixel frame.
class TFramedPanel : public QWidget {
public:
    explicit TFramedPanel(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColorOf(kPanelColor));
        p.setPen(QColorOf(kFrameColor));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

void Fill(QWidget* w, std::uint32_t color) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColorOf(color));
    w->setPalette(pal);
}

QLabel* PlainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* TitleLabel(QWidget* parent) {
    QLabel* label = PlainLabel(parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setGeometry(kRowLeft, 8, kControlLeft + kControlWidth - kRowLeft, 20);
    return label;
}

QComboBox* Choice(QWidget* parent, int y, bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    // A typed value is taken, not added to the choices.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setGeometry(kControlLeft, y, kControlWidth, kRowHeight);
    return combo;
}

QLineEdit* Edit(QWidget* parent, int x, int y, int w) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(x, y, w, kRowHeight);
    return edit;
}

QString ChannelText(int channel) {
    return QLatin1Char('#') + QString::number(channel);
}

// A bound as typed: its digits, saturating above the largest channel.
int BoundOf(const QString& text) {
    int value = 0;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            value = std::min(value * 10 + (c.unicode() - '0'), 1000);
    if (value < 1) return 1;
    return std::min(value, 999);
}

// The baud rate typed, when the text is digits only and fits.
bool BaudOf(const QString& text, int& baud) {
    const std::string s = text.toStdString();
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    baud = value;
    return true;
}
} // namespace

// The view a port owns: forwards to the port's box while box and page exist. Either may go
// first: the window takes the page and its boxes down at exit, while the program's port
// list lives on until the end.
class TPortBoxLink final : public TPortView {
public:
    TPortBoxLink(TInterfaceSheet& sheet, TPortBox* box) : sheet_(&sheet), box_(box) {}
    ~TPortBoxLink() override {
        if (!box_) return;
        if (sheet_) sheet_->BoxRemoved(box_);
        // Later: the box may be the one whose key press asked for this.
        box_->hide();
        box_->deleteLater();
    }
    void ShowState(bool connected, bool immediate) override {
        if (box_) box_->ShowState(connected, immediate);
    }
    void HideState() override {
        if (box_) box_->HideState();
    }
    void SettingsChanged() override {
        if (box_ && sheet_) sheet_->PortSettingsChanged(box_);
    }
    void ShowDropped(std::uint64_t count) override {
        if (box_) box_->ShowDropped(count);
    }
    void ShowLink(bool up) override {
        if (box_) box_->ShowLink(up);
    }

private:
    QPointer<TInterfaceSheet> sheet_;
    QPointer<TPortBox> box_;
};

// ---------------------------------------------------------------- construction

TInterfaceSheet::TInterfaceSheet(QWidget* parent) : TInterfaceSheet(parent, ProgramPorts()) {}

TInterfaceSheet::TInterfaceSheet(QWidget* parent, TPortList& ports)
    : QWidget(parent), ports_(ports) {
    Fill(this, kColor);

    ScrollBoxPorts = new QScrollArea(this);
    ScrollBoxPorts->setFrameShape(QFrame::NoFrame);
    ScrollBoxPorts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBoxPorts->setWidgetResizable(false);
    Fill(ScrollBoxPorts->viewport(), kColor);
    PortListArea = new QWidget;
    Fill(PortListArea, kColor);
    ScrollBoxPorts->setWidget(PortListArea);
    PortListArea->installEventFilter(this);
    ScrollBoxPorts->viewport()->installEventFilter(this);

    PanelSettings = new TFramedPanel(this);
    Notebook = new QStackedWidget(PanelSettings);
    // Unfilled pages: the panel's frame shows around them.
    Notebook->setGeometry(0, 0, kSettingsWidth, 196);
    auto* serialPage = new QWidget;
    auto* udpPage = new QWidget;
    auto* tcpPage = new QWidget;
    auto* mqttPage = new QWidget;
    Notebook->addWidget(serialPage);
    Notebook->addWidget(udpPage);
    Notebook->addWidget(tcpPage);
    Notebook->addWidget(mqttPage);
    BuildSerialPage(serialPage);
    BuildUdpPage(udpPage);
    BuildTcpPage(tcpPage);
    BuildMqttPage(mqttPage);
    BuildFilter();
    BuildDevices();
    BuildMappings();

    UpdateCaptions();
    PanelSettings->hide();
    PanelDevices->hide();
    PanelMappings->hide();
}

TInterfaceSheet::~TInterfaceSheet() = default;

QLabel* TInterfaceSheet::RowLabel(QWidget* parent, int y) {
    QLabel* label = PlainLabel(parent);
    label->setGeometry(kRowLeft, y, kControlLeft - kRowLeft - 4, kRowHeight);
    return label;
}

void TInterfaceSheet::BuildSerialPage(QWidget* page) {
    LabelSerialTitle = TitleLabel(page);
    const int rows[] = {36, 68, 100, 132, 164};
    const TText* captions[] = {&sintfportname, &sintfbaud, &sintfdatabits, &sintfparity,
                               &sintfstopbits};
    for (int i = 0; i < 5; ++i)
        captions_.emplace_back(RowLabel(page, rows[i]), captions[i]);

    ComboPortName = Choice(page, rows[0], true);
    ComboBaud = Choice(page, rows[1], true);
    ComboBaud->addItems({"300", "600", "1200", "2400", "4800", "7200", "9600", "14400", "19200",
                         "38400", "57600", "115200", "230400", "460800", "921600"});
    ComboDataBits = Choice(page, rows[2], false);
    ComboDataBits->addItems({"7", "8"});
    ComboParity = Choice(page, rows[3], false);
    ComboStopBits = Choice(page, rows[4], false);
    ComboStopBits->addItems({"1", "2"});

    for (QComboBox* combo : {ComboPortName, ComboBaud}) {
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                &TInterfaceSheet::StoreSerialSettings);
    }
    for (QComboBox* combo : {ComboPortName, ComboBaud, ComboDataBits, ComboParity, ComboStopBits})
        connect(combo, &QComboBox::activated, this, &TInterfaceSheet::StoreSerialSettings);
}

void TInterfaceSheet::BuildUdpPage(QWidget* page) {
    LabelUdpTitle = TitleLabel(page);
    constexpr int ipWidth = 112, portLeft = kControlLeft + ipWidth + 6, portWidth = 56;
    QLabel* ipHeader = PlainLabel(page);
    ipHeader->setGeometry(kControlLeft, 34, ipWidth, 18);
    captions_.emplace_back(ipHeader, &sintfip);
    QLabel* portHeader = PlainLabel(page);
    portHeader->setGeometry(portLeft, 34, portWidth, 18);
    captions_.emplace_back(portHeader, &sintfport);

    captions_.emplace_back(RowLabel(page, 54), &sintfownaddress);
    EditIp = Edit(page, kControlLeft, 54, ipWidth);
    EditPort = Edit(page, portLeft, 54, portWidth);
    captions_.emplace_back(RowLabel(page, 88), &sintfremote);
    EditClientIp = Edit(page, kControlLeft, 88, ipWidth);
    EditClientPort = Edit(page, portLeft, 88, portWidth);
    BindField(TPortKind::Udp, "ip", EditIp);
    BindField(TPortKind::Udp, "port", EditPort);
    BindField(TPortKind::Udp, "clientIp", EditClientIp);
    BindField(TPortKind::Udp, "clientPort", EditClientPort);
}

void TInterfaceSheet::BuildTcpPage(QWidget* page) {
    LabelTcpTitle = TitleLabel(page);
    constexpr int ipWidth = 112, portLeft = kControlLeft + ipWidth + 6, portWidth = 56;
    captions_.emplace_back(RowLabel(page, 36), &sintfmode);
    ComboTcpMode = Choice(page, 36, false);
    QLabel* ipHeader = PlainLabel(page);
    ipHeader->setGeometry(kControlLeft, 70, ipWidth, 18);
    captions_.emplace_back(ipHeader, &sintfip);
    QLabel* portHeader = PlainLabel(page);
    portHeader->setGeometry(portLeft, 70, portWidth, 18);
    captions_.emplace_back(portHeader, &sintfport);
    captions_.emplace_back(RowLabel(page, 90), &sintfaddress);
    EditTcpIp = Edit(page, kControlLeft, 90, ipWidth);
    EditTcpPort = Edit(page, portLeft, 90, portWidth);
    BindField(TPortKind::Tcp, "mode", ComboTcpMode);
    BindField(TPortKind::Tcp, "ip", EditTcpIp);
    BindField(TPortKind::Tcp, "port", EditTcpPort);
}

void TInterfaceSheet::BuildMqttPage(QWidget* page) {
    LabelMqttTitle = TitleLabel(page);
    constexpr int step = 30, hostWidth = 112, portWidth = 52;
    int y = 36;
    captions_.emplace_back(RowLabel(page, y), &sintfbroker);
    EditMqttHost = Edit(page, kControlLeft, y, hostWidth);
    EditMqttPort = Edit(page, kControlLeft + hostWidth + 6, y, portWidth);
    auto row = [&](const TText& caption) {
        y += step;
        captions_.emplace_back(RowLabel(page, y), &caption);
        return Edit(page, kControlLeft, y, kControlWidth);
    };
    EditMqttClientId = row(sintfclientid);
    EditMqttUser = row(sintfuser);
    EditMqttPassword = row(sintfpassword);
    EditMqttPassword->setEchoMode(QLineEdit::Password);
    y += step;
    CheckMqttSavePassword = new QCheckBox(page);
    CheckMqttSavePassword->setGeometry(kControlLeft, y, kControlWidth, kRowHeight);
    y += step;
    CheckMqttTls = new QCheckBox(page);
    CheckMqttTls->setGeometry(kControlLeft, y, kControlWidth, kRowHeight);
    EditMqttCaFile = row(sintfcafile);
    EditMqttKeepAlive = row(sintfkeepalive);
    EditMqttKeepAlive->resize(portWidth, kRowHeight);
    EditMqttKeepAlive->setMaxLength(5);
    EditMqttInTopic = row(sintfintopic);
    EditMqttOutTopic = row(sintfouttopic);
    // In the order the port takes them; a broker's address without blanks at either end.
    const TPortKind mqtt = TPortKind::Mqtt;
    BindField(mqtt, "host", EditMqttHost, true);
    BindField(mqtt, "port", EditMqttPort, true);
    BindField(mqtt, "clientId", EditMqttClientId);
    BindField(mqtt, "user", EditMqttUser);
    BindField(mqtt, "savePassword", CheckMqttSavePassword);
    BindField(mqtt, "tls", CheckMqttTls);
    BindField(mqtt, "caFile", EditMqttCaFile);
    BindField(mqtt, "keepAlive", EditMqttKeepAlive);
    BindField(mqtt, "inTopic", EditMqttInTopic);
    BindField(mqtt, "outTopic", EditMqttOutTopic);
    connect(EditMqttPassword, &QLineEdit::editingFinished, this,
            &TInterfaceSheet::StoreMqttPassword);
}

void TInterfaceSheet::BuildMappings() {
    PanelMappings = new TFramedPanel(this);
    auto* title = PlainLabel(PanelMappings);
    title->setGeometry(8, 8, kMappingsWidth - 16, 20);
    captions_.emplace_back(title, &sintfmappings);
    TableMappings = new QTableWidget(0, 2, PanelMappings);
    TableMappings->setGeometry(8, 32, kMappingsWidth - 16, kSettingsHeight - 32 - 46);
    TableMappings->verticalHeader()->hide();
    TableMappings->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    TableMappings->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    TableMappings->setColumnWidth(1, 60);
    TableMappings->setSelectionMode(QAbstractItemView::SingleSelection);
    ButtonAddMapping = new QPushButton(PanelMappings);
    ButtonAddMapping->setGeometry(8, kSettingsHeight - 38, 130, 30);
    ButtonRemoveMapping = new QPushButton(PanelMappings);
    ButtonRemoveMapping->setGeometry(kMappingsWidth - 138, kSettingsHeight - 38, 130, 30);
    connect(TableMappings, &QTableWidget::cellChanged, this, [this] { StoreMappings(); });
    connect(ButtonAddMapping, &QPushButton::clicked, this, [this] {
        const bool wasLoading = loading_;
        loading_ = true;
        const int row = TableMappings->rowCount();
        TableMappings->insertRow(row);
        TableMappings->setItem(row, 0, new QTableWidgetItem);
        TableMappings->setItem(row, 1, new QTableWidgetItem);
        loading_ = wasLoading;
        TableMappings->setCurrentCell(row, 0);
        TableMappings->editItem(TableMappings->item(row, 0));
    });
    connect(ButtonRemoveMapping, &QPushButton::clicked, this, [this] {
        const int row = TableMappings->currentRow();
        if (row < 0) return;
        TableMappings->removeRow(row);
        StoreMappings();
    });
}

void TInterfaceSheet::BuildFilter() {
    QWidget* p = PanelSettings;
    captions_.emplace_back(RowLabel(p, 202), &sintffilter);
    CheckFilter = new QCheckBox(p);
    CheckFilter->setGeometry(kControlLeft, 202, kControlWidth, kRowHeight);
    connect(CheckFilter, &QCheckBox::clicked, this, &TInterfaceSheet::StoreFilterActive);

    const int rows[] = {240, 276};
    const TText* captions[] = {&sintfrange1, &sintfrange2};
    QLineEdit* edits[2][2];
    for (int r = 0; r < 2; ++r) {
        QLabel* caption = RowLabel(p, rows[r]);
        captions_.emplace_back(caption, captions[r]);
        edits[r][0] = Edit(p, kControlLeft, rows[r], 64);
        QLabel* to = PlainLabel(p);
        to->setGeometry(kControlLeft + 70, rows[r], 30, kRowHeight);
        captions_.emplace_back(to, &sintfto);
        edits[r][1] = Edit(p, kControlLeft + 104, rows[r], 64);
        filterRows_.insert(filterRows_.end(), {caption, edits[r][0], to, edits[r][1]});
    }
    EditRange1Low = edits[0][0];
    EditRange1High = edits[0][1];
    EditFilterLow = edits[1][0];
    EditFilterHigh = edits[1][1];
    // Channels 0 to 49 are broadcast channels that no filter removes.
    EditRange1Low->setText(ChannelText(0));
    EditRange1High->setText(ChannelText(FirstFilteredChannel - 1));
    for (QLineEdit* edit : {EditRange1Low, EditRange1High}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    for (QLineEdit* edit : {EditFilterLow, EditFilterHigh}) {
        edit->setMaxLength(8);
        edit->installEventFilter(this);
    }
    for (QObject* child : p->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w != Notebook)
            filterPlaces_.emplace_back(w, w->y());
    ShowFilterRows(false);
}

void TInterfaceSheet::PlaceFilter(int extraHeight) {
    pageExtra_ = extraHeight;
    Notebook->resize(kSettingsWidth, 196 + extraHeight);
    for (const auto& [w, y] : filterPlaces_)
        w->move(w->x(), y + extraHeight);
}

void TInterfaceSheet::BuildDevices() {
    PanelDevices = new TFramedPanel(this);
    auto* title = PlainLabel(PanelDevices);
    title->setGeometry(8, 8, kDevicesWidth - 16, 20);
    captions_.emplace_back(title, &sintfdevices);
    ListDevices = new QListWidget(PanelDevices);
    ListDevices->setGeometry(8, 32, kDevicesWidth - 16, kSettingsHeight - 32 - 46);
    ListDevices->setSelectionMode(QAbstractItemView::SingleSelection);
    ButtonRefresh = new QPushButton(PanelDevices);
    ButtonRefresh->setGeometry(8, kSettingsHeight - 38, 130, 30);
    connect(ButtonRefresh, &QPushButton::clicked, this, &TInterfaceSheet::UpdatePorts);
    // A double click takes the device as the selected serial port's name.
    connect(ListDevices, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (!devicesListed_ || !selected_ || selected_->KindNumber() != int(TPortKind::Serial))
            return;
        ComboPortName->setEditText(item->text());
        StoreSerialSettings();
    });
}

void TInterfaceSheet::paintEvent(QPaintEvent*) {
    // Where the list ends.
    QPainter p(this);
    p.setPen(QColorOf(kFrameColor));
    p.drawLine(kListWidth, 0, kListWidth, height());
}

void TInterfaceSheet::resizeEvent(QResizeEvent*) {
    ScrollBoxPorts->setGeometry(0, 0, kListWidth, height());
    PanelSettings->move(kListWidth + kGap, kGap);
    PanelDevices->setGeometry(kListWidth + 2 * kGap + kSettingsWidth, kGap, kDevicesWidth,
                              kSettingsHeight);
    PanelMappings->setGeometry(kListWidth + 2 * kGap + kSettingsWidth, kGap, kMappingsWidth,
                               kSettingsHeight);
    Restack();
}

// ---------------------------------------------------------------- ports and boxes

void TInterfaceSheet::InstallViewFactory() {
    QPointer<TInterfaceSheet> self(this);
    ports_.SetViewFactory([self](TQDPort& port) -> std::unique_ptr<TPortView> {
        if (!self) return nullptr;
        return std::make_unique<TPortBoxLink>(*self, self->CreateBox(port));
    });
}

void TInterfaceSheet::FillPortNameChoices() {
    ComboPortName->clear();
    for (const char* base : {"/dev/ttyUSB", "/dev/ttyS"})
        for (int i = 0; i < 5; ++i)
            ComboPortName->addItem(QLatin1String(base) + QString::number(i));
    LoadSettings();
}

bool TInterfaceSheet::Connected() const {
    TTerminal* hub = ports_.Hub();
    return hub && hub->Connected();
}

TPortBox* TInterfaceSheet::CreateBox(TQDPort& port) {
    auto* box = new TPortBox(PortListArea, port);
    WireBox(box);
    boxes_.push_back(box);
    Restack();
    box->show();
    return box;
}

void TInterfaceSheet::WireBox(TPortBox* box) {
    connect(box, &TPortBox::clicked, this, &TInterfaceSheet::SelectBox);
    connect(box, &TPortBox::deleteRequested, this, [this](TPortBox*) { DeleteSelected(); });
}

TPortBox* TInterfaceSheet::BoxOf(const TQDPort& port) const {
    for (TPortBox* box : boxes_)
        if (&box->Port() == &port) return box;
    return nullptr;
}

void TInterfaceSheet::BoxRemoved(TPortBox* box) {
    // The port is being destroyed: nothing here may read it any more.
    std::erase(boxes_, box);
    if (selected_ == box) {
        selected_ = nullptr;
        LoadSettings();
    }
    Restack();
}

void TInterfaceSheet::PortSettingsChanged(TPortBox* box) {
    box->UpdateLines();
    if (box == selected_ && !storing_) LoadSettings();
}

void TInterfaceSheet::Restack() {
    const int width = ScrollBoxPorts->viewport()->width();
    int top = 1;
    for (TPortBox* box : boxes_) {
        box->setGeometry(0, top, width, TPortBox::kHeight);
        top += TPortBox::kHeight + 1;
    }
    PortListArea->resize(width, top);
}

TQDPort* TInterfaceSheet::AddPort(TPortKind kind) {
    if (Connected()) return nullptr;
    TQDPort& port = ports_.AddPort(kind);
    if (TPortBox* box = BoxOf(port)) ScrollBoxPorts->ensureWidgetVisible(box, 0, 0);
    return &port;
}

void TInterfaceSheet::DeleteSelected() {
    if (Connected() || !selected_) return;
    // The box goes with its port, and the list restacks.
    ports_.Remove(selected_->Port());
}

void TInterfaceSheet::TestConnection() {
    ports_.TestConnection();
}

void TInterfaceSheet::SelectBox(TPortBox* box) {
    if (Connected()) return;
    // An edit still open belongs to the port selected so far: let it finish first.
    if (QWidget* focus = QApplication::focusWidget(); focus && PanelSettings->isAncestorOf(focus))
        focus->clearFocus();
    if (selected_) selected_->SetSelected(false);
    selected_ = box;
    if (box) {
        box->SetSelected(true);
        box->UpdateTitle();
        box->setFocus();
    }
    LoadSettings();
}

// ---------------------------------------------------------------- settings

void TInterfaceSheet::LoadSettings() {
    if (!selected_) {
        PanelSettings->hide();
        PanelDevices->hide();
        PanelMappings->hide();
        return;
    }
    loading_ = true;
    TQDPort& port = selected_->Port();
    const bool serial = port.Kind() == TPortKind::Serial;
    const bool mqtt = port.Kind() == TPortKind::Mqtt;
    Notebook->setCurrentIndex(int(port.Kind()) - 1);
    PlaceFilter(mqtt ? kMqttExtraHeight : 0);
    LoadFields(port);
    if (mqtt) {
        EditMqttPassword->clear();
        EditMqttPassword->setModified(false);
        ShowPasswordNote();
        LoadMappings();
    } else if (serial) {
        const auto& com = static_cast<const TComPort&>(port);
        ComboPortName->setEditText(QString::fromStdString(com.PortName()));
        ComboBaud->setEditText(QString::number(com.BaudRate()));
        // Values no choice stands for (from a project file) show blank and stay as they are.
        ComboDataBits->setCurrentIndex(com.DataBits() == 7 ? 0 : com.DataBits() == 8 ? 1 : -1);
        int parity = -1;
        for (int i = 0; i < 5; ++i)
            if (kParityCodes[i] == com.Parity()) parity = i;
        ComboParity->setCurrentIndex(parity);
        ComboStopBits->setCurrentIndex(com.StopBits() == 0 ? 0 : com.StopBits() == 2 ? 1 : -1);
    }
    CheckFilter->setChecked(port.FilterActive());
    ShowFilterRows(port.FilterActive());
    EditFilterLow->setText(ChannelText(port.FilterLow()));
    EditFilterHigh->setText(ChannelText(port.FilterHigh()));
    PanelSettings->show();
    PanelDevices->setVisible(serial);
    PanelMappings->setVisible(mqtt);
    loading_ = false;
}

void TInterfaceSheet::StoreSerialSettings() {
    if (loading_ || !selected_ || selected_->KindNumber() != int(TPortKind::Serial)) return;
    TPortBox* box = selected_;
    auto& com = static_cast<TComPort&>(box->Port());
    storing_ = true;
    box->HideState();
    com.SetPortName(ComboPortName->currentText().toStdString());
    int baud = 0;
    if (BaudOf(ComboBaud->currentText(), baud))
        com.SetBaudRate(baud);
    else
        ComboBaud->setEditText(QString::number(com.BaudRate()));
    if (const int i = ComboDataBits->currentIndex(); i >= 0) com.SetDataBits(i == 0 ? 7 : 8);
    if (const int i = ComboParity->currentIndex(); i >= 0 && i < 5) com.SetParity(kParityCodes[i]);
    if (const int i = ComboStopBits->currentIndex(); i >= 0) com.SetStopBits(i == 0 ? 0 : 2);
    storing_ = false;
    box->UpdateLines();
}

void TInterfaceSheet::BindField(TPortKind kind, const char* key, QWidget* control, bool trim) {
    const TSetting* setting = PortKindRow(kind).Schema().Find(key);
    Q_ASSERT(setting);
    fields_.push_back({kind, setting, control, trim});
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        connect(edit, &QLineEdit::editingFinished, this, [this, kind] { StoreFields(kind); });
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        connect(check, &QCheckBox::clicked, this, [this, kind] { StoreFields(kind); });
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        connect(combo, &QComboBox::activated, this, [this, kind] { StoreFields(kind); });
}

void TInterfaceSheet::LoadFields(TQDPort& port) {
    for (const TBoundField& f : fields_) {
        if (f.Kind != port.Kind()) continue;
        const TSetting& s = *f.Setting;
        if (auto* edit = qobject_cast<QLineEdit*>(f.Control)) {
            if (s.Type == stString) {
                std::string text;
                std::get<TSettingAccess<std::string>>(s.Access).Get(port, 0, text);
                edit->setText(QString::fromStdString(text));
            } else {
                std::int32_t value = 0;
                std::get<TSettingAccess<std::int32_t>>(s.Access).Get(port, 0, value);
                edit->setText(QString::number(value));
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(f.Control)) {
            bool value = false;
            std::get<TSettingAccess<bool>>(s.Access).Get(port, 0, value);
            check->setChecked(value);
        } else if (auto* combo = qobject_cast<QComboBox*>(f.Control)) {
            std::int32_t value = 0;
            std::get<TSettingAccess<std::int32_t>>(s.Access).Get(port, 0, value);
            combo->setCurrentIndex(value);
        }
    }
}

void TInterfaceSheet::StoreFields(TPortKind kind) {
    if (loading_ || !selected_ || selected_->KindNumber() != int(kind)) return;
    TPortBox* box = selected_;
    TQDPort& port = box->Port();
    storing_ = true;
    box->HideState();
    for (const TBoundField& f : fields_) {
        if (f.Kind != kind) continue;
        const TSetting& s = *f.Setting;
        if (auto* edit = qobject_cast<QLineEdit*>(f.Control)) {
            const QString text = f.Trim ? edit->text().trimmed() : edit->text();
            if (s.Type == stString) {
                std::get<TSettingAccess<std::string>>(s.Access).Set(port, 0, text.toStdString());
                continue;
            }
            // A number outside the setting's limits is not taken; the field shows the one kept.
            const auto& access = std::get<TSettingAccess<std::int32_t>>(s.Access);
            bool ok = false;
            const int value = text.toInt(&ok);
            if (ok && (!s.Min || value >= *s.Min) && (!s.Max || value <= *s.Max))
                access.Set(port, 0, value);
            std::int32_t kept = 0;
            access.Get(port, 0, kept);
            edit->setText(QString::number(kept));
        } else if (auto* check = qobject_cast<QCheckBox*>(f.Control)) {
            std::get<TSettingAccess<bool>>(s.Access).Set(port, 0, check->isChecked());
        } else if (auto* combo = qobject_cast<QComboBox*>(f.Control)) {
            if (const int i = combo->currentIndex(); i >= 0)
                std::get<TSettingAccess<std::int32_t>>(s.Access).Set(port, 0, i);
        }
    }
    storing_ = false;
    box->UpdateLines();
}

void TInterfaceSheet::StoreMqttPassword() {
    if (loading_ || !selected_ || selected_->KindNumber() != int(TPortKind::Mqtt)) return;
    // Only a password typed now replaces the one set; leaving the empty field keeps it.
    if (!EditMqttPassword->isModified()) return;
    auto& m = static_cast<TMQTTPort&>(selected_->Port());
    storing_ = true;
    selected_->HideState();
    m.SetPassword(EditMqttPassword->text().toStdString());
    storing_ = false;
    // Once entered, the password is not shown again, not even as dots of its length.
    EditMqttPassword->clear();
    EditMqttPassword->setModified(false);
    ShowPasswordNote();
}

void TInterfaceSheet::ShowPasswordNote() {
    const bool set =
        selected_ && !static_cast<const TMQTTPort&>(selected_->Port()).Password().empty();
    EditMqttPassword->setPlaceholderText(set ? sintfpasswordset.Text() : QString());
}

void TInterfaceSheet::LoadMappings() {
    const bool wasLoading = loading_;
    loading_ = true;
    const auto& m = static_cast<const TMQTTPort&>(selected_->Port());
    const std::vector<TTopicMapping> mappings = m.Mappings();
    TableMappings->setRowCount(int(mappings.size()));
    for (int r = 0; r < int(mappings.size()); ++r) {
        TableMappings->setItem(r, 0,
                               new QTableWidgetItem(QString::fromStdString(mappings[r].Filter)));
        TableMappings->setItem(r, 1, new QTableWidgetItem(ChannelText(mappings[r].Channel)));
    }
    loading_ = wasLoading;
}

void TInterfaceSheet::StoreMappings() {
    if (loading_ || !selected_ || selected_->KindNumber() != int(TPortKind::Mqtt)) return;
    // Rows still lacking a topic or a channel 0..999 stay in the table and are left out.
    std::vector<TTopicMapping> mappings;
    for (int r = 0; r < TableMappings->rowCount(); ++r) {
        const QTableWidgetItem* topic = TableMappings->item(r, 0);
        const QTableWidgetItem* channel = TableMappings->item(r, 1);
        if (!topic || !channel) continue;
        const QString filter = topic->text().trimmed();
        QString number = channel->text().trimmed();
        if (number.startsWith(QLatin1Char('#'))) number.remove(0, 1);
        bool ok = false;
        const int value = number.toInt(&ok);
        if (filter.isEmpty() || !ok || value < 0 || value >= ChannelCount) continue;
        mappings.push_back({filter.toStdString(), value});
    }
    storing_ = true;
    selected_->HideState();
    static_cast<TMQTTPort&>(selected_->Port()).SetMappings(std::move(mappings));
    storing_ = false;
}

void TInterfaceSheet::StoreFilterActive() {
    const bool active = CheckFilter->isChecked();
    ShowFilterRows(active);
    if (loading_ || !selected_) return;
    storing_ = true;
    selected_->Port().SetFilterActive(active);
    storing_ = false;
    selected_->UpdateLines();
}

void TInterfaceSheet::ShowFilterRows(bool shown) {
    PanelSettings->resize(kSettingsWidth,
                          (shown ? kSettingsFilterHeight : kSettingsHeight) + pageExtra_);
    // Hidden, not only cut off: no tab stop on a row that is not shown.
    for (QWidget* w : filterRows_)
        w->setVisible(shown);
}

void TInterfaceSheet::CommitRange(QLineEdit* edit) {
    const int value = BoundOf(edit->text());
    edit->setText(ChannelText(value));
    if (loading_ || !selected_) return;
    storing_ = true;
    if (edit == EditFilterLow)
        selected_->Port().SetFilterLow(value);
    else
        selected_->Port().SetFilterHigh(value);
    storing_ = false;
    selected_->UpdateLines();
}

bool TInterfaceSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PortListArea || watched == ScrollBoxPorts->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) SelectBox(nullptr);
        if (event->type() == QEvent::Resize && watched == ScrollBoxPorts->viewport()) Restack();
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit != EditFilterLow && edit != EditFilterHigh)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The number alone while it is being edited.
        if (edit->text().startsWith(QLatin1Char('#'))) edit->setText(edit->text().mid(1));
        break;
    case QEvent::FocusOut:
        CommitRange(edit);
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CommitRange(edit);
            edit->selectAll();
            return true;
        }
        // Digits only; control keys (backspace, cursor keys) and shortcuts pass.
        const QString text = key->text();
        const bool printable = !text.isEmpty() && text.at(0).isPrint();
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (printable && !shortcut && !text.at(0).isDigit()) return true;
        break;
    }
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------- page

void TInterfaceSheet::Prepare() {
    for (TPortBox* box : boxes_)
        box->UpdateLines();
    Restack();
    LoadSettings();
}

void TInterfaceSheet::UpdatePorts() {
    const std::vector<std::string> names = DeviceSource ? DeviceSource() : ListSerialDevices();
    ListDevices->clear();
    devicesListed_ = !names.empty();
    if (names.empty()) {
        ListDevices->addItem(sintfnoports);
        return;
    }
    const std::size_t shown = std::min<std::size_t>(names.size(), kMaxDeviceLines);
    for (std::size_t i = 0; i < shown; ++i)
        ListDevices->addItem(QString::fromStdString(names[i]));
}

void TInterfaceSheet::FillParityChoices() {
    const bool wasLoading = loading_;
    loading_ = true;
    const int current = ComboParity->currentIndex();
    ComboParity->clear();
    ComboParity->addItems({sintfparnone, sintfpareven, sintfparodd, sintfparmark, sintfparspace});
    ComboParity->setCurrentIndex(current);
    loading_ = wasLoading;
}

void TInterfaceSheet::FillTcpModeChoices() {
    const bool wasLoading = loading_;
    loading_ = true;
    const int current = ComboTcpMode->currentIndex();
    ComboTcpMode->clear();
    ComboTcpMode->addItems({sintftcpclient, sintftcpserver});
    ComboTcpMode->setCurrentIndex(current);
    loading_ = wasLoading;
}

void TInterfaceSheet::UpdateCaptions() {
    for (const auto& [label, text] : captions_)
        label->setText(*text);
    LabelSerialTitle->setText(spbseriell);
    LabelUdpTitle->setText(spbudp);
    LabelTcpTitle->setText(spbtcp);
    LabelMqttTitle->setText(spbmqtt);
    CheckMqttSavePassword->setText(sintfsavepassword);
    CheckMqttTls->setText(sintftls);
    TableMappings->setHorizontalHeaderLabels({sintftopic, sintfchannel});
    ButtonAddMapping->setText(sintfaddrow);
    ButtonRemoveMapping->setText(sintfremoverow);
    FillTcpModeChoices();
    if (selected_ && selected_->KindNumber() == int(TPortKind::Mqtt)) ShowPasswordNote();
    CheckFilter->setText(sintffilteractive);
    ButtonRefresh->setText(sintfrefresh);
    FillParityChoices();
    for (TPortBox* box : boxes_)
        box->UpdateTitle();
    if (!devicesListed_ && ListDevices->count() > 0) ListDevices->item(0)->setText(sintfnoports);
}
