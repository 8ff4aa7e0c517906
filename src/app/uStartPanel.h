// SPDX-License-Identifier: GPL-3.0-or-later
// What a first start without a project offers instead of a blank sheet: the demo (with
// the simulator when it is installed beside the program, connected at once), the projects
// opened last, or a new project. It lies over the work area and holds nothing up: the
// window works around it, and any choice (or opening a project another way) closes it.
#pragma once

#include "ui/uText.h"

#include <QFrame>
#include <QString>

class QListWidget;
class QProcess;
class QPushButton;
class TMainForm;
class TCmdArgs;

namespace ustartpanel {
extern TText stitle, sdemo, sdemosim, srecent, snorecent, snew;
} // namespace ustartpanel

class TStartPanel : public QFrame {
    Q_OBJECT
public:
    // Found beside the program: installed (../share/quandor/examples) or in the build tree.
    explicit TStartPanel(TMainForm& form);
    ~TStartPanel() override;

    // Whether start-up shows the panel: not with a project, -runmode or -connect.
    static bool WantedFor(const TCmdArgs& args);

    // The demo project and the simulator; empty when not found. Tests set their own.
    QString DemoFile;
    QString SimulatorFile;
    // The simulator started for the demo, ended with the window.
    QProcess* Simulator = nullptr;

    QPushButton* ButtonDemo;
    QListWidget* ListRecent;
    QPushButton* ButtonNew;

    void OpenDemo();
    void StopSimulator();
    void OpenRecent(int row);
    // Fills the list and the captions again (a language switch, a changed list).
    void Refresh();

protected:
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    TMainForm& form_;
    // Watched while the window is taken down too: no call through the window then.
    QWidget* area_;
};
