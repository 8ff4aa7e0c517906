// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uTermPage.h"

#include "app/uConsolePage.h"
#include "app/uHubGui.h"
#include "app/uLangStrings.h"
#include "app/uRibbonButton.h"
#include "app/uTermBox.h"
#include "datapath/uTerminal.h"
#include "ports/uPorts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace utermsheet {
// Each caption has a translation key and a German default.
TText sgroupaction{"tmainform.grouptermaction.caption", "Aktion"};
TText sactive{"tmainform.checkbox1.caption", "Terminal aktiv"};
TText sgroupports{"tmainform.grouptermports.caption", "Schnittstelle"};
TText sgroupchoice{"tmainform.grouptermchoice.caption", "Auswahl"};
TText sportchoice{"tmainform.labeltermport.caption", "Terminalschnittstelle:"};
TText sgrouphelp{"tmainform.grouptermhelp.caption", "Hilfe"};
} // namespace utermsheet

namespace {
// The page's light-grey surface inside the host's view area.
QWidget* MakeTermView(QWidget* parent) {
    auto* view = new QWidget(parent);
    view->setAutoFillBackground(true);
    QPalette pal = view->palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    view->setPalette(pal);
    return view;
}
} // namespace

TTermPage::TTermPage(TPageHost& host) : TPage(host), view_(MakeTermView(host.ViewArea())) {
    using namespace utermsheet;
    // Created hidden; the page shows it only as its view.
    view_->hide();
    TermBox = new TTermBox(view_, Lines);
    // Two display-only columns, command text and its mark, 300 and 24 wide within the fixed 350.
    CommandList = new QTableWidget(0, 2, view_);
    CommandList->horizontalHeader()->hide();
    CommandList->verticalHeader()->hide();
    CommandList->setColumnWidth(0, 300);
    CommandList->setColumnWidth(1, 24);
    CommandList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CommandList->setSelectionMode(QAbstractItemView::NoSelection);
    CommandList->verticalHeader()->setDefaultSectionSize(20);
    CommandList->setFixedWidth(kGridWidth);
    // The cells take the rest of the width; the command list starts a little lower.
    auto* row = new QHBoxLayout(view_);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(TermBox, 1);
    auto* listColumn = new QVBoxLayout;
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    // The 24-pixel spacing is what starts the list lower than the cells.
    listColumn->addSpacing(24);
    listColumn->addWidget(CommandList, 1);
    row->addLayout(listColumn);

    TRibbon* r = Ribbon();
    // The action, lamp, clear and connect widgets come from the ribbon as one set; the page only
    // keeps pointers to them.
    const TRibbon::TActionGroups actions =
        r->ActionGroups(sgroupaction, sactive, sgroupports, host);
    ActiveBox = actions.Active;
    StatusFrame = actions.Lamp;
    ButtonClear = actions.Clear;
    ButtonConnect3 = actions.Connect;
    ButtonDisconnect3 = actions.Disconnect;

    r->Group(sgroupchoice);
    r->Label(sportchoice, 0);
    ComboPortChoice = r->Place(new QComboBox(r), 1, 0);
    // Room for a port's summary ("1: COM1 | 9600") without growing with every port.
    ComboPortChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Seventeen characters fit a summary like the one above; longer descriptions are cut off
    // rather than widening the ribbon.
    ComboPortChoice->setMinimumContentsLength(17);

    r->Group(sgrouphelp);
    MemoHelpTerm = r->HelpMemo(ulangstrings::shelpterminal);

    // Toggling the check box picks or drops the monitored port at once; a hub state change only
    // repaints the lamp.
    connect(ActiveBox, &QCheckBox::toggled, this, &TTermPage::SelectPort);
    connect(ButtonClear, &TRibbonButton::clicked, this, &TTermPage::Clear);
    connect(ComboPortChoice, &QComboBox::currentIndexChanged, this, &TTermPage::ChoiceChanged);
    connect(&host.HubGui(), &THubGui::HubStateChanged, this, &TTermPage::UpdateLamp);
    // Hands the ports the monitor that receives bytes; the destructor takes it back.
    ProgramPorts().SetMonitor(&Monitor);
}

TTermPage::~TTermPage() {
    // The ports outlive the window; none may hand bytes to a monitor that is gone.
    ProgramPorts().SelectMonitor(0);
    ProgramPorts().SetMonitor(nullptr);
}

void TTermPage::Enter() {
    // The port list is read again on every entry, since ports may have changed while another page
    // was shown.
    ShowLiveView();
    RefreshPortChoice();
}

void TTermPage::Flush() {
    // Flush returns false when nothing new arrived, so an idle page does no repainting.
    if (!Monitor.Flush(Lines, Commands)) return;
    TermBox->LinesChanged();
    ShowCommands();
}

void TTermPage::ShowCommands() {
    const int rows = Commands.RowCount();
    // Items are reused and their text is set only when it differs, so a refresh with one new
    // command touches one row.
    if (CommandList->rowCount() != rows) CommandList->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const TTermCommands::TRow& row = Commands.Row(r);
        const QString text = QString::fromStdString(row.Text);
        // The mark is taken as Latin-1 bytes of its given length.
        const QString mark = QString::fromLatin1(row.Mark().data(), qsizetype(row.Mark().size()));
        for (int column = 0; column < 2; ++column) {
            QTableWidgetItem* item = CommandList->item(r, column);
            if (!item) {
                item = new QTableWidgetItem;
                CommandList->setItem(r, column, item);
            }
            const QString& shown = column == 0 ? text : mark;
            if (item->text() != shown) item->setText(shown);
        }
    }
    // Keeps the newest command in view.
    CommandList->scrollToBottom();
}

void TTermPage::RefreshPortChoice() {
    TPortList& ports = ProgramPorts();
    // While filling, clear and addItem raise currentIndexChanged; filling_ makes ChoiceChanged
    // ignore them so the selection and views survive.
    filling_ = true;
    ComboPortChoice->clear();
    for (int i = 0; i < ports.Count(); ++i)
        ComboPortChoice->addItem(QStringLiteral("%1: %2").arg(i + 1).arg(
            QString::fromStdString(ports.Port(i).Description())));
    // If the list shrank below the choice (choice 3, two ports) it falls back to the first port;
    // with no ports the box shows nothing.
    if (selected_ >= ports.Count()) selected_ = 0;
    ComboPortChoice->setCurrentIndex(ports.Count() > 0 ? selected_ : -1);
    filling_ = false;
    SelectPort();
}

void TTermPage::ChoiceChanged(int index) {
    // Index -1 comes from an emptied box and is ignored.
    if (filling_ || index < 0) return;
    if (index != selected_) {
        selected_ = index;
        // Another port's bytes do not continue the last one's.
        Clear();
    }
    SelectPort();
}

void TTermPage::SelectPort() {
    TPortList& ports = ProgramPorts();
    // Monitor numbers count from 1 with 0 meaning none, so port 0 becomes SelectMonitor(1);
    // clearing first ensures at most one port is monitored.
    ports.SelectMonitor(0);
    if (ActiveBox->isChecked() && selected_ < ports.Count()) ports.SelectMonitor(selected_ + 1);
    UpdateLamp();
}

void TTermPage::Clear() {
    // Clears the models, then the table rows and the cell view, which otherwise keep showing the
    // old content.
    Monitor.Clear(Lines, Commands);
    CommandList->setRowCount(0);
    TermBox->LinesChanged();
}

void TTermPage::UpdateLamp() {
    const bool on = ActiveBox->isChecked();
    // Off while inactive, connected colour when the terminal is connected, on otherwise.
    StatusFrame->SetFill(!on                     ? TConsolePage::kLampOff
                         : Terminal->Connected() ? TConsolePage::kLampConnected
                                                 : TConsolePage::kLampOn);
}
