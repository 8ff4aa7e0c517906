// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uInterfaceSheet.h"

#include "app/uPairTable.h"
#include "app/uPortBox.h"
#include "datapath/uCommand.h"

#include <QVBoxLayout>

// The parts of the interface page for what every port receives: the texts of its input
// format rows (the rows come from the shared block of the schemas), the table of names and
// channels, and the polled requests.

namespace uinterfacesheet {
// The texts below are shared with the sheet's other files through this namespace; sintfchannel,
// used by the names table further down, is defined beside the sheet's own texts.
TText sintfformat{"uinterfacesheet.sintfformat", "Eingabeformat"};
TText sformatcommands{"uinterfacesheet.sformatcommands", "Befehle"};
TText sformatcolumns{"uinterfacesheet.sformatcolumns", "Spalten"};
TText sformatnamevalue{"uinterfacesheet.sformatnamevalue", "Name:Wert"};
TText sformatjson{"uinterfacesheet.sformatjson", "JSON"};
TText sformatdetect{"uinterfacesheet.sformatdetect", "Erkennen"};
TText sintffirstchannel{"uinterfacesheet.sintffirstchannel", "Erster Kanal"};
TText sintfseparator{"uinterfacesheet.sintfseparator", "Trennzeichen"};
TText sseparatorauto{"uinterfacesheet.sseparatorauto", "Automatisch"};
TText sseparatorcomma{"uinterfacesheet.sseparatorcomma", "Komma"};
TText sseparatorsemicolon{"uinterfacesheet.sseparatorsemicolon", "Semikolon"};
TText sseparatortab{"uinterfacesheet.sseparatortab", "Tabulator"};
TText sseparatorblank{"uinterfacesheet.sseparatorblank", "Leerzeichen"};
TText sintftextasstring{"uinterfacesheet.sintftextasstring", "Text als S-Befehl"};
TText sintfnames{"uinterfacesheet.sintfnames", "Namen und Kanäle"};
TText sintfname{"uinterfacesheet.sintfname", "Name"};
TText sintfpolls{"uinterfacesheet.sintfpolls", "Abfragen (\\r \\n \\xNN)"};
TText sintfrequest{"uinterfacesheet.sintfrequest", "Anfrage"};
TText sintfperiod{"uinterfacesheet.sintfperiod", "alle ms"};
} // namespace uinterfacesheet

using namespace uinterfacesheet;

namespace {
// Reads a channel or period cell back. One leading '#' is dropped and the rest must parse as an
// integer, so "#12" and "12" both give 12, while "", "x3" or "#" give -1. A cell that does not
// parse is passed on as -1, not left out.
int NumberOf(QString text) {
    if (text.startsWith(QLatin1Char('#'))) text.remove(0, 1);
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : -1;
}
} // namespace

void TInterfaceSheet::BuildInputTables(QVBoxLayout* column) {
    TableNames = new TPairTable(PanelSettings, sintfnames, sintfname, sintfchannel);
    TablePolls = new TPairTable(PanelSettings, sintfpolls, sintfrequest, sintfperiod);
    column->addWidget(TableNames);
    column->addWidget(TablePolls);
    // Every edit rebuilds the whole list from all rows. Rows put in by LoadNames arrive with
    // loading_ set, so filling the table writes nothing back. With no port selected there is
    // nothing to write to.
    TableNames->Changed = [this] {
        if (loading_ || !selected_) return;
        std::vector<TNamedChannel> names;
        for (const auto& [name, channel] : TableNames->Rows())
            names.push_back({name.toStdString(), NumberOf(channel)});
        // Storing wraps the change in the selected box's HideState and UpdateLines. Edit gets the
        // names as last shown, kept in namesShown_, beside the rows now in the table.
        Storing([&] {
            selected_->Port().Input().Names().Edit(namesShown_, names);
            selected_->Port().SetNamesLine(selected_->Port().NamesLine());
        });
    };
    TablePolls->Changed = [this] {
        if (loading_ || !selected_) return;
        std::vector<TPollRequest> polls;
        for (const auto& [request, period] : TablePolls->Rows())
            polls.push_back({request.toStdString(), NumberOf(period)});
        // The typed request text is passed on as it stands; the period goes through NumberOf like
        // a channel, so "250" and "#250" both give 250.
        Storing([&] {
            selected_->Port().Poller().SetRequests(polls);
            selected_->Port().SetPollsLine(selected_->Port().PollsLine());
        });
    };
}

// Reached from a port's view when its names change. A box other than the selected one has nothing
// shown here and yields true. While a cell of the names table is being edited, the table is left
// alone and false comes back, so the typed text is not overwritten.
bool TInterfaceSheet::PortNamesChanged(TPortBox* box) {
    if (box != selected_) return true;
    if (TableNames->Editing()) return false;
    // loading_ is restored, not cleared, so a call arriving while a load is already under way
    // leaves it set. While it is raised, the table's Changed handler stores nothing.
    const bool loading = loading_;
    loading_ = true;
    LoadNames(box->Port());
    loading_ = loading;
    return true;
}

void TInterfaceSheet::LoadNames(const TQDPort& port) {
    TPairTable::TRows names;
    // namesShown_ keeps the names in table order for the next Edit. Channels show as "#n", the
    // form NumberOf reads back.
    namesShown_.clear();
    for (const TNamedChannel& e : port.Input().Names().Entries()) {
        namesShown_.push_back(e.Name);
        names.emplace_back(QString::fromStdString(e.Name),
                           QLatin1Char('#') + QString::number(e.Channel));
    }
    // The row the user looks at stays in view as rows are added.
    const int row = TableNames->Table->currentRow();
    TableNames->SetRows(names);
    if (row >= 0 && row < TableNames->Table->rowCount()) TableNames->Table->selectRow(row);
}

void TInterfaceSheet::LoadInputTables(const TQDPort& port) {
    LoadNames(port);
    TPairTable::TRows polls;
    for (const TPollRequest& r : port.Poller().Requests())
        polls.emplace_back(QString::fromStdString(r.Typed), QString::number(r.PeriodMs));
    TablePolls->SetRows(polls);
}
