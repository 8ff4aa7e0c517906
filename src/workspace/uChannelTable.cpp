// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/uChannelTable.h"

#include "ports/uPorts.h"

#include "datapath/uTerminal.h"
#include "instruments/uQDElement.h"
#include "workspace/uEditMode.h"
#include "workspace/uSheet.h"

#include <QScrollArea>
#include <algorithm>
#include <mutex>

// Static members, so both register at start-up and can be looked up by key before any table
// exists.
TText TChannelTable::sinputtitle{"uchanneltable.sinputtitle", "Verwendete Eingangskanäle"};
TText TChannelTable::soutputtitle{"uchanneltable.soutputtitle", "Verwendete Ausgangskanäle"};

namespace {
// The same fill as a plain channel row, so titles and rows share one background.
constexpr std::uint32_t kTitleColor = 0xE0E0E0;

// The label lets the mouse through, so its row sees every click, entry and exit.
QLabel* MakeLabel(QWidget* row, int width) {
    auto* label = new QLabel(row);
    // 20 pixels high at y 2, centred in a 25-pixel row; x 10 leaves a margin on the left.
    label->setGeometry(10, 2, width, 20);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

TChTitel::TChTitel(QWidget* parent, const TText& heading)
    : TPanel(parent, kTitleColor), Label(MakeLabel(this, 350)) {
    resize(TChannelTable::kWidth, TChannelTable::kRowHeight);
    QFont bold = Label->font();
    bold.setBold(true);
    Label->setFont(bold);
    // Set once here; the table's bindings set it again after each language switch.
    Label->setText(heading);
}

TChannelSet::TChannelSet(QWidget* parent, int channel, TChannelRole role)
    : TPanel(parent, kColor), Label(MakeLabel(this, 150)), channel_(channel), role_(role) {
    resize(TChannelTable::kWidth, TChannelTable::kRowHeight);
    // A channel a device names (a field "temp", a JSON path) shows that name too.
    const std::string name = ProgramPorts().ChannelName(channel);
    // Channel 7 named "temp" shows "#7  temp"; a channel without a name shows just "#7".
    Label->setText(name.empty()
                       ? QStringLiteral("#%1").arg(channel)
                       : QStringLiteral("#%1  %2").arg(channel).arg(QString::fromStdString(name)));
}

// ---------------------------------------------------------------- table

TChannelTable::TChannelTable(QWidget* area, QScrollArea* box)
    : area_(area), content_(new QWidget), inputTitle_(new TChTitel(content_, sinputtitle)),
      outputTitle_(new TChTitel(content_, soutputtitle)) {
    // Height 0 until ShowTable places the rows and sizes the content.
    content_->resize(kWidth, 0);
    box->setWidget(content_);
    captions_.Bind(inputTitle_->Label, sinputtitle, &QLabel::setText);
    captions_.Bind(outputTitle_->Label, soutputtitle, &QLabel::setText);
    // The connection belongs to this table, and Apply skips labels that are gone.
    connect(&TTexts::Notifier(), &TLanguageNotifier::Changed, this, [this] { captions_.Apply(); });
}

// The rows are children of the box's content and go with the window.
TChannelTable::~TChannelTable() = default;

bool TChannelTable::Visible() const {
    return area_ && !area_->isHidden();
}

void TChannelTable::FreeRows() {
    // Cleared before the rows are deleted, so selected_ never points at a deleted row.
    selected_ = nullptr;
    for (TChSetList* list : {&inputs_, &outputs_}) {
        for (TChannelSet* row : list->Rows)
            delete row;
        list->Rows.clear();
    }
}

void TChannelTable::Add(TChSetList& list, int channel) {
    // One row per channel in each list: an instrument reading a channel twice, or two instruments
    // sharing one, add it once.
    for (const TChannelSet* row : list.Rows)
        if (row->Channel() == channel) return;
    auto* row = new TChannelSet(content_, channel, list.Role);
    connect(row, &TPanel::clicked, this, [this, row] { SelectRow(row); });
    connect(row, &TPanel::entered, this, [this, row] { Hover(row, true); });
    connect(row, &TPanel::left, this, [this, row] { Hover(row, false); });
    list.Rows.push_back(row);
}

int TChannelTable::Place(TChSetList& list, int top) {
    std::sort(list.Rows.begin(), list.Rows.end(), [](const TChannelSet* a, const TChannelSet* b) {
        return a->Channel() < b->Channel();
    });
    // With no rows the result is top - 1, the bottom of what lies above: Place(inputs_, 26) on an
    // empty list gives 25.
    int bottom = top - 1;
    for (TChannelSet* row : list.Rows) {
        row->move(0, top);
        row->show();
        // Rows are 25 high with a one-pixel gap: 26..51, 52..77, so the bottom returned for two
        // rows is 77.
        bottom = top + kRowHeight;
        top += kRowHeight + 1;
    }
    return bottom;
}

void TChannelTable::ShowTable() {
    FreeRows();
    // The instruments' channel lists must be those of their current formulas.
    TQDElement::CompileAll();
    TQDElement::ForEachElement([this](TQDElement* e) {
        // An instrument whose input failed to compile adds rows to neither list.
        if (!e->InputOk) return;
        for (int channel : e->Channels)
            Add(inputs_, channel);
    });
    TQDElement::ForEachElement([this](TQDElement* e) {
        // OutChannel 0 never gets an output row.
        if (e->InputOk && e->OutChannel != 0) Add(outputs_, e->OutChannel);
    });
    inputTitle_->move(0, 0);
    const int inputBottom = Place(inputs_, kRowHeight + 1);
    // Two pixels below the last input row; with no inputs the title lands at 27.
    outputTitle_->move(0, inputBottom + 2);
    const int bottom = Place(outputs_, outputTitle_->y() + kRowHeight + 1);
    // The max keeps the output title inside the content when the output list is empty.
    content_->resize(kWidth, std::max(bottom, outputTitle_->y() + kRowHeight));
    if (area_) {
        area_->show();
        area_->raise();
    }
}

void TChannelTable::HideTable() {
    if (area_) area_->hide();
    // The selected row lives on while hidden, so its highlight is taken off here.
    if (selected_) selected_->SetFill(TChannelSet::kColor);
    selected_ = nullptr;
}

void TChannelTable::Hover(TChannelSet* row, bool inside) {
    // The selected row keeps its selection colour while the pointer passes over it.
    if (row == selected_) return;
    row->SetFill(inside ? TChannelSet::kHoverColor : TChannelSet::kColor);
}

void TChannelTable::SelectRow(TChannelSet* row) {
    if (!row) return;
    if (selected_) selected_->SetFill(TChannelSet::kColor);
    selected_ = row;
    row->SetFill(TChannelSet::kSelectedColor);
    TEditPanel::ClearMarks();
    // The hub's lists are emptied whenever an instrument goes; compiled again, they
    // name exactly the instruments that exist now.
    TQDElement::CompileAll();
    std::vector<TQDElement*> users;
    {
        // The lock is held only while the lists are copied; the marking below runs after it is
        // released.
        std::lock_guard lock(Terminal->HubLock);
        const TKanal& kanal = Terminal->Channel(row->Channel());
        // Input rows look up the instruments depending on the channel, output rows those sending
        // on it.
        const auto& list = row->Role() == crInput ? kanal.Dependents : kanal.OutputUsers;
        for (TCompiledElement* c : list)
            if (auto* e = dynamic_cast<TQDElement*>(c)) users.push_back(e);
    }
    for (TQDElement* e : users) {
        // An inner output part stands for the instrument it belongs to.
        if (e->IsOutputPart)
            if (auto* owner = qobject_cast<TQDElement*>(e->parentWidget())) e = owner;
        // Marks on a sheet that is not shown would be moved and deleted unseen.
        if (e->Sheet() == TSheet::Current()) TEditPanel::MarkInstrument(e);
    }
}
