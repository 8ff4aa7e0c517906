// SPDX-License-Identifier: GPL-3.0-or-later
// The form of the property editor: it fills the main window's property panel and
// owns every kind's page (each page's scroll box is its child).
#pragma once

#include <QWidget>
#include <memory>
#include <string_view>
#include <vector>

class QScrollArea;
class TEEListing;

class TPropertyForm : public QWidget {
    Q_OBJECT
public:
    // Placed into panel and aligned to fill it.
    explicit TPropertyForm(QWidget* panel);
    ~TPropertyForm() override;

    // The main window's panel that shows the editor.
    QWidget* Panel() const { return parentWidget(); }

    TEEListing* AddPage(std::unique_ptr<TEEListing> page);
    TEEListing* FindPage(std::string_view kind) const;
    const std::vector<std::unique_ptr<TEEListing>>& Pages() const { return pages_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    std::vector<std::unique_ptr<TEEListing>> pages_;
};
