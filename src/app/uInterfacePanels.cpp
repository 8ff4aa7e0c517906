// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uInterfaceSheet.h"

#include "app/uFramedPanel.h"
#include "app/uPortBox.h"
#include "ports/uMQTTPort.h"
#include "ports/uSerialDevice.h"
#include "ui/uEERows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

// The parts of the interface page that no schema describes: the channel filter every port
// keeps, the serial device list and the MQTT topic table.

using namespace uinterfacesheet;

namespace {
// Widths in pixels. The list widgets take these less 16, the 8-pixel margins on both sides of
// their panel.
constexpr int kDevicesWidth = 240;
constexpr int kMappingsWidth = 300;
// The filter's caption column gets this less 6, the grid's horizontal spacing, so its fields line
// up with the rows above.
constexpr int kCaptionWidth = 130;
constexpr int kBoundWidth = 64;

// Plain text, so a translated caption is shown as typed and never read as markup.
QLabel* PanelLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Channel 7 gives "#7"; CommitRange, the filter loading and the mapping table all show channels
// this way.
QString ChannelText(int channel) {
    return QLatin1Char('#') + QString::number(channel);
}

// A bound as typed: its digits, saturating above the largest channel.
int BoundOf(const QString& text) {
    // Only the digits count and everything else is skipped. "12a5" gives 125, "" or "0" give 1,
    // and "123456" stops at 1000 while reading and ends as 999, so the result is always between 1
    // and 999.
    int value = 0;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            value = std::min(value * 10 + (c.unicode() - '0'), 1000);
    if (value < 1) return 1;
    return std::min(value, 999);
}
} // namespace

// ---------------------------------------------------------------- channel filter

QWidget* TInterfaceSheet::BuildFilter() {
    auto* filter = new QWidget(PanelSettings);
    // Row 0 holds the caption and the on/off box across columns 1 to 4. Rows 1 and 2 hold the two
    // ranges. Column 4 takes the spare width, so the fields stay at the left.
    auto* grid = new QGridLayout(filter);
    grid->setContentsMargins(10, 6, 10, 0);
    grid->setHorizontalSpacing(6);
    grid->setColumnMinimumWidth(0, kCaptionWidth - 6);
    grid->setColumnStretch(4, 1);
    QLabel* caption = PanelLabel(filter);
    // captions_ pairs each label with its text; UpdateCaptions sets them all again when the
    // language changes.
    captions_.emplace_back(caption, &sintffilter);
    grid->addWidget(caption, 0, 0);
    CheckFilter = new QCheckBox(filter);
    grid->addWidget(CheckFilter, 0, 1, 1, 4);
    connect(CheckFilter, &QCheckBox::clicked, this, &TInterfaceSheet::StoreFilterActive);

    const TText* captions[] = {&sintfrange1, &sintfrange2};
    QLineEdit* edits[2][2];
    for (int r = 0; r < 2; ++r) {
        QLabel* range = PanelLabel(filter);
        captions_.emplace_back(range, captions[r]);
        QLabel* to = PanelLabel(filter);
        captions_.emplace_back(to, &sintfto);
        for (QLineEdit*& edit : edits[r]) {
            edit = new QLineEdit(filter);
            edit->setFixedWidth(kBoundWidth);
        }
        grid->addWidget(range, r + 1, 0);
        grid->addWidget(edits[r][0], r + 1, 1);
        grid->addWidget(to, r + 1, 2);
        grid->addWidget(edits[r][1], r + 1, 3);
        // Only the two range rows go into filterRows_, so ShowFilterRows hides them while the
        // caption and the check box stay.
        filterRows_.insert(filterRows_.end(), {range, edits[r][0], to, edits[r][1]});
    }
    // The first row shows the fixed range and cannot be edited; the second row edits the port's
    // filter bounds.
    EditRange1Low = edits[0][0];
    EditRange1High = edits[0][1];
    EditFilterLow = edits[1][0];
    EditFilterHigh = edits[1][1];
    // Channels 0 to 49 are broadcast channels that no filter removes.
    EditRange1Low->setText(ChannelText(0));
    // With FirstFilteredChannel at 50, this shows "#49".
    EditRange1High->setText(ChannelText(FirstFilteredChannel - 1));
    for (QLineEdit* edit : {EditRange1Low, EditRange1High}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    for (QLineEdit* edit : {EditFilterLow, EditFilterHigh}) {
        // Eight characters leave room for "#" and more digits than a channel has; BoundOf clamps
        // whatever arrives.
        edit->setMaxLength(8);
        // The sheet's eventFilter strips the '#' on focus, blocks printable non-digits and commits
        // on Enter or focus out.
        edit->installEventFilter(this);
    }
    // Hidden until LoadSettings shows a port whose filter is active.
    ShowFilterRows(false);
    return filter;
}

void TInterfaceSheet::ShowFilterRows(bool shown) {
    // Hidden, not only cut off: no tab stop on a row that is not shown.
    for (QWidget* w : filterRows_)
        w->setVisible(shown);
    // The panel takes its new height now, not at the next turn of the event loop.
    if (QLayout* layout = PanelSettings->layout()) layout->activate();
}

// ---------------------------------------------------------------- devices

void TInterfaceSheet::BuildDevices() {
    // The panel goes in the settings scroll area; PlacePanels puts it in place and LoadSettings
    // shows it only for a serial port.
    PanelDevices = new TFramedPanel(ScrollBoxSettings->widget());
    auto* column = new QVBoxLayout(PanelDevices);
    column->setContentsMargins(8, 8, 8, 8);
    auto* title = PanelLabel(PanelDevices);
    captions_.emplace_back(title, &sintfdevices);
    column->addWidget(title);
    ListDevices = new QListWidget(PanelDevices);
    ListDevices->setMinimumSize(kDevicesWidth - 16, 190);
    ListDevices->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(ListDevices, 1);
    ButtonRefresh = new QPushButton(PanelDevices);
    column->addWidget(ButtonRefresh, 0, Qt::AlignLeft);
    connect(ButtonRefresh, &QPushButton::clicked, this, &TInterfaceSheet::UpdatePorts);
    // A double click takes the device as the selected serial port's name.
    connect(ListDevices, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // With devicesListed_ false, the only item is the "none available" text, which must not
        // become a port name.
        if (!devicesListed_ || !selected_ || selected_->KindNumber() != int(TPortKind::Serial))
            return;
        auto* name = FieldAs<QComboBox>(TPortKind::Serial, "port");
        if (!name) return;
        name->setEditText(item->text());
        // The text is marked as changed before FinishEditing finishes the rows of the selected
        // port's page.
        name->lineEdit()->setModified(true);
        FinishEditing();
    });
}

// ---------------------------------------------------------------- topics and channels

void TInterfaceSheet::BuildMappings() {
    PanelMappings = new TFramedPanel(ScrollBoxSettings->widget());
    auto* column = new QVBoxLayout(PanelMappings);
    column->setContentsMargins(8, 8, 8, 8);
    auto* title = PanelLabel(PanelMappings);
    captions_.emplace_back(title, &sintfmappings);
    column->addWidget(title);
    // Two columns, topic and channel. The topic takes the spare width and the channel keeps 60
    // pixels.
    TableMappings = new QTableWidget(0, 2, PanelMappings);
    TableMappings->setMinimumSize(kMappingsWidth - 16, 190);
    column->addWidget(TableMappings, 1);
    TableMappings->verticalHeader()->hide();
    TableMappings->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    TableMappings->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    TableMappings->setColumnWidth(1, 60);
    TableMappings->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* buttons = new QHBoxLayout;
    ButtonAddMapping = new QPushButton(PanelMappings);
    ButtonRemoveMapping = new QPushButton(PanelMappings);
    buttons->addWidget(ButtonAddMapping);
    buttons->addStretch(1);
    buttons->addWidget(ButtonRemoveMapping);
    column->addLayout(buttons);
    // Each cell change stores the whole table; StoreMappings does nothing while loading_ is
    // raised.
    connect(TableMappings, &QTableWidget::cellChanged, this, [this] { StoreMappings(); });
    connect(ButtonAddMapping, &QPushButton::clicked, this, [this] {
        // loading_ is raised while the two empty items are placed, so any cellChanged they cause
        // stores nothing. It is restored before the topic cell opens for typing. The empty row
        // stays in the table but is not stored until both of its cells are valid.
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
        // Nothing happens when no row is current; otherwise the remaining rows are stored at once.
        const int row = TableMappings->currentRow();
        if (row < 0) return;
        TableMappings->removeRow(row);
        StoreMappings();
    });
}

// Called from LoadSettings only for an MQTT port, which is what the static_cast relies on.
// loading_ is restored to its earlier value because LoadSettings has raised it already.
void TInterfaceSheet::LoadMappings() {
    const bool wasLoading = loading_;
    loading_ = true;
    const auto& m = static_cast<const TMQTTPort&>(selected_->Port());
    const std::vector<TTopicMapping> mappings = m.Mappings();
    // setRowCount trims or extends the table, and each cell then gets a fresh item, so rows left
    // from another port do not remain.
    TableMappings->setRowCount(int(mappings.size()));
    for (int r = 0; r < int(mappings.size()); ++r) {
        TableMappings->setItem(r, 0,
                               new QTableWidgetItem(QString::fromStdString(mappings[r].Filter)));
        TableMappings->setItem(r, 1, new QTableWidgetItem(ChannelText(mappings[r].Channel)));
    }
    loading_ = wasLoading;
}
// Topic " a/b " with channel "#7" is stored as {"a/b", 7}. An empty topic, a channel such as "x",
// a negative value or one at ChannelCount or above is skipped. Rows with missing items are skipped
// too.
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
    // storing_ makes PortSettingsChanged skip reloading the settings, which would rebuild the
    // table being edited.
    storing_ = true;
    selected_->HideState();
    static_cast<TMQTTPort&>(selected_->Port()).SetMappings(std::move(mappings));
    storing_ = false;
}
// The rows follow the check box even during a load. Only a user click outside a load stores the
// state, since setChecked does not emit clicked.
void TInterfaceSheet::StoreFilterActive() {
    const bool active = CheckFilter->isChecked();
    ShowFilterRows(active);
    if (loading_ || !selected_) return;
    storing_ = true;
    selected_->Port().SetFilterActive(active);
    storing_ = false;
    selected_->UpdateLines();
}
// The text is normalised first: "0" or "abc" become "#1", "12" becomes "#12". Any edit other than
// EditFilterLow sets the high bound; eventFilter and FinishEditing call this only with the two
// filter edits.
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
// Two uses. A press on the empty list area or its viewport deselects, and a viewport resize
// restacks the boxes. false lets those events go on as usual.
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
        // Enter commits without leaving the field and is consumed. selectAll makes the next typing
        // replace the value.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CommitRange(edit);
            edit->selectAll();
            return true;
        }
        // Digits only; control keys (backspace, cursor keys) and shortcuts pass.
        const QString text = key->text();
        const bool printable = !text.isEmpty() && text.at(0).isPrint();
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        // "a" or "-" is dropped and "5" passes. Ctrl+A passes as a shortcut, and Backspace passes
        // because its text does not start with a printable character.
        if (printable && !shortcut && !text.at(0).isDigit()) return true;
        break;
    }
    default:
        break;
    }
    return false;
}
// DeviceSource, when set, replaces the system's serial device list. An empty list gives the single
// placeholder item and devicesListed_ false. A long list is cut at kMaxDeviceLines.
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
