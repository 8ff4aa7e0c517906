// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uPropertyForm.h"

#include "ui/uPropertyEditor.h"

#include <QScrollArea>
#include <QVBoxLayout>

// The form is the only item of a margin-free layout on the panel, so it fills the panel.
TPropertyForm::TPropertyForm(QWidget* panel) : QWidget(panel) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(this);
}

TPropertyForm::~TPropertyForm() {
    // The pages go first; their boxes are this form's children and go after.
    pages_.clear();
    // The guard still points here while the destructor body runs, so the editor's state is reset
    // only for its own form.
    if (TPropertyEditor::Form() == this) TPropertyEditor::InitPropertyEditor(nullptr);
}

TEEListing* TPropertyForm::AddPage(std::unique_ptr<TEEListing> page) {
    pages_.push_back(std::move(page));
    // The form keeps ownership; callers get a plain pointer.
    return pages_.back().get();
}

TEEListing* TPropertyForm::FindPage(std::string_view kind) const {
    for (const auto& page : pages_)
        if (page->Kind() == kind) return page.get();
    return nullptr;
}

void TPropertyForm::resizeEvent(QResizeEvent*) {
    // The direct child scroll areas are the pages' boxes; each keeps the form's full size.
    for (QScrollArea* box : findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly))
        box->setGeometry(rect());
}
