// SPDX-License-Identifier: GPL-3.0-or-later
// A port's box on the interface page: kind picture, title, a line with the settings, the
// channel-filter range and a status strip at the right edge that shows the last connection
// result. Picture, title and settings line come from the port's row in the kind table.
#pragma once

#include <QLabel>
#include <QWidget>
#include <cstdint>

#include "ui/uText.h"

class TQDPort;

namespace uportbox {
extern TText sdropped, sinputdropped;
} // namespace uportbox

// The 6-pixel strip along the box's right edge: green connected, red failed.
class TPortStateStrip : public QWidget {
public:
    explicit TPortStateStrip(QWidget* parent);
    void SetColor(std::uint32_t color);
    std::uint32_t Color() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::uint32_t color_ = 0;
};

class TPortBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 55;
    static constexpr int kStripWidth = 6;
    static constexpr std::uint32_t kColor = 0xDEDEDE;
    static constexpr std::uint32_t kSelectedColor = 0xE1DEC4;
    static constexpr std::uint32_t kConnectedColor = 0x008000;
    static constexpr std::uint32_t kFailedColor = 0x0000FF;
    // A connected port whose link is down and being restored.
    static constexpr std::uint32_t kLinkDownColor = 0x00FFFF;

    TPortBox(QWidget* parent, TQDPort& port);
    ~TPortBox() override = default;

    TQDPort& Port() const { return port_; }
    // 1 serial, 2 UDP, 3 TCP, 4 MQTT: also the settings page's index plus one.
    int KindNumber() const { return kindNumber_; }

    bool Selected() const { return selected_; }
    void SetSelected(bool selected);
    // The kind title in the current language.
    void UpdateTitle();
    // The settings line and the filter range, from the port.
    void UpdateLines();

    // The status strip. immediate: painted before returning (the connection test does not
    // return to the event loop between ports).
    void ShowState(bool connected, bool immediate);
    void HideState();
    // Commands the port dropped because its device took nothing; none: the line hides.
    void ShowDropped(std::uint64_t count);
    // Input the port could not use (overlong or malformed lines, names without a channel);
    // also shows the form "Detect" settled on in the settings line.
    void ShowInput(std::uint64_t dropped);
    // A connected port's link went down (yellow strip) or is back (no strip, as connected).
    void ShowLink(bool up);
    bool LinkDown() const { return linkDown_; }

    QLabel* Picture;
    QLabel* Title;
    QLabel* SettingsLine;
    QLabel* FilterLine;
    QLabel* DroppedLine;
    TPortStateStrip* Indicator;

signals:
    void clicked(TPortBox* box);
    void deleteRequested(TPortBox* box);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    TQDPort& port_;
    int kindNumber_;
    bool selected_ = false;
    bool linkDown_ = false;
    std::uint64_t sendDropped_ = 0;
    std::uint64_t inputDropped_ = 0;
    // The settings line; shown cut short with "…" where the dropped counts need room.
    QString settings_;
    void ShowDroppedLine();
    void PlaceSecondRow();
};
