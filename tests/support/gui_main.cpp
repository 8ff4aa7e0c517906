// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests need one QApplication for the whole run.
#include "ui/uApplication.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
    int result = 0;
    // The user's settings (language, recent projects) in a folder of the run's own, never
    // in the home folder of whoever runs the tests.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    {
        TApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
#if defined(__SANITIZE_ADDRESS__)
    // The leak check, here rather than at exit: while the toolkit takes down its global
    // objects and thread pools at exit, the checker's tracer has been seen to crash.
    __lsan_do_leak_check();
#endif
    return result;
}
