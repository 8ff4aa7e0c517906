// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uStartPanel.h"

#include "app/uCmdArgs.h"
#include "app/uFileHandling.h"
#include "app/uHubGui.h"
#include "app/uMain.h"
#include "app/uTabBar.h"
#include "app/uUserSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace ustartpanel {
TText stitle{"ustartpanel.stitle", "Womit möchten Sie beginnen?"};
TText sdemo{"ustartpanel.sdemo", "Demo öffnen"};
TText sdemosim{"ustartpanel.sdemosim", "Demo mit Simulator öffnen"};
TText srecent{"ustartpanel.srecent", "Zuletzt geöffnet:"};
TText snorecent{"ustartpanel.snorecent", "(noch keine)"};
TText snew{"ustartpanel.snew", "Neues Projekt"};
} // namespace ustartpanel

namespace {
// Returns the first candidate that is an existing file, and executable when asked for; an empty
// string if none is, which disables the demo button or leaves the simulator out.
QString FirstExisting(const QStringList& candidates, bool executable) {
    for (const QString& c : candidates) {
        const QFileInfo f(c);
        if (f.isFile() && (!executable || f.isExecutable())) return f.absoluteFilePath();
    }
    return QString();
}

// The title line of the panel, larger than the rest.
QLabel* TitleLabel(QWidget* parent) {
    auto* title = new QLabel(parent);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    title->setFont(font);
    return title;
}
} // namespace

TStartPanel::TStartPanel(TMainForm& form) : QFrame(&form), form_(form), area_(form.WorkArea) {
    using namespace ustartpanel;
    const QString dir = QCoreApplication::applicationDirPath();
    // The share path is tried before the examples folder.
    DemoFile = FirstExisting({dir + QStringLiteral("/../share/quandor/examples/demo.qndr"),
                              dir + QStringLiteral("/../examples/demo.qndr")},
                             false);
    // The simulator counts only if it lies next to the program and is executable.
    SimulatorFile = FirstExisting({dir + QStringLiteral("/quandor-sim")}, true);

    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    auto* title = TitleLabel(this);
    column->addWidget(title);
    ButtonDemo = new QPushButton(this);
    column->addWidget(ButtonDemo);
    auto* recent = new QLabel(this);
    column->addWidget(recent);
    ListRecent = new QListWidget(this);
    ListRecent->setMinimumWidth(380);
    column->addWidget(ListRecent);
    ButtonNew = new QPushButton(this);
    column->addWidget(ButtonNew);

    connect(ButtonDemo, &QPushButton::clicked, this, &TStartPanel::OpenDemo);
    // Activation and a single click both open a project; the placeholder row has no flags and no
    // path, so OpenRecent ignores it.
    connect(ListRecent, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenRecent(ListRecent->row(item)); });
    connect(ListRecent, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OpenRecent(ListRecent->row(item)); });
    // "Neues Projekt" only hides the panel.
    connect(ButtonNew, &QPushButton::clicked, this, &QWidget::hide);
    // Runs now and on every language switch; Refresh is included because the demo button and
    // placeholder texts change too, and the panel must be resized and re-centred.
    auto captions = [this, title, recent] {
        title->setText(stitle);
        recent->setText(srecent);
        ButtonNew->setText(snew);
        Refresh();
    };
    connect(&TTexts::Notifier(), &TLanguageNotifier::Changed, this, captions);
    captions();
    // Moves and resizes of the work area re-centre the panel.
    area_->installEventFilter(this);
}

TStartPanel::~TStartPanel() {
    StopSimulator();
}

void TStartPanel::StopSimulator() {
    // Nothing to do without a process or once it has ended; otherwise it is asked to end, killed
    // after 2 s, then waited for up to 1 s.
    if (!Simulator || Simulator->state() == QProcess::NotRunning) return;
    Simulator->terminate();
    if (!Simulator->waitForFinished(2000)) Simulator->kill();
    Simulator->waitForFinished(1000);
}

bool TStartPanel::WantedFor(const TCmdArgs& args) {
    // A project on the command line, -runmode or -connect each keep the panel from showing.
    if (args.HasProject()) return false;
    return !args.HasOption(QStringLiteral("-runmode")) &&
           !args.HasOption(QStringLiteral("-connect"));
}

void TStartPanel::Refresh() {
    using namespace ustartpanel;
    ButtonDemo->setText(SimulatorFile.isEmpty() ? sdemo : sdemosim);
    ButtonDemo->setEnabled(!DemoFile.isEmpty());
    ListRecent->clear();
    // Each row shows the base name, a dash and the folder; the full path is kept in the item's
    // data for OpenRecent and in its tooltip.
    for (const QString& name : TUserSettings::RecentProjects()) {
        auto* item = new QListWidgetItem(QFileInfo(name).completeBaseName() +
                                             QStringLiteral("  —  ") + QFileInfo(name).path(),
                                         ListRecent);
        item->setData(Qt::UserRole, name);
        item->setToolTip(name);
    }
    if (ListRecent->count() == 0) {
        auto* none = new QListWidgetItem(snorecent, ListRecent);
        none->setFlags(Qt::NoItemFlags);
    }
    // Room for at most kMaxRecentProjects rows, e.g. 3 rows of 20 px with a 1 px frame give 3 × 20
    // + 2 + 2 = 64; with no projects the placeholder counts as one row.
    ListRecent->setFixedHeight(std::min(ListRecent->count(), TUserSettings::kMaxRecentProjects) *
                                   ListRecent->sizeHintForRow(0) +
                               2 * ListRecent->frameWidth() + 2);
    adjustSize();
    // The new size is centred again in the work area.
    Place();
}

void TStartPanel::OpenDemo() {
    if (DemoFile.isEmpty() || !form_.Files) return;
    hide();
    // The simulator is started at most once; opening the demo again reuses the running process.
    if (!SimulatorFile.isEmpty() && !Simulator) {
        Simulator = new QProcess(this);
        Simulator->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Simulator->setStandardOutputFile(QProcess::nullDevice());
        Simulator->start(SimulatorFile, {QStringLiteral("--quiet")});
        // Also when a signal ends the program, which then skips taking the window down.
        connect(qApp, &QCoreApplication::aboutToQuit, this, &TStartPanel::StopSimulator);
    }
    auto* files = FileHandling();
    // If opening fails, the page stays as it was and no connection is made.
    if (!files || !files->OpenNamed(DemoFile)) return;
    // The demo's ports are the simulator's defaults: connected, it shows live values.
    if (Simulator) {
        form_.TabBar->Select(piRun);
        form_.Hub->Connect();
    }
}

void TStartPanel::OpenRecent(int row) {
    QListWidgetItem* item = ListRecent->item(row);
    // Rows beyond the list give no item and an empty name, so nothing opens and the panel stays.
    const QString name = item ? item->data(Qt::UserRole).toString() : QString();
    if (name.isEmpty()) return;
    hide();
    if (auto* files = FileHandling()) files->OpenNamed(name);
}

void TStartPanel::showEvent(QShowEvent*) {
    Place();
    raise();
}

bool TStartPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        Place();
    return QFrame::eventFilter(watched, event);
}

void TStartPanel::Place() {
    // Over the middle of the work area (a child of the window, which sizes the work area's
    // own children to fill it).
    const QRect area = area_->geometry();
    // Never larger than the work area; example: an area at (0, 0) sized 1000×600 has its centre at
    // (499, 299), so a 400×300 panel starts at (299, 149).
    const QSize size = sizeHint().boundedTo(area.size());
    setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
}
