// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse wheel scrolls the page under the pointer; it never changes a choice box or a
// number box that the pointer merely passes over on its way (a changed setting that no one
// saw). A box the user clicked into, and so gave the focus, still takes the wheel.
#pragma once

#include <QObject>

class TWheelGuard : public QObject {
    Q_OBJECT
public:
    // Watches every widget of the program; once is enough.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
