# SPDX-License-Identifier: GPL-3.0-or-later
# A fresh `make test` is mostly compiling, three times over (plain, ASan+UBSan, TSan) on a
# machine of two cores. What makes each build cheaper without changing what it builds:
# a compiler cache, a fast linker, headers parsed once per target, and few translation units.
# Included before any target is declared.

# ccache, when present: a second build of unchanged sources compiles nothing. It may
# trust precompiled headers and sources that use no __DATE__/__TIME__.
find_program(QUANDOR_CCACHE ccache)
if(QUANDOR_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} ${QUANDOR_CCACHE})
endif()

# mold links the test programs, each holding the whole window library, in a fraction of
# the time of the default linker.
find_program(QUANDOR_MOLD mold)
if(QUANDOR_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# Headers every part of a layer reads; parsed once per target instead of once per file.
set(QUANDOR_PCH_STD
    <algorithm> <atomic> <charconv> <chrono> <condition_variable> <cstdint> <cstring>
    <functional> <memory> <mutex> <string> <string_view> <thread> <vector>)
set(QUANDOR_PCH_QT
    <QApplication> <QCheckBox> <QColor> <QComboBox> <QFontMetrics> <QImage> <QLabel>
    <QLineEdit> <QMouseEvent> <QPainter> <QPixmap> <QPointer> <QPushButton> <QScrollArea>
    <QString> <QTimer> <QWidget>)
set(QUANDOR_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# Sources of a target compiled a few to one translation unit. The parts of one folder are
# written to be read together: no two files of a target define the same internal name.
function(quandor_unity target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()
