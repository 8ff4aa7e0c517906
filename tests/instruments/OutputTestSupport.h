// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the sending kinds share: ports that record what is sent, the run
// page that compiles and connects, and the colour of the send feedback.
#pragma once

#include "support/WindowFixture.h"

#include "instruments/uSendAnim.h"

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace quandor_test {

inline constexpr std::uint32_t kGreen = 0x008000;
inline constexpr std::uint32_t kYellow = 0x00FFFF;
inline constexpr std::uint32_t kRed = 0x0000FF;

class OutputFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        Terminal->SetPorts(&ports);
    }
    void TearDown() override {
        Terminal->Disconnect();
        Terminal->SetPorts(&ProgramPorts());
        WindowFixture::TearDown();
    }
    // The run page compiles every source; connected, the ports record what is sent.
    void Run(bool connect = true) {
        SelectPage(piRun);
        if (connect) form->RunPage->ButtonConnectClick();
        ASSERT_EQ(Terminal->Connected(), connect);
    }
    // The colour of the newest feedback bar as it is drawn on e; 0 when there is none.
    static std::uint32_t Feedback(QWidget* e) {
        const auto anims = e->findChildren<TAnim*>();
        if (anims.isEmpty() || !anims.last()->Bar()) return 0;
        const QRect bar = anims.last()->Bar()->geometry();
        return TColorOf(e->grab().toImage().pixelColor(bar.center()));
    }
    RecordingPorts ports;
};

// How many pixels of a rectangle of img satisfy pred.
template <class Pred> int CountPixels(const QImage& img, QRect r, Pred pred) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += pred(img.pixelColor(x, y));
    return n;
}

inline bool IsBluish(const QColor& c) {
    return c.blue() > c.red() + 60;
}

inline bool IsDark(const QColor& c) {
    return c.lightness() < 90;
}

} // namespace quandor_test
