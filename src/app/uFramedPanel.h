// SPDX-License-Identifier: GPL-3.0-or-later
// A settings group of the interface page: a light panel with a one-pixel frame. Shared by
// the settings panel and the side panels beside it.
#pragma once

#include "ui/uColor.h"

#include <QPainter>
#include <QWidget>

class TFramedPanel : public QWidget {
public:
    static constexpr std::uint32_t kPanelColor = 0xF8F8F8;
    static constexpr std::uint32_t kFrameColor = 0xB4B4B4;

    explicit TFramedPanel(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColorOf(kPanelColor));
        p.setPen(QColorOf(kFrameColor));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};
