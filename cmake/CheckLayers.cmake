# Fails the build when a layer reaches above itself: the core folders use neither Qt
# nor any Qt folder, and the shared Qt folder "ui" uses none of the folders built on it.
# Run as a build step: cmake -DSOURCE_DIR=<root> -P CheckLayers.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

function(check_folder folder forbidden_regex why)
    file(GLOB_RECURSE files ${SOURCE_DIR}/src/${folder}/*.h ${SOURCE_DIR}/src/${folder}/*.cpp)
    foreach(f ${files})
        file(STRINGS ${f} hits REGEX "${forbidden_regex}")
        if(hits)
            file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
            list(GET hits 0 first)
            message(SEND_ERROR "${rel}: ${why}: ${first}")
        endif()
    endforeach()
endfunction()

foreach(folder ${QUANDOR_CORE_FOLDERS})
    check_folder(${folder} "^[ \t]*#[ \t]*include[ \t]*<Q" "Qt in a core folder")
    check_folder(${folder} "^[ \t]*#[ \t]*include[ \t]*\"(ui|instruments|workspace|app)/"
        "a core folder includes a Qt folder")
endforeach()
check_folder(sim "^[ \t]*#[ \t]*include[ \t]*<Q" "Qt in the simulator")
check_folder(sim "^[ \t]*#[ \t]*include[ \t]*\"(ui|instruments|workspace|app)/"
    "the simulator includes a Qt folder")
check_folder(ui "^[ \t]*#[ \t]*include[ \t]*\"(instruments|workspace|app)/"
    "the shared Qt folder includes a folder built on it")
