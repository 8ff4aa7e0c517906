# SPDX-License-Identifier: GPL-3.0-or-later
# One test program per folder below tests/: the core tests of a folder (any *.cpp)
# and, in a GUI build, its widget tests (*_gui.cpp, run offscreen). Every program links
# the libraries it tests; none compiles their sources again.
#
# QUANDOR_TEST_SKIP names programs not to build and run (a TSan build leaves out those
# whose tests start no thread).

# Two precompiled headers serve all test programs: one of the core programs' and one of
# the widget programs'. The first program of each sort compiles it, the others reuse it.
set(QUANDOR_GUI_TEST_SHARDS 3 CACHE STRING "Shards each widget test program runs as")
set(quandor_test_pch_core "")
set(quandor_test_pch_gui "")

function(quandor_test_program name sort)
    if(name IN_LIST QUANDOR_TEST_SKIP)
        return()
    endif()
    add_executable(${name} ${ARGN})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    if(sort STREQUAL "gui")
        target_link_libraries(${name} PRIVATE quandor_gui GTest::gtest GTest::gmock)
        set(headers ${QUANDOR_PCH_STD} ${QUANDOR_PCH_TEST} ${QUANDOR_PCH_QT})
    else()
        target_link_libraries(${name} PRIVATE quandor_core GTest::gtest_main GTest::gmock)
        set(headers ${QUANDOR_PCH_STD} ${QUANDOR_PCH_TEST})
    endif()
    if(quandor_test_pch_${sort})
        target_precompile_headers(${name} REUSE_FROM ${quandor_test_pch_${sort}})
    else()
        target_precompile_headers(${name} PRIVATE ${headers})
        set(quandor_test_pch_${sort} ${name} PARENT_SCOPE)
    endif()
    quandor_unity(${name})
    if(QUANDOR_SANITIZE)
        # The test code itself needs no speed, and unoptimised it compiles in half the time.
        target_compile_options(${name} PRIVATE -O0)
    endif()
    if(QUANDOR_SANITIZE STREQUAL "address")
        # Undefined behaviour is looked for in the program's code, which the libraries hold;
        # its checks in the test code would cost a quarter of the test programs' build.
        target_compile_options(${name} PRIVATE -fno-sanitize=undefined)
    endif()
    set(quandor_test_added TRUE PARENT_SCOPE)
endfunction()

function(quandor_add_test_folders)
    file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
    foreach(dir ${dirs})
        get_filename_component(name ${dir} NAME)
        if(NOT IS_DIRECTORY ${dir} OR name STREQUAL "support" OR name STREQUAL "reliability")
            continue()
        endif()
        file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp)
        set(core ${all})
        set(gui ${all})
        list(FILTER core EXCLUDE REGEX "_gui\\.cpp$")
        list(FILTER gui INCLUDE REGEX "_gui\\.cpp$")
        if(core)
            set(quandor_test_added FALSE)
            quandor_test_program(test_${name} core ${core})
            if(quandor_test_added)
                add_test(NAME ${name} COMMAND test_${name})
                set_tests_properties(${name} PROPERTIES LABELS core TIMEOUT 600)
            endif()
        endif()
        if(gui AND QUANDOR_GUI)
            set(quandor_test_added FALSE)
            quandor_test_program(test_${name}_gui gui ${gui}
                ${CMAKE_SOURCE_DIR}/tests/support/gui_main.cpp)
            if(quandor_test_added)
                # Each widget test makes a main window of its own; the programs run longest,
                # so each runs as a few shards side by side (every case in exactly one).
                foreach(shard RANGE 1 ${QUANDOR_GUI_TEST_SHARDS})
                    math(EXPR index "${shard} - 1")
                    set(test ${name}_gui_${shard}of${QUANDOR_GUI_TEST_SHARDS})
                    add_test(NAME ${test} COMMAND test_${name}_gui)
                    set_tests_properties(${test} PROPERTIES LABELS gui TIMEOUT 600
                        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${QUANDOR_GUI_TEST_SHARDS};GTEST_SHARD_INDEX=${index}")
                endforeach()
            endif()
        endif()
    endforeach()
    if(TARGET test_sim)
        target_link_libraries(test_sim PRIVATE quandor_sim_lib)
    endif()
    # Carry the shared precompiled headers' owners to the caller (benchmarks reuse them).
    set(quandor_test_pch_core ${quandor_test_pch_core} PARENT_SCOPE)
    set(quandor_test_pch_gui ${quandor_test_pch_gui} PARENT_SCOPE)
endfunction()
