// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/uEditMode.h"

#include "instruments/uQDElement.h"
#include "ui/uColor.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheet.h"
#include "workspace/uSheetBackground.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <algorithm>
#include <cstdlib>

namespace {

// The frame around a marked handle: a panel 3 pixels larger on every side, shaped so
// that only the border shows. Clicks pass through to the overlay.
class TEditMarker : public QWidget {
public:
    explicit TEditMarker(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void Place(const QRect& handleBounds) {
        const int b = TEditPanel::kMarkerBorder;
        setGeometry(handleBounds.adjusted(-b, -b, b, b));
        setMask(QRegion(rect()) - QRegion(rect().adjusted(b, b, -b, -b)));
        show();
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor c = QColorOf(TEditPanel::kMarkerColor);
        const int b = TEditPanel::kMarkerBorder;
        p.fillRect(0, 0, width(), b, c);
        p.fillRect(0, height() - b, width(), b, c);
        p.fillRect(0, b, b, height() - 2 * b, c);
        p.fillRect(width() - b, b, b, height() - 2 * b, c);
    }
};

struct TMark {
    TEditComp* handle;
    QPointer<TEditMarker> marker;
};

// The global edit state.
struct TEditState {
    std::vector<TMark> marked; // in marking order
    QPointer<TEditComp> pressed;
    QPointer<TEditComp> menuHandle;
    bool leftDown = false;
    bool rightDown = false;
    bool moved = false;
    QPoint downPoint; // overlay coordinates
    QPoint menuPoint; // where the background menu opened, overlay coordinates
};

TEditState& State() {
    static TEditState state;
    return state;
}

TRunSheet* View() {
    return TRunSheet::Instance();
}

void HideProperties() {
    if (TRunSheet* v = View()) v->EditHost().HideProperties();
}

void HideChannelTable() {
    if (TRunSheet* v = View()) v->EditHost().HideChannelTable();
}

void FocusCurrentSheet() {
    if (TSheet* s = TSheet::Current()) s->setFocus(Qt::MouseFocusReason);
}

bool Additive(Qt::KeyboardModifiers mods) {
    return mods & (Qt::ControlModifier | Qt::ShiftModifier);
}

// Both divisions truncate toward zero, so a step never crosses 0 from the left.
int GridDown(int v) {
    return ((v - 1) / TEditPanel::kGrid) * TEditPanel::kGrid;
}
int GridUp(int v) {
    return (v / TEditPanel::kGrid) * TEditPanel::kGrid + TEditPanel::kGrid;
}
int Snap(int v) {
    return (v / TEditPanel::kGrid) * TEditPanel::kGrid;
}

// An arrow key steps to the next lower or higher multiple of 10.
QPoint ArrowStep(QPoint p, int key) {
    if (key == Qt::Key_Left) return {GridDown(p.x()), p.y()};
    if (key == Qt::Key_Right) return {GridUp(p.x()), p.y()};
    if (key == Qt::Key_Up) return {p.x(), GridDown(p.y())};
    return {p.x(), GridUp(p.y())};
}

void Unmark(TEditComp* handle) {
    auto& marked = State().marked;
    const auto it = std::find_if(marked.begin(), marked.end(),
                                 [handle](const TMark& m) { return m.handle == handle; });
    if (it == marked.end()) return;
    delete it->marker.data();
    marked.erase(it);
}

} // namespace

// ---------------------------------------------------------------- handle

TEditComp::TEditComp(TEditPanel* panel, TQDElement* instrument)
    : QWidget(panel), instrument_(instrument), panel_(panel) {
    panel_->handles_.push_back(this);
}

TEditComp::~TEditComp() {
    Unmark(this);
    auto& st = State();
    if (st.pressed == this) st.leftDown = st.rightDown = false;
    if (panel_) {
        // Searched from the end: a sheet is emptied from its last instrument on.
        auto& list = panel_->handles_;
        if (auto it = std::find(list.rbegin(), list.rend(), this); it != list.rend())
            list.erase(std::next(it).base());
    }
}

bool TEditComp::Marked() const {
    const auto& marked = State().marked;
    return std::any_of(marked.begin(), marked.end(),
                       [this](const TMark& m) { return m.handle == this; });
}

void TEditComp::Refresh() {
    if (!instrument_) return;
    setGeometry(instrument_->geometry());
    // A frame that shows follows a marked instrument whose page moved or resized it.
    for (const TMark& m : State().marked)
        if (m.handle == this && m.marker && !m.marker->isHidden()) m.marker->Place(geometry());
    // A see-through handle has nothing to paint again; asking would also make Qt compare
    // each handle with all its siblings on the next paint.
    if (!dragPicture_.isNull()) update();
}

void TEditComp::paintEvent(QPaintEvent*) {
    // Only a dragged handle paints: drawing every instrument through its handle would cost
    // a pass over the whole window per instrument, quadratic on a large sheet.
    if (dragPicture_.isNull()) return;
    QPainter p(this);
    p.drawPixmap(0, 0, dragPicture_);
}

QPixmap TEditComp::Picture() {
    if (!dragPicture_.isNull() || !instrument_) return dragPicture_;
    return instrument_->grab();
}

void TEditComp::mousePressEvent(QMouseEvent* e) {
    if (!panel_ || !instrument_ || !TEditPanel::EditMode()) return;
    TEditPanel::HandlePress(this, e->button(), e->modifiers(),
                            mapToParent(e->position().toPoint()));
}

void TEditComp::mouseMoveEvent(QMouseEvent* e) {
    if (!panel_ || !TEditPanel::EditMode()) return;
    TEditPanel::HandleMove(e->modifiers(), mapToParent(e->position().toPoint()));
}

void TEditComp::mouseReleaseEvent(QMouseEvent* e) {
    if (!panel_ || !TEditPanel::EditMode()) return;
    TEditPanel::HandleRelease(this, e->button(), e->globalPosition().toPoint());
}

// ---------------------------------------------------------------- overlay

TEditPanel::TEditPanel(TSheet* sheet) : QWidget(sheet->Canvas()), sheet_(sheet) {
    sheet->SetEditOverlay(this);
    setGeometry(parentWidget()->rect());
    parentWidget()->installEventFilter(this);
    setVisible(EditMode());
    raise();
}

TEditPanel::~TEditPanel() {
    // The handles and markers are children and go with the overlay.
    for (TEditComp* h : handles_) {
        Unmark(h);
        h->panel_ = nullptr;
    }
}

TEditPanel* TEditPanel::Of(TSheet* sheet) {
    if (!sheet) return nullptr;
    auto* panel = static_cast<TEditPanel*>(sheet->EditOverlay());
    return panel ? panel : new TEditPanel(sheet);
}

void TEditPanel::RaiseOverInstruments() {
    // Raising searches every child of the canvas. Done for each instrument of a project
    // being read onto its hidden sheet, that would take quadratic time: there it is done
    // once, when the sheet is shown.
    if (isVisible())
        raise();
    else
        raisePending_ = true;
}

void TEditPanel::showEvent(QShowEvent*) {
    if (!raisePending_) return;
    raisePending_ = false;
    raise();
}

bool TEditPanel::eventFilter(QObject* watched, QEvent* event) {
    // The overlay covers the whole canvas, which grows with the instruments.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

// ---------------------------------------------------------------- class operations

void TEditPanel::InitEditMode(TRunSheet* view) {
    State() = TEditState();
    qApp->installEventFilter(view);
}

bool TEditPanel::EditMode() {
    return TSheet::EditMode();
}

void TEditPanel::SetEditMode(bool on) {
    if (!on) {
        CancelPlacement();
        for (TSheet* s : TSheet::List())
            Of(s)->hide();
        ClearMarks();
        return;
    }
    for (TSheet* s : TSheet::List()) {
        TEditPanel* panel = Of(s);
        panel->show();
        panel->raise();
        RefreshOverlay(panel);
    }
}

TEditComp* TEditPanel::CreateHandle(TQDElement* instrument) {
    if (!instrument || !instrument->Sheet()) return nullptr;
    TEditPanel* panel = Of(TSheet::Of(instrument));
    auto* handle = new TEditComp(panel, instrument);
    panel->RaiseOverInstruments();
    handle->show();
    // The kind's constructor has not run yet: bounds and picture follow once it has.
    handle->Refresh();
    return handle;
}

void TEditPanel::RefreshHandle(TEditComp* handle) {
    if (handle) handle->Refresh();
}

void TEditPanel::RefreshOverlay(TEditPanel* panel) {
    if (!panel) return;
    panel->setVisible(EditMode());
    if (EditMode()) panel->raise();
    for (TEditComp* h : panel->handles_)
        h->Refresh();
}

void TEditPanel::Mark(TEditComp* handle) {
    auto& marked = State().marked;
    if (!handle || !handle->panel_ || int(marked.size()) >= kMaxMarked || handle->Marked()) return;
    auto* marker = new TEditMarker(handle->panel_);
    marker->Place(handle->geometry());
    marked.push_back({handle, marker});
}

void TEditPanel::MarkInstrument(TQDElement* instrument) {
    if (instrument) Mark(qobject_cast<TEditComp*>(instrument->EditComp.data()));
}

void TEditPanel::ClearMarks() {
    SetDragPictures(false); // a drag that was under way ends with its marks
    auto& marked = State().marked;
    for (TMark& m : marked)
        delete m.marker.data();
    marked.clear();
}

void TEditPanel::PlaceMarkers() {
    for (TMark& m : State().marked) {
        if (!m.marker && m.handle->panel_) m.marker = new TEditMarker(m.handle->panel_);
        if (m.marker) m.marker->Place(m.handle->geometry());
    }
}

int TEditPanel::MarkedCount() {
    return int(State().marked.size());
}

TEditComp* TEditPanel::Marked(int index) {
    const auto& marked = State().marked;
    return index >= 0 && index < int(marked.size()) ? marked[std::size_t(index)].handle : nullptr;
}

TEditComp* TEditPanel::MenuHandle() {
    return State().menuHandle.data();
}

void TEditPanel::DeleteMarked() {
    auto& st = State();
    if (st.marked.empty()) return;
    HideProperties();
    std::vector<QPointer<TQDElement>> doomed;
    for (const TMark& m : st.marked)
        doomed.emplace_back(m.handle->Instrument());
    ClearMarks();
    st.leftDown = st.rightDown = false;
    // An instrument takes its handle and its inner output part along.
    for (const QPointer<TQDElement>& e : doomed)
        delete e.data();
}

std::vector<TQDElement*> TEditPanel::MarkedInstruments() {
    // In stacking order, so that copies stack as their originals do.
    std::vector<TQDElement*> marked;
    for (TSheet* s : TSheet::List())
        for (TQDElement* e : s->Elements())
            if (auto* h = qobject_cast<TEditComp*>(e->EditComp.data()); h && h->Marked())
                marked.push_back(e);
    return marked;
}

void TEditPanel::CopyMarked() {
    TRunSheet* view = View();
    const std::vector<TQDElement*> marked = MarkedInstruments();
    if (view && !marked.empty()) view->EditHost().CopyElements(marked);
}

QPoint TEditPanel::MenuPoint() {
    return State().menuPoint;
}

void TEditPanel::ToFront(TEditComp* handle) {
    TQDElement* e = handle ? handle->Instrument() : nullptr;
    if (!e || !handle->panel_) return;
    e->raise();
    handle->raise();
    if (e->Sheet()) TSheet::Of(e)->MoveElementToEnd(e);
    handle->panel_->raise();
    PlaceMarkers();
}

void TEditPanel::ToBack(TEditComp* handle) {
    TQDElement* e = handle ? handle->Instrument() : nullptr;
    if (!e || !handle->panel_) return;
    e->lower();
    handle->lower();
    if (e->Sheet()) TSheet::Of(e)->MoveElementToStart(e);
    handle->panel_->raise();
}

bool TEditPanel::EditKeyDown(QKeyEvent* e) {
    if (!EditMode()) return false;
    if (Placing()) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) PlaceNew(std::nullopt);
        if (e->key() == Qt::Key_Escape) CancelPlacement();
        return true;
    }
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && e->key() == Qt::Key_V) {
        Paste();
        return true;
    }
    auto& marked = State().marked;
    if (marked.empty()) return false;
    if (ctrl && e->key() == Qt::Key_C) {
        CopyMarked();
        return true;
    }
    if (ctrl && e->key() == Qt::Key_D) {
        Duplicate();
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        for (const TMark& m : marked)
            m.handle->move(ArrowStep(m.handle->pos(), e->key()));
        PlaceMarkers();
        ApplyHandlePositions();
        break;
    case Qt::Key_Delete:
        DeleteMarked();
        break;
    default:
        break;
    }
    // While something is marked every key stays here, so that the view's own
    // shortcuts act only on an unmarked sheet.
    return true;
}

void TEditPanel::SetDragPictures(bool on) {
    for (const TMark& m : State().marked) {
        TEditComp* h = m.handle;
        if (!on && h->dragPicture_.isNull()) continue;
        h->dragPicture_ = on && h->instrument_ ? h->instrument_->grab() : QPixmap();
        h->update();
    }
}

void TEditPanel::ApplyHandlePositions() {
    // Copied first: moving an instrument refreshes its page, which may call back.
    std::vector<QPointer<TEditComp>> handles;
    for (const TMark& m : State().marked)
        handles.emplace_back(m.handle);
    for (const QPointer<TEditComp>& h : handles) {
        if (!h || !h->Instrument()) continue;
        TQDElement* e = h->Instrument();
        if (e->pos() == h->pos()) continue;
        e->move(h->pos());
        e->PropertyChanged();
    }
}

// ---------------------------------------------------------------- mouse on handles

void TEditPanel::HandlePress(TEditComp* handle, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                             QPoint pos) {
    auto& st = State();
    FocusCurrentSheet();
    if (Placing() && button == Qt::LeftButton) {
        PlaceNew(pos);
        return;
    }
    if (!Additive(mods)) ClearMarks();
    Mark(handle);
    if (button == Qt::LeftButton) st.leftDown = true;
    if (button == Qt::RightButton) st.rightDown = true;
    st.pressed = handle;
    st.downPoint = pos;
    st.moved = false;
    for (const TMark& m : st.marked)
        m.handle->dragStart_ = m.handle->pos();
}

void TEditPanel::HandleMove(Qt::KeyboardModifiers mods, QPoint pos) {
    auto& st = State();
    if (st.marked.empty() || !(st.leftDown || st.rightDown)) return;
    const QPoint d = pos - st.downPoint;
    if (!st.moved && (std::abs(d.x()) >= kDeadZone || std::abs(d.y()) >= kDeadZone)) {
        st.moved = true;
        HideProperties();
        HideChannelTable();
        if (st.leftDown) SetDragPictures(true);
    }
    if (!st.leftDown || !st.moved) return;
    // Every marked handle keeps its distance to the others.
    for (TMark& m : st.marked) {
        QPoint p = m.handle->dragStart_ + d;
        if (mods & Qt::ControlModifier) p = QPoint(Snap(p.x()), Snap(p.y()));
        m.handle->move(p);
        if (m.marker) m.marker->hide();
    }
}

void TEditPanel::HandleRelease(TEditComp* handle, Qt::MouseButton button, QPoint globalPos) {
    auto& st = State();
    PlaceMarkers();
    if (button == Qt::LeftButton && st.leftDown) {
        if (st.moved) {
            SetDragPictures(false);
            ApplyHandlePositions();
        } else if (st.marked.size() == 1) {
            TRunSheet* view = View();
            TQDElement* e = st.marked.front().handle->Instrument();
            if (view && e) view->EditHost().ShowProperties(e);
        } else {
            HideProperties();
        }
    } else if (button == Qt::RightButton && st.rightDown && !st.moved) {
        HideProperties();
        st.menuHandle = handle;
        if (TRunSheet* view = View()) view->HandleMenu->popup(globalPos);
    }
    if (button == Qt::LeftButton) st.leftDown = false;
    if (button == Qt::RightButton) st.rightDown = false;
}

// ---------------------------------------------------------------- mouse on the overlay

void TEditPanel::mousePressEvent(QMouseEvent* e) {
    if (!EditMode()) return;
    FocusCurrentSheet();
    if (Placing() && e->button() == Qt::LeftButton) {
        PlaceNew(e->position().toPoint());
        return;
    }
    // Ctrl or Shift keeps the marks, so that a rubber band adds to them.
    if (!Additive(e->modifiers())) ClearMarks();
    HideProperties();
    HideChannelTable();
    if (e->button() == Qt::LeftButton) {
        banding_ = true;
        bandOrigin_ = e->position().toPoint();
    }
    if (e->button() == Qt::RightButton) rightDown_ = true;
}

void TEditPanel::mouseMoveEvent(QMouseEvent* e) {
    if (!banding_) return;
    const QPoint p = e->position().toPoint();
    const QPoint d = p - bandOrigin_;
    if (!band_ && std::abs(d.x()) < kDeadZone && std::abs(d.y()) < kDeadZone) return;
    if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, this);
    band_->setGeometry(QRect(bandOrigin_, p).normalized());
    band_->show();
    band_->raise();
}

void TEditPanel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && banding_) {
        banding_ = false;
        if (band_ && band_->isVisible()) {
            band_->hide();
            MarkInBand(band_->geometry());
        }
    }
    if (e->button() == Qt::RightButton && rightDown_) {
        rightDown_ = false;
        State().menuPoint = e->position().toPoint();
        if (EditMode())
            if (TRunSheet* view = View())
                view->BackgroundMenu->popup(e->globalPosition().toPoint());
    }
}

void TEditPanel::MarkInBand(const QRect& band) {
    // In stacking order, bottom first.
    for (TQDElement* e : sheet_->Elements()) {
        auto* h = qobject_cast<TEditComp*>(e->EditComp.data());
        if (h && h->panel_ == this && h->geometry().intersects(band)) Mark(h);
    }
}
