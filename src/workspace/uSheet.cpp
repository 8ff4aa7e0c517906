// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/uSheet.h"

#include "instruments/uQDElement.h"
#include "workspace/uEditMode.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheetBackground.h"
#include "workspace/uTabLeiste.h"

#include <algorithm>

namespace {
// The sheet the directory reports as current; the destructor resets it to null when that sheet
// goes, so Current() may return null.
TSheet* current = nullptr;

// The sheet list as the instruments see it.
class TSheetDirectory : public TInstrumentHost::TDirectory {
public:
    TInstrumentHost* Current() const override { return current; }
    // Visits sheets in the order of List(), which is creation order unless something else reorders
    // it.
    void ForEach(const std::function<void(TInstrumentHost*)>& fn) const override {
        for (TSheet* sheet : TSheet::List())
            fn(sheet);
    }
};
// A single directory object shared by all sheets; each constructor passes its address to
// SetDirectory.
const TSheetDirectory directory;
} // namespace

bool TSheet::FirstSheetUnused = false;

// A function-local static, created on the first call, so it exists whenever a sheet constructor
// runs, whatever the order of static initialisation.
std::vector<TSheet*>& TSheet::List() {
    static std::vector<TSheet*> list;
    return list;
}

TSheet* TSheet::Current() {
    return current;
}
void TSheet::SetCurrent(TSheet* sheet) {
    current = sheet;
}

// Returns the position in List(), or -1 when the sheet is not there; with the list [A, B, C],
// IndexOf(C) is 2.
int TSheet::IndexOf(const TSheet* sheet) {
    const auto& l = List();
    const auto it = std::find(l.begin(), l.end(), sheet);
    return it == l.end() ? -1 : int(it - l.begin());
}

// The flag is set before any repaint, because the canvas reads EditMode() when it paints to choose
// between the edit and run colours.
void TSheet::SetEditModeFlag(bool on) {
    SetEditMode(on);
    for (TSheet* s : List()) {
        s->UpdateColor();
        for (TQDElement* e : s->Elements())
            e->EditModeChanged();
    }
}

TSheet::TSheet(QWidget* owner)
    : QScrollArea(owner), background_(std::make_unique<TSheetBackground>(this)) {
    setFrameShape(QFrame::NoFrame);
    // The canvas keeps the size UpdateExtent gives it instead of following the viewport, so scroll
    // bars appear once it is larger.
    setWidgetResizable(false);
    // The canvas paints the background.
    canvas_ = new TSheetCanvas(background_.get());
    setWidget(canvas_);
    // A new sheet starts hidden; it becomes visible only when it is shown as the current sheet.
    hide();
    UpdateColor();
    List().push_back(this);
    SetDirectory(&directory);
}

// Precondition: the element's host is a TSheet, because the static_cast does no check.
TSheet* TSheet::Of(const TQDElement* e) {
    return static_cast<TSheet*>(e->Sheet());
}

TSheet::~TSheet() {
    // Elements are deleted while the sheet is still in the list and possibly current; only after
    // that does it leave the list.
    DeleteElements();
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    if (current == this) current = nullptr;
}

void TSheet::AddElement(TQDElement* e) {
    // Appending puts the element at the top of the stacking order, and ElementPlaced then grows
    // the canvas to take it in.
    elements_.push_back(e);
    ElementPlaced(e);
}

void TSheet::AttachHandle(TQDElement* e) {
    e->EditComp = TEditPanel::CreateHandle(e);
}

void TSheet::RefreshHandle(TQDElement* e) {
    TEditPanel::RefreshHandle(qobject_cast<TEditComp*>(e->EditComp.data()));
}

void TSheet::RemoveElement(TQDElement* e) {
    // Mostly the last one (a sheet is emptied from the top): look from the end.
    const auto it = std::find(elements_.rbegin(), elements_.rend(), e);
    // std::next(it).base() is the forward iterator to the same element. An element not on this
    // sheet is ignored. The canvas may now shrink, so a fitting is scheduled.
    if (it != elements_.rend()) elements_.erase(std::next(it).base());
    ScheduleExtent();
}

void TSheet::MoveElementToEnd(TQDElement* e) {
    // An element not on this sheet is still appended.
    RemoveElement(e);
    elements_.push_back(e);
}

void TSheet::MoveElementToStart(TQDElement* e) {
    RemoveElement(e);
    elements_.insert(elements_.begin(), e);
}

void TSheet::DeleteElements() {
    // From the last to the first; an instrument takes its inner output part along.
    for (int i = int(elements_.size()) - 1; i >= 0; --i) {
        // Deleting one instrument can shrink the list by more than one entry, leaving i past the
        // end; such an index is skipped.
        if (i >= int(elements_.size())) continue;
        TQDElement* e = elements_[std::size_t(i)];
        if (!e->IsOutputPart) delete e;
    }
    // Entries still in the list, such as output parts whose owners were not deleted here, are
    // dropped without being deleted.
    elements_.clear();
}

void TSheet::UpdateColor() {
    canvas_->update();
}

void TSheet::ElementPlaced(const TQDElement* e) {
    // For example, a canvas of 800 x 600 and an instrument at (700, 500) of size 200 x 150 need
    // 900 x 650, so the canvas grows to 900 x 650. Here it only ever grows.
    const QSize needed(e->x() + e->width(), e->y() + e->height());
    const QSize size = canvas_->size();
    if (!e->IsOutputPart && (needed.width() > size.width() || needed.height() > size.height()))
        canvas_->resize(size.expandedTo(needed));
    ScheduleExtent();
}

void TSheet::ScheduleExtent() {
    // Any calls made before the queued pass runs share that single pass.
    if (extentPending_) return;
    extentPending_ = true;
    QMetaObject::invokeMethod(this, &TSheet::UpdateExtent, Qt::QueuedConnection);
}

void TSheet::UpdateExtent() {
    // The flag is cleared first, so a placement made during this pass schedules another one.
    extentPending_ = false;
    // The canvas never gets smaller than the viewport, so it always fills the visible area.
    QSize size = viewport()->size();
    for (const TQDElement* e : elements_) {
        if (e->IsOutputPart) continue;
        size = size.expandedTo(QSize(e->x() + e->width(), e->y() + e->height()));
    }
    if (canvas_->size() != size) canvas_->resize(size);
}

void TSheet::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    // When the viewport changes size, the canvas is fitted at once rather than queued.
    UpdateExtent();
}

// ---------------------------------------------------------------- file section

void TSheet::GetName(std::string& s) {
    auto* view = qobject_cast<TRunSheet*>(parentWidget());
    // The name is the strip's caption at this sheet's index; it is empty when the parent is not a
    // TRunSheet.
    s = view ? view->Strip()->GetCaption(IndexOf(this)).toStdString() : std::string();
}

void TSheet::SetName(std::string& s) {
    // Without a TRunSheet parent the name is dropped.
    if (auto* view = qobject_cast<TRunSheet*>(parentWidget()))
        view->Strip()->SetCaption(IndexOf(this), QString::fromStdString(s));
}

void TSheet::GetPicFile(std::string& s) {
    // The picture accessors pass straight through to the background, which rescales and repaints
    // itself.
    background_->GetPicFile(s);
}
void TSheet::SetPicFile(std::string& s) {
    background_->SetPicFile(s);
}
void TSheet::GetPicMode(std::int32_t& v) {
    background_->GetPicMode(v);
}
void TSheet::SetPicMode(std::int32_t& v) {
    background_->SetPicMode(v);
}
void TSheet::GetPicWidth(std::int32_t& v) {
    background_->GetPicWidth(v);
}
void TSheet::SetPicWidth(std::int32_t& v) {
    background_->SetPicWidth(v);
}
void TSheet::GetPicHeight(std::int32_t& v) {
    background_->GetPicHeight(v);
}
void TSheet::SetPicHeight(std::int32_t& v) {
    background_->SetPicHeight(v);
}

void TSheet::GetBckColor(std::uint32_t& c) {
    c = background_->RunColor();
}
void TSheet::SetBckColor(std::uint32_t& c) {
    // The background stores the colour, recolours the tab if this sheet is current, and repaints.
    background_->SetRunColor(c);
}
void TSheet::GetEditColor(std::uint32_t& c) {
    c = background_->EditColor();
}
void TSheet::SetEditColor(std::uint32_t& c) {
    background_->SetEditColor(c);
}
