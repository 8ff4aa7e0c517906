// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uInterfaceSheet.h"

#include "app/uFramedPanel.h"
#include "app/uPairTable.h"
#include "app/uPortBox.h"
#include "datapath/uTerminal.h"
#include "ports/uPortKinds.h"
#include "ports/uPorts.h"
#include "project/uSchema.h"
#include "ui/uColor.h"
#include "ui/uEERows.h"

#include <QApplication>
#include <QGridLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <type_traits>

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
TText sintfsavepassword{"uinterfacesheet.sintfsavepassword",
                        "Passwort speichern (Datei dann nur für Sie lesbar)"};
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
// Margin around the settings area and spacing between its panels, in pixels; PlacePanels and
// resizeEvent count it in their width sums.
constexpr int kSheetGap = 12;
// Colour of the line paintEvent draws between the port list and the settings.
constexpr std::uint32_t kSheetFrameColor = 0xB4B4B4;

// Without autoFillBackground the palette's Window colour would not be painted behind the widget.
void FillSheet(QWidget* w, std::uint32_t color) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColorOf(color));
    w->setPalette(pal);
}

// The control of a row that shows the setting with key.
QWidget* ControlOf(TEEEintrag* row, std::string_view key) {
    if (auto* pair = dynamic_cast<TEEEZeichenPaar*>(row)) {
        if (row->Key == key) return pair->FirstEdit;
        return pair->SecondKey == key ? pair->SecondEdit : nullptr;
    }
    if (row->Key != key) return nullptr;
    if (auto* r = dynamic_cast<TEEEWertAuswahl*>(row)) return r->Combo;
    if (auto* r = dynamic_cast<TEEEAuswahlbox*>(row)) return r->Combo;
    if (auto* r = dynamic_cast<TEEEAuswahlFeld*>(row)) return r->Check;
    if (auto* r = dynamic_cast<TEEEPasswort*>(row)) return r->Edit;
    if (auto* r = dynamic_cast<TEEEZeichenfeld*>(row)) return r->Edit;
    if (auto* r = dynamic_cast<TEEEEinfachFeld*>(row)) return r->Edit;
    return nullptr;
}
} // namespace

// The view a port owns: forwards to the port's box while box and page exist. Either may go
// first: the window takes the page and its boxes down at exit, while the program's port
// list lives on until the end.
class TPortBoxLink final : public TPortView {
public:
    // Both pointers are QPointers and turn null once their object is destroyed, so every call
    // checks them before forwarding.
    TPortBoxLink(TInterfaceSheet& sheet, TPortBox* box) : sheet_(&sheet), box_(box) {}
    // The sheet is told first, so it drops the box from boxes_ and from the selection while the
    // box still exists.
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
    void ShowInput(std::uint64_t dropped) override {
        if (box_) box_->ShowInput(dropped);
    }
    void ShowDropped(std::uint64_t count) override {
        if (box_) box_->ShowDropped(count);
    }
    // true when there is no box or sheet to update.
    bool ShowNames() override { return !box_ || !sheet_ || sheet_->PortNamesChanged(box_); }
    void ShowLink(bool up) override {
        if (box_) box_->ShowLink(up);
    }

private:
    QPointer<TInterfaceSheet> sheet_;
    QPointer<TPortBox> box_;
};

// ---------------------------------------------------------------- construction

TInterfaceSheet::TInterfaceSheet(QWidget* parent) : TInterfaceSheet(parent, ProgramPorts()) {}

// The port list's width comes from resizeEvent and its inner area's size from Restack, since it is
// not resizable. The two event filters serve deselecting clicks and the restacking on resize.
TInterfaceSheet::TInterfaceSheet(QWidget* parent, TPortList& ports)
    : QWidget(parent), ports_(ports) {
    FillSheet(this, kColor);

    ScrollBoxPorts = new QScrollArea(this);
    ScrollBoxPorts->setFrameShape(QFrame::NoFrame);
    ScrollBoxPorts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBoxPorts->setWidgetResizable(false);
    FillSheet(ScrollBoxPorts->viewport(), kColor);
    PortListArea = new QWidget;
    FillSheet(PortListArea, kColor);
    ScrollBoxPorts->setWidget(PortListArea);
    PortListArea->installEventFilter(this);
    ScrollBoxPorts->viewport()->installEventFilter(this);

    // Settings and side panels scroll together when the window is smaller than they are.
    ScrollBoxSettings = new QScrollArea(this);
    ScrollBoxSettings->setFrameShape(QFrame::NoFrame);
    // The settings area follows the viewport, and its grid holds the three panels that PlacePanels
    // arranges.
    ScrollBoxSettings->setWidgetResizable(true);
    FillSheet(ScrollBoxSettings->viewport(), kColor);
    auto* area = new QWidget;
    FillSheet(area, kColor);
    ScrollBoxSettings->setWidget(area);
    panels_ = new QGridLayout(area);
    panels_->setContentsMargins(kSheetGap, kSheetGap, kSheetGap, kSheetGap);
    panels_->setSpacing(kSheetGap);

    PanelSettings = new TFramedPanel(area);
    auto* settings = new QVBoxLayout(PanelSettings);
    // The fixed-size constraint makes the panel exactly as large as its contents; resizeEvent and
    // PlacePanels use its size hint in their width sums.
    settings->setSizeConstraint(QLayout::SetFixedSize);
    settings->setContentsMargins(1, 1, 1, 8);
    settings->setSpacing(0);
    // Unfilled pages: the panel's frame shows around them.
    Notebook = new QStackedWidget(PanelSettings);
    settings->addWidget(Notebook);
    // Kind pages, filter and input tables fill the settings column from top to bottom. The device
    // and mapping panels must exist before PlacePanels, and every label and table before
    // UpdateCaptions.
    BuildKindPages();
    settings->addWidget(BuildFilter());
    BuildInputTables(settings);
    BuildDevices();
    BuildMappings();
    PlacePanels();

    UpdateCaptions();
    // All panels stay hidden until a port is selected.
    PanelSettings->hide();
    PanelDevices->hide();
    PanelMappings->hide();
}

TInterfaceSheet::~TInterfaceSheet() = default;

// One page per row of PortKindTable, in the same order in kindPages_ and in Notebook.
void TInterfaceSheet::BuildKindPages() {
    for (const TPortKindRow& kind : PortKindTable()) {
        TKindPage& made = kindPages_.emplace_back();
        made.Kind = kind.Kind;
        // The schema is copied, so GuardSetters wraps the copy's setters and leaves the table's
        // own schema as it is.
        made.Schema = std::make_unique<TSchema>(kind.Schema());
        GuardSetters(*made.Schema);
        made.Page = new QWidget;
        auto* rows = new QVBoxLayout(made.Page);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        const TPortKind k = kind.Kind;
        // The target is the selected port only when its kind matches this page, so a page's rows
        // never write to a port of another kind.
        made.Rows = BuildSchemaRows(*made.Schema, made.Page, [this, k]() -> TFLTarget* {
            if (!selected_ || selected_->Port().Kind() != k) return nullptr;
            return &selected_->Port();
        });
        for (TEEEintrag* row : made.Rows.Rows) {
            // Each row keeps the size it was built with.
            row->setFixedSize(row->size());
            rows->addWidget(row);
        }
        Notebook->addWidget(made.Page);
    }
}

// Every setter of every setting, in Access and in AccessY, is wrapped. A number is checked against
// the setting's Min and Max when they are set; with Min 1 and Max 255, a value of 300 is dropped.
// Values that are not numbers pass unchecked. What passes is stored through Storing.
void TInterfaceSheet::GuardSetters(TSchema& schema) {
    for (TSetting& s : schema.Settings) {
        auto guard = [this, min = s.Min, max = s.Max](auto& access) {
            access.Set = [this, set = access.Set, min, max](TFLTarget& t, int n, const auto& v) {
                // A number outside the setting's limits is not taken; the row shows the one kept.
                if constexpr (std::is_arithmetic_v<std::decay_t<decltype(v)>>)
                    if ((min && v < *min) || (max && v > *max)) return;
                Storing([&] {
                    // A setting with no setter stores nothing, though the box is still refreshed
                    // around it.
                    if (set) set(t, n, v);
                });
            };
        };
        std::visit(guard, s.Access);
        guard(s.AccessY);
    }
}

// The box is taken before the change runs. storing_ makes PortSettingsChanged skip reloading the
// settings while the change's own notice comes back. The box's state is hidden first and its lines
// are refreshed after. With nothing selected, the change runs bare.
void TInterfaceSheet::Storing(const std::function<void()>& change) {
    TPortBox* box = selected_;
    if (!box) {
        change();
        return;
    }
    storing_ = true;
    box->HideState();
    change();
    storing_ = false;
    box->UpdateLines();
}

// Linear search; a kind without a page gives nullptr.
const TInterfaceSheet::TKindPage* TInterfaceSheet::PageOf(TPortKind kind) const {
    for (const TKindPage& page : kindPages_)
        if (page.Kind == kind) return &page;
    return nullptr;
}

// The first row of that kind's page whose control matches the key; nullptr when none does.
QWidget* TInterfaceSheet::Field(TPortKind kind, std::string_view key) const {
    if (const TKindPage* page = PageOf(kind))
        for (TEEEintrag* row : page->Rows.Rows)
            if (QWidget* control = ControlOf(row, key)) return control;
    return nullptr;
}

// Each row of the selected port's page finishes its own edit.
void TInterfaceSheet::FinishEditing() {
    if (!selected_) return;
    if (const TKindPage* page = PageOf(selected_->Port().Kind()))
        for (TEEEintrag* row : page->Rows.Rows)
            row->FinishEditing();
    // A range still being typed in commits as it would on leaving the field.
    for (QLineEdit* edit : {EditFilterLow, EditFilterHigh})
        if (edit->hasFocus()) CommitRange(edit);
}

// Side by side when the viewport fits the settings, the wider side panel and three gaps; 400 + 300
// + 36 needs 736 pixels. The devices and mappings panels share one cell, and LoadSettings shows at
// most one of them. The early return skips an unchanged layout, and the count check makes the
// first call always place the panels.
void TInterfaceSheet::PlacePanels() {
    const int settingsWidth = PanelSettings->sizeHint().width();
    const int sideWidth =
        std::max(PanelDevices->sizeHint().width(), PanelMappings->sizeHint().width());
    const int room = ScrollBoxSettings->viewport()->width();
    const bool beside = room >= settingsWidth + sideWidth + 3 * kSheetGap;
    if (beside == sideBeside_ && panels_->count() > 0) return;
    sideBeside_ = beside;
    for (QWidget* w : {PanelSettings, PanelDevices, PanelMappings})
        panels_->removeWidget(w);
    const Qt::Alignment corner = Qt::AlignLeft | Qt::AlignTop;
    panels_->addWidget(PanelSettings, 0, 0, corner);
    panels_->addWidget(PanelDevices, beside ? 0 : 1, beside ? 1 : 0, corner);
    panels_->addWidget(PanelMappings, beside ? 0 : 1, beside ? 1 : 0, corner);
    // The room that is left goes to the right and below.
    panels_->setColumnStretch(0, 0);
    panels_->setColumnStretch(1, 0);
    panels_->setColumnStretch(2, 1);
    panels_->setRowStretch(0, 0);
    panels_->setRowStretch(1, 0);
    panels_->setRowStretch(2, 1);
}

// The line falls in the one-pixel gap that resizeEvent leaves between the two scroll areas.
void TInterfaceSheet::paintEvent(QPaintEvent*) {
    // Where the list ends.
    QPainter p(this);
    p.setPen(QColorOf(kSheetFrameColor));
    const int x = ScrollBoxPorts->width();
    p.drawLine(x, 0, x, height());
}

// With a settings hint of 500, needed is 525; an 800-pixel sheet then gives the list 275, kept
// between kMinListWidth and kListWidth.
void TInterfaceSheet::resizeEvent(QResizeEvent*) {
    // The list gives way to the settings panel, down to its least width.
    const int needed = PanelSettings->sizeHint().width() + 2 * kSheetGap + 1;
    const int list = std::clamp(width() - needed, kMinListWidth, kListWidth);
    ScrollBoxPorts->setGeometry(0, 0, list, height());
    ScrollBoxSettings->setGeometry(list + 1, 0, std::max(0, width() - list - 1), height());
    PlacePanels();
    Restack();
}

// ---------------------------------------------------------------- ports and boxes

void TInterfaceSheet::InstallViewFactory() {
    // Through the QPointer, a port created after the sheet is gone gets no view.
    QPointer<TInterfaceSheet> self(this);
    ports_.SetViewFactory([self](TQDPort& port) -> std::unique_ptr<TPortView> {
        if (!self) return nullptr;
        return std::make_unique<TPortBoxLink>(*self, self->CreateBox(port));
    });
}
bool TInterfaceSheet::Connected() const {
    // Without a hub, the sheet counts as not connected.
    TTerminal* hub = ports_.Hub();
    return hub && hub->Connected();
}
// The new box goes at the end of boxes_, and Restack gives it its place before it is shown.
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
    // With the selection gone, LoadSettings hides all three panels.
    if (selected_ == box) {
        selected_ = nullptr;
        LoadSettings();
    }
    Restack();
}
// The box's lines are always refreshed; the settings reload only for the selected box and only
// when the change did not come from this sheet.
void TInterfaceSheet::PortSettingsChanged(TPortBox* box) {
    box->UpdateLines();
    if (box == selected_ && !storing_) LoadSettings();
}
// Refused while connected, giving nullptr. BoxOf finds a box only if the view factory made one
// while the port was added; only then is it scrolled into view.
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
// Refused while connected; nullptr deselects. Clearing the focus lets an open field commit, for
// the filter edits through FocusOut, while selected_ still points at the box it belongs to.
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
// Lines, stacking and panels are brought up to date before the page shows the sheet.
void TInterfaceSheet::Prepare() {
    for (TPortBox* box : boxes_)
        box->UpdateLines();
    Restack();
    LoadSettings();
}

// Boxes stack from the top with one pixel between them, starting at 1. With three boxes the area
// is 1 + 3 * (kHeight + 1) high.
void TInterfaceSheet::Restack() {
    const int width = ScrollBoxPorts->viewport()->width();
    int top = 1;
    for (TPortBox* box : boxes_) {
        box->setGeometry(0, top, width, TPortBox::kHeight);
        top += TPortBox::kHeight + 1;
    }
    PortListArea->resize(width, top);
}

// Ten fixed choices, /dev/ttyUSB0 to 4 and /dev/ttyS0 to 4. The reload then shows the selected
// port's own value again.
void TInterfaceSheet::FillPortNameChoices() {
    if (auto* row = dynamic_cast<TEEEWertAuswahl*>(
            FieldAs<QComboBox>(TPortKind::Serial, "port")->parentWidget())) {
        std::vector<std::string> names;
        for (const char* base : {"/dev/ttyUSB", "/dev/ttyS"})
            for (int i = 0; i < 5; ++i)
                names.push_back(base + std::to_string(i));
        row->SetValues(std::move(names));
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
    // loading_ stays raised while every control is filled, so the handlers and setters those fills
    // set off store nothing back into the port.
    loading_ = true;
    TQDPort& port = selected_->Port();
    const bool serial = port.Kind() == TPortKind::Serial;
    const bool mqtt = port.Kind() == TPortKind::Mqtt;
    if (const TKindPage* page = PageOf(port.Kind())) {
        Notebook->setCurrentWidget(page->Page);
        // As high as this kind's rows: the filter follows right below them.
        Notebook->setFixedHeight(page->Page->sizeHint().height());
        for (TEEEintrag* row : page->Rows.Rows)
            row->LoadValue(port);
    }
    if (mqtt) LoadMappings();
    LoadInputTables(port);
    // setChecked does not emit clicked, so StoreFilterActive is not reached; ShowFilterRows is
    // called directly instead.
    CheckFilter->setChecked(port.FilterActive());
    ShowFilterRows(port.FilterActive());
    EditFilterLow->setText(QLatin1Char('#') + QString::number(port.FilterLow()));
    EditFilterHigh->setText(QLatin1Char('#') + QString::number(port.FilterHigh()));
    PanelSettings->show();
    PanelDevices->setVisible(serial);
    PanelMappings->setVisible(mqtt);
    loading_ = false;
}

void TInterfaceSheet::UpdateCaptions() {
    for (const auto& [label, text] : captions_)
        label->setText(*text);
    for (const TKindPage& page : kindPages_)
        for (const auto& caption : page.Rows.Captions)
            caption();
    TableMappings->setHorizontalHeaderLabels({sintftopic, sintfchannel});
    ButtonAddMapping->setText(sintfaddrow);
    ButtonRemoveMapping->setText(sintfremoverow);
    TableNames->UpdateCaptions();
    TablePolls->UpdateCaptions();
    CheckFilter->setText(sintffilteractive);
    ButtonRefresh->setText(sintfrefresh);
    for (TPortBox* box : boxes_)
        box->UpdateTitle();
    // The placeholder is retranslated only while the list shows it.
    if (!devicesListed_ && ListDevices->count() > 0) ListDevices->item(0)->setText(sintfnoports);
    // The rows show the selected port's values again (a password note in the new language).
    if (selected_) LoadSettings();
    // Flipping sideBeside_ stops PlacePanels from returning early, so the panels are placed again
    // with the new caption widths.
    sideBeside_ = !sideBeside_;
    PlacePanels();
}
