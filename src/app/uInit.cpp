// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uInit.h"

#include "app/uQuickView.h"
#include "app/uRunPage.h"

#include "app/uAbout.h"
#include "app/uFileHandling.h"
#include "app/uHubGui.h"
#include "app/uInterfacePage.h"
#include "app/uInterfaceSheet.h"
#include "app/uLangStrings.h"
#include "app/uLangUpdate.h"
#include "app/uMain.h"
#include "app/uMessageLine.h"
#include "app/uProjectFiles.h"
#include "app/uSettings.h"
#include "app/uStartPanel.h"
#include "app/uTabBar.h"
#include "app/uUserSettings.h"
#include "app/uViewMode.h"
#include "instruments/uQDElement.h"
#include "instruments/uQDKinds.h"
#include "ports/uComPort.h"
#include "ports/uPortKinds.h"
#include "ports/uPorts.h"
#include "ui/uWheelGuard.h"
#include "workspace/uEditMode.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheet.h"
#include "workspace/uSheetBackground.h"
#include "workspace/uTabLeiste.h"

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

static void InitQuandorResources() {
    Q_INIT_RESOURCE(quandor);
}

namespace {
bool initialized = false;

void DeclarePortSetsOnce() {
    static bool declared = false;
    if (!declared) DeclarePortSets(ProgramPorts());
    declared = true;
}

int signalPipe[2] = {-1, -1};
// Wakes the watchdog, which ends the program if the GUI thread does not take the signal
// within kOrderlyEndMs (a blocked call, a hung device): a signal always ends the program.
int watchdogPipe[2] = {-1, -1};
std::atomic<bool> signalTaken{false};
constexpr int kOrderlyEndMs = 800;

void OnTerminationSignal(int signal) {
    const char byte = char(signal);
    // Only async-signal-safe work here; the GUI thread does the rest. A project being read
    // is left at once, so that the GUI thread comes back to take the signal.
    TFileLoad::Abandon.store(true);
    signalTaken.store(false);
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &byte, 1);
    [[maybe_unused]] const auto m = ::write(watchdogPipe[1], &byte, 1);
}

void StartWatchdog() {
    if (::pipe2(watchdogPipe, O_CLOEXEC) != 0) return;
    ::fcntl(watchdogPipe[1], F_SETFL, O_NONBLOCK);
    std::thread([] {
        for (;;) {
            char signal = 0;
            if (::read(watchdogPipe[0], &signal, 1) != 1) {
                if (errno == EINTR) continue;
                return;
            }
            for (int waited = 0; waited < kOrderlyEndMs && !signalTaken.load(); waited += 20)
                ::usleep(20 * 1000);
            if (!signalTaken.load()) ::_exit(128 + signal);
        }
    }).detach();
}
} // namespace

void InitResources() {
    InitQuandorResources();
}

bool ProgramInitialized() {
    return initialized;
}

void MainInit(TMainForm& form) {
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    form.setWindowTitle(QStringLiteral("Quandor"));

    TWheelGuard::Install();

    // The worksheet view with its first sheet and the sheet tab strip.
    form.CreateRunSheet();
    form.RunSheet->CreateFirstSheet();
    form.CreatePropertyEditor();
    TSheetBackground::RegisterPage();

    // The page tab bar; while the window is built the run page is selected.
    form.CreateTabBar();
    form.TabBar->Select(piRun);

    // Entry sets: their order is the order in which sections are matched when reading.
    // The general settings read and write the window's live options.
    form.Settings = std::make_unique<TSettings>(form);
    TSettings::DeclareSet();
    TRunSheet::DeclareSheetSet();
    DeclarePortSetsOnce();

    // The program starts with one serial port with default settings; a new project
    // has none, an opened one the ports of its file.
    ProgramPorts().AddPort<TComPort>();

    TQDElement::CreateDisplayList();
    RegisterInstrumentKinds();

    // The file commands; the project as it is now counts as unchanged.
    new TFileHandling(form);

    TViewMode::SetForm(&form);
    initialized = true;
    form.InterfacePage->Sheet()->FillPortNameChoices();

    form.TabBar->Select(piEdit);
}

void SecondInit(TMainForm& form, const TCmdArgs& args) {
    if (form.RunSheet && TSheet::Current())
        TEditPanel::RefreshOverlay(TEditPanel::Of(TSheet::Current()));
    if (form.About) form.About->SetTexts();
    // The language the user last chose, unless the command line names one.
    if (const QString remembered = TUserSettings::Language();
        args.Language().isEmpty() && !remembered.isEmpty())
        TLanguage::SetLanguage(remembered);
    ApplyCommandLine(form, args);
    if (form.Files) form.Files->AcceptStartState();
    // A start without a project offers the demo, the last projects or a new one, in the
    // window: it waits for nothing.
    if (TStartPanel::WantedFor(args) && !form.StartPanel) {
        form.StartPanel = new TStartPanel(form);
        form.StartPanel->show();
    }

    form.Hub->SetStatusPointSize(10);
    form.StatusLabel->move(form.StatusLabel->x(), form.StatusLabel->y() + 2);
    if (form.About) {
        QFont f = form.About->MemoLibs->font();
        f.setPointSize(7);
        form.About->MemoLibs->setFont(f);
    }
}

void ApplyCommandLine(TMainForm& form, const TCmdArgs& args) {
    if (args.Empty()) return;
    const QString lang = args.Language();
    if (!lang.isEmpty()) TLanguage::SetLanguage(lang);

    if (args.HasOption(QStringLiteral("-fullscreen"))) TViewMode::FullScreen();
    if (args.HasOption(QStringLiteral("-fullwindow"))) TViewMode::FullWindow();

    if (args.HasProject()) {
        const TProjectLocation where = ResolveProjectArgument(args.First(), QDir::currentPath());
        const bool ok =
            form.Files && form.Files->OpenFromCommandLine(where.FileName.toStdString(),
                                                          where.ProjectPath.toStdString());
        // A signal during the load ends the program next: nothing more to show.
        if (TFileLoad::Abandon.load()) return;
        // In the window, not in a box: nothing may stand between start-up and connecting.
        if (!ok)
            form.MessageLine->ShowMessage(ulangstrings::sfileopenerror + QStringLiteral(" \"") +
                                              where.FileName + '"',
                                          TMessageSeverity::Error);
        form.TabBar->Select(piEdit);
        form.RunSheet->Strip()->SelectTab(0);
    }

    if (args.FirstIsNoOption()) {
        if (args.HasOption(QStringLiteral("-runmode"))) form.TabBar->Select(piRun);
        if (args.HasOption(QStringLiteral("-connect"))) {
            form.TabBar->Select(piRun);
            form.Hub->Connect();
        }
    }
    // With or without a project: connect and lay out what comes.
    if (args.HasOption(QStringLiteral("-quickview"))) {
        form.TabBar->Select(piRun);
        form.RunPage->QuickView().Request();
    }
}

bool EndedBySignal() {
    return signalTaken.load();
}

void InstallTerminationHandlers(TMainForm& form) {
    if (signalPipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
        ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
        StartWatchdog();
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &form);
    QObject::connect(notifier, &QSocketNotifier::activated, &form, [&form, notifier] {
        char byte;
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &byte, 1);
        signalTaken.store(true);
        TFileLoad::Abandon.store(false);
        notifier->setEnabled(false);
        // A modal question would keep the program from ending.
        form.CloseWithoutAsking = true;
        // Disconnecting closes the record files; then every window and event loop ends.
        form.close();
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = OnTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}
