#include "instruments/uQDFamily.h"

#include "project/uFileLoader.h"

void TQDFamily::Row(int n, TEEEintrag* row) {
    if (n < 1 || n > kMaxNumber || !row) return;
    row->Index = n;
    if (rows_[std::size_t(n)] == row) return;
    rows_[std::size_t(n)] = row;
    row->setVisible(n == 1);
}

void TQDFamily::Use(TFLSet* set, int count) {
    for (int n = 1; n <= kMaxNumber; ++n) {
        const bool used = n <= count || n == 1;
        if (set)
            if (TFLEintrag* entry = set->Find(Key(n))) entry->Active = used;
        if (TEEEintrag* row = rows_[std::size_t(n)]) row->setVisible(used);
    }
    // Rows of a page not on show are stacked when it is shown: it reads the count then.
    const TEEListing* page = TPropertyEditor::CurrentPage();
    const TEEEintrag* first = rows_[1];
    if (page && first && first->parentWidget() == page->Content()) TPropertyEditor::ArrangeRows();
}
