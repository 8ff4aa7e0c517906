// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the window's change mark ("*" in the title) in step with the project. The project
// tells no one when it changes, and comparing it with its file costs a full write in
// memory, so the comparison runs only a moment after the user did something in the window
// (a click, a key, the wheel, a drop), never on a timer of its own: an idle window does no
// work.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class TChangeWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 300;

    // check runs after the user's input has settled for kSettleMs.
    explicit TChangeWatch(std::function<void()> check);
    ~TChangeWatch() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer settle_;
};
