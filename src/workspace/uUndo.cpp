// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/uUndo.h"

#include "project/uFileLoader.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace {
// Typing into a field changes the project only when the field commits: until then the
// keys need no look at the project, which on a large one takes milliseconds.
bool TypingIntoField(const QKeyEvent* key) {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    const bool field =
        qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
        qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus) ||
        qobject_cast<const QAbstractSpinBox*>(focus->parentWidget());
    const int k = key->key();
    return field && k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Tab &&
           k != Qt::Key_Backtab && k != Qt::Key_Escape;
}
} // namespace

TUndo::TUndo(TFLProject& project, std::function<std::string()> text,
             std::function<void(const std::string&)> reload, QObject* parent)
    : QObject(parent), project_(project), text_(std::move(text)), reload_(std::move(reload)) {
    stack_.Reset(text_());
    wheelTimer_.setSingleShot(true);
    wheelTimer_.setInterval(300);
    connect(&wheelTimer_, &QTimer::timeout, this, [this] { Record(); });
}

TUndo::~TUndo() {
    if (qApp) qApp->removeEventFilter(this);
}

void TUndo::Watch() {
    qApp->installEventFilter(this);
}

bool TUndo::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel:
        // Turns of the wheel come in bursts: one look once the burst is over.
        wheelTimer_.start();
        break;
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->isAutoRepeat() ||
            TypingIntoField(static_cast<QKeyEvent*>(event)))
            break;
        [[fallthrough]];
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
        // A drag goes on while a button is held: it ends, and is recorded, with the last.
        if (QGuiApplication::mouseButtons() == Qt::NoButton) ScheduleRecord();
        break;
    default:
        break;
    }
    return false;
}

void TUndo::ScheduleRecord() {
    if (pending_) return;
    pending_ = true;
    // Once the event has done its work, and with whatever else the same gesture did.
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        Record();
    });
}

void TUndo::Reset() {
    stack_.Reset(text_());
    Notify();
}

void TUndo::MarkSaved() {
    Record();
    stack_.MarkSaved();
    Notify();
}

bool TUndo::Record() {
    if (applying_ || TFileLoad::ProjectLoading) return false;
    const bool recorded = stack_.Record(text_());
    if (recorded) Notify();
    return recorded;
}

bool TUndo::Undo() {
    if (BeforeApply) BeforeApply();
    Record(); // a change not yet recorded is undone first
    if (!stack_.CanUndo()) return false;
    const std::string from = stack_.Current();
    Apply(from, stack_.Undo());
    Notify();
    return true;
}

bool TUndo::Redo() {
    if (BeforeApply) BeforeApply();
    // A change not yet recorded drops what could be redone.
    if (Record() || !stack_.CanRedo()) return false;
    const std::string from = stack_.Current();
    Apply(from, stack_.Redo());
    Notify();
    return true;
}

void TUndo::Apply(const std::string& from, const std::string& to) {
    applying_ = true;
    // What cannot be applied in place, or came out otherwise, is read anew.
    if (!ApplyProjectText(project_, from, to) || text_() != to) reload_(to);
    applying_ = false;
}

void TUndo::Notify() {
    const bool canUndo = CanUndo(), canRedo = CanRedo(), saved = IsAtSavedState();
    if (canUndo == lastCanUndo_ && canRedo == lastCanRedo_ && saved == lastSaved_) return;
    lastCanUndo_ = canUndo;
    lastCanRedo_ = canRedo;
    lastSaved_ = saved;
    emit StateChanged();
}
