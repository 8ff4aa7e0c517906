// SPDX-License-Identifier: GPL-3.0-or-later
// The program's application object. Qt posts a layout request for every new widget with a
// layout, and before each post looks through every event still waiting for a twin to merge
// it with; while a project is read no event is handed out, so thousands of sheets made that
// look-up quadratic in their number. During a load twins are simply posted: the layout pass
// after the load serves them all, and a second request for a laid-out widget costs nothing.
#pragma once

#include <QApplication>

class TApplication : public QApplication {
public:
    using QApplication::QApplication;

protected:
    bool compressEvent(QEvent* event, QObject* receiver, QPostEventList* posted) override;
};
