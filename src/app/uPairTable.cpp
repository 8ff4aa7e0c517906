// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uPairTable.h"

#include "app/uFramedPanel.h"
#include "app/uInterfaceSheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

// Keeps references to the three texts so that UpdateCaptions can read them again. The texts must
// outlive the panel.
TPairTable::TPairTable(QWidget* parent, const TText& title, const TText& first, const TText& second)
    : QWidget(parent), title_(title), first_(first), second_(second) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 10, 0);
    titleLabel_ = new QLabel(this);
    titleLabel_->setTextFormat(Qt::PlainText);
    column->addWidget(titleLabel_);
    // Starts with no rows. The first column stretches and the second keeps 90 pixels.
    Table = new QTableWidget(0, 2, this);
    Table->setMinimumSize(280, 120);
    Table->setMaximumHeight(160);
    Table->verticalHeader()->hide();
    Table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    Table->setColumnWidth(1, 90);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(Table);
    auto* buttons = new QHBoxLayout;
    ButtonAdd = new QPushButton(this);
    ButtonRemove = new QPushButton(this);
    buttons->addWidget(ButtonAdd);
    buttons->addStretch(1);
    buttons->addWidget(ButtonRemove);
    column->addLayout(buttons);
    // cellChanged also fires for cells filled by code. loading_ holds back Changed while SetRows
    // or the add button fills cells.
    connect(Table, &QTableWidget::cellChanged, this, [this] {
        if (!loading_ && Changed) Changed();
    });
    connect(ButtonAdd, &QPushButton::clicked, this, [this] {
        // The new empty row is built without calling Changed. Changed comes when the user commits
        // a text in the editor opened below.
        loading_ = true;
        const int row = Table->rowCount();
        Table->insertRow(row);
        Table->setItem(row, 0, new QTableWidgetItem);
        Table->setItem(row, 1, new QTableWidgetItem);
        loading_ = false;
        Table->setCurrentCell(row, 0);
        Table->editItem(Table->item(row, 0));
    });
    connect(ButtonRemove, &QPushButton::clicked, this, [this] {
        const int row = Table->currentRow();
        // With no current row, the click does nothing.
        if (row < 0) return;
        Table->removeRow(row);
        if (Changed) Changed();
    });
    UpdateCaptions();
}

void TPairTable::SetRows(const TRows& rows) {
    // Replaces every row. setRowCount drops any extra rows, and the user's Changed callback is not
    // called.
    loading_ = true;
    Table->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        Table->setItem(r, 0, new QTableWidgetItem(rows[std::size_t(r)].first));
        Table->setItem(r, 1, new QTableWidgetItem(rows[std::size_t(r)].second));
    }
    loading_ = false;
}

TPairTable::TRows TPairTable::Rows() const {
    TRows rows;
    for (int r = 0; r < Table->rowCount(); ++r) {
        const QTableWidgetItem* a = Table->item(r, 0);
        const QTableWidgetItem* b = Table->item(r, 1);
        // Example: (" a ", "") is left out, while (" a ", " 5") gives ("a", "5").
        if (!a || !b || a->text().trimmed().isEmpty() || b->text().trimmed().isEmpty()) continue;
        rows.emplace_back(a->text().trimmed(), b->text().trimmed());
    }
    return rows;
}

bool TPairTable::Editing() const {
    // The editor of a cell is a child of the viewport and has the focus while open.
    const QWidget* focus = QApplication::focusWidget();
    // True only while the focused widget lies inside this table's viewport.
    return focus && Table->viewport()->isAncestorOf(focus);
}

void TPairTable::UpdateCaptions() {
    // Reads the bound texts again, so the captions follow the current language.
    titleLabel_->setText(title_);
    Table->setHorizontalHeaderLabels({first_, second_});
    ButtonAdd->setText(uinterfacesheet::sintfaddrow);
    ButtonRemove->setText(uinterfacesheet::sintfremoverow);
}
