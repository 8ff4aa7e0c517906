// SPDX-License-Identifier: GPL-3.0-or-later
// Send feedback: a short coloured bar that slides along the top of its owner
// and then removes itself. Several may run at once, each independent.
#pragma once

#include <QColor>
#include <QObject>
#include <QTimer>
#include <QWidget>

enum TSendState { ssSent = 1, ssNotSent = 2, ssRefused = 3 };

class TAnim : public QObject {
    Q_OBJECT
public:
    // The animation belongs to the owner and ends with it if the owner goes first.
    TAnim(QWidget* owner, int ownerWidth, int barHeight, int sendState);

    static QColor ColorOf(int sendState);
    QWidget* Bar() const { return bar_; }
    int Steps() const { return steps_; }

    static constexpr int kBarWidth = 40;
    static constexpr int kStartOffset = 80; // bar starts this far left of the owner's right edge
    static constexpr int kIntervalMs = 25;
    static constexpr int kTicks = 6;

private:
    void Tick();

    QWidget* bar_;
    QTimer timer_;
    int steps_ = 0;
    int stepWidth_;
};
