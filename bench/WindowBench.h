// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the benchmarks of a program that needs the window: started as the program
// starts it (offscreen unless a platform is set), without ports, on the run page.
#pragma once

#include "app/uInit.h"
#include "app/uMain.h"
#include "app/uTabBar.h"
#include "ports/uPorts.h"
#include "ui/uApplication.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>

inline int RunWindowBenchmarks(int argc, char** argv,
                               const std::function<void(TMainForm&)>& prepare = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    InitResources();
    TMainForm form;
    MainInit(form);
    ProgramPorts().RemoveAll();
    if (prepare) prepare(form);
    form.TabBar->Select(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
