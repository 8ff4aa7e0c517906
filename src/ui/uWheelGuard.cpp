// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uWheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>

void TWheelGuard::Install() {
    static TWheelGuard* guard = nullptr;
    if (guard) return;
    guard = new TWheelGuard;
    guard->setParent(qApp);
    qApp->installEventFilter(guard);
}

namespace {
bool IsBox(QObject* o) {
    return qobject_cast<QComboBox*>(o) || qobject_cast<QAbstractSpinBox*>(o);
}
} // namespace

bool TWheelGuard::eventFilter(QObject* watched, QEvent* event) {
    // The toolkit gives a box the focus on the wheel before anyone sees the event: a box
    // takes it from a click or Tab only.
    if (event->type() == QEvent::Polish && IsBox(watched)) {
        auto* box = static_cast<QWidget*>(watched);
        if (box->focusPolicy() == Qt::WheelFocus) box->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
    auto* box = static_cast<QWidget*>(watched);
    // The line edit inside an editable box counts as the box.
    if (box->parentWidget() && IsBox(box->parentWidget())) box = box->parentWidget();
    if (!IsBox(box)) return false;
    if (box->hasFocus()) return false;
    // The page around the box scrolls instead.
    for (QWidget* w = box->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area) continue;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const bool across = std::abs(wheel->angleDelta().x()) > std::abs(wheel->angleDelta().y());
        QScrollBar* bar = across ? area->horizontalScrollBar() : area->verticalScrollBar();
        if (bar && bar->maximum() > bar->minimum()) {
            QCoreApplication::sendEvent(bar, event);
            break;
        }
    }
    return true;
}
