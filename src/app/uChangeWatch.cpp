// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uChangeWatch.h"

#include <QApplication>
#include <QEvent>

// Each user input restarts one single-shot timer, so a burst of input runs check once, kSettleMs
// after the last event; the filter sees the events of every object in the application.
TChangeWatch::TChangeWatch(std::function<void()> check) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, std::move(check));
    qApp->installEventFilter(this);
}

TChangeWatch::~TChangeWatch() {
    // Without this the application would go on passing events to a destroyed filter.
    qApp->removeEventFilter(this);
}

bool TChangeWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Drop:
        // The program's only window, or a dialog or menu it opened.
        if (watched->isWidgetType()) settle_.start();
        break;
    default:
        break;
    }
    // The event is only observed and always passed on.
    return QObject::eventFilter(watched, event);
}
