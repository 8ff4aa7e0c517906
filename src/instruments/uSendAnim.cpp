// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uSendAnim.h"

TAnim::TAnim(QWidget* owner, int ownerWidth, int barHeight, int sendState)
    : QObject(owner), bar_(new QWidget(owner)), stepWidth_(kBarWidth / 3) {
    bar_->setGeometry(ownerWidth - kStartOffset, 0, kBarWidth, barHeight);
    bar_->setAutoFillBackground(true);
    QPalette pal = bar_->palette();
    pal.setColor(QPalette::Window, ColorOf(sendState));
    bar_->setPalette(pal);
    bar_->show();
    bar_->raise();
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &TAnim::Tick);
    timer_.start();
}

QColor TAnim::ColorOf(int sendState) {
    switch (sendState) {
    case ssSent:
        return QColor(0x00, 0x80, 0x00); // $008000
    case ssNotSent:
        return QColor(0xFF, 0xFF, 0x00); // $00FFFF
    default:
        return QColor(0xFF, 0x00, 0x00); // $0000FF
    }
}

void TAnim::Tick() {
    bar_->move(bar_->x() + stepWidth_, bar_->y());
    // The sixth tick, about 150 ms after the start, stops the timer and removes the bar;
    // deleteLater waits until Tick has returned before the object goes.
    if (++steps_ < kTicks) return;
    timer_.stop();
    delete bar_;
    bar_ = nullptr;
    deleteLater();
}
