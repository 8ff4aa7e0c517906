// SPDX-License-Identifier: GPL-3.0-or-later
// A framed panel with a two-column table, an add and a remove button: the interface page's
// port tables (topics and channels, names and channels, polled requests) look and behave
// alike. The page reads the rows as texts and gives them to the port.
#pragma once

#include "ui/uText.h"

#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class TPairTable : public QWidget {
public:
    using TRows = std::vector<std::pair<QString, QString>>;

    TPairTable(QWidget* parent, const TText& title, const TText& first, const TText& second);

    void SetRows(const TRows& rows);
    // The rows as typed, blank at either end removed; rows with an empty cell are left out.
    TRows Rows() const;
    // A cell's editor is open: rows set now would take what is being typed.
    bool Editing() const;
    // After every change the user makes.
    std::function<void()> Changed;
    void UpdateCaptions();

    QTableWidget* Table;
    QPushButton* ButtonAdd;
    QPushButton* ButtonRemove;

private:
    const TText& title_;
    const TText& first_;
    const TText& second_;
    class QLabel* titleLabel_;
    bool loading_ = false;
};
