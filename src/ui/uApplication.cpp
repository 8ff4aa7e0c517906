// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uApplication.h"

#include "project/uFileLoader.h"

#include <QEvent>

bool TApplication::compressEvent(QEvent* event, QObject* receiver, QPostEventList* posted) {
    // While a project loads, a layout request is never merged and is posted as it comes.
    if (event->type() == QEvent::LayoutRequest && TFileLoad::ProjectLoading) return false;
    return QApplication::compressEvent(event, receiver, posted);
}
