# SPDX-License-Identifier: GPL-3.0-or-later
# The package's changelog, metainfo and manual pages, made in the build and installed with
# the programs. The manual pages run the built programs' --help through help2man.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(HELP2MAN help2man REQUIRED)

set(pkg ${CMAKE_SOURCE_DIR}/packaging)
set(out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${out}/man)

configure_file(${pkg}/quandor.metainfo.xml ${out}/metainfo.xml.in @ONLY)
set(metainfo ${out}/${QUANDOR_APPSTREAM_ID}.metainfo.xml)
add_custom_command(OUTPUT ${out}/changelog.gz ${metainfo}
    COMMAND Python3::Interpreter ${pkg}/release-files.py ${pkg}/changes ${PROJECT_VERSION}
        "${QUANDOR_MAINTAINER}" ${out}/changelog.gz ${out}/metainfo.xml.in ${metainfo}
    DEPENDS ${pkg}/release-files.py ${pkg}/changes ${out}/metainfo.xml.in
    COMMENT "Changelog and metainfo from packaging/changes" VERBATIM)

# German and English from the window program's help (and Chinese, which it has too);
# the simulator speaks English.
set(pages "")
foreach(page quandor:en quandor:de quandor:zh quandor-sim:en)
    string(REPLACE ":" ";" parts ${page})
    list(GET parts 0 program)
    list(GET parts 1 lang)
    set(file ${out}/man/${program}.${lang}.1.gz)
    add_custom_command(OUTPUT ${file}
        COMMAND Python3::Interpreter ${pkg}/man-page.py $<TARGET_FILE:${program}> ${lang}
            ${pkg}/changes ${file}
        DEPENDS ${program} ${pkg}/man-page.py ${pkg}/changes
        COMMENT "Manual page ${program}(1), ${lang}" VERBATIM)
    list(APPEND pages ${file})
    if(lang STREQUAL "en")
        set(dir ${CMAKE_INSTALL_MANDIR}/man1)
    elseif(lang STREQUAL "zh")
        set(dir ${CMAKE_INSTALL_MANDIR}/zh_CN/man1)
    else()
        set(dir ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
    endif()
    install(FILES ${file} DESTINATION ${dir} RENAME ${program}.1.gz)
endforeach()
add_custom_target(package_files ALL DEPENDS ${out}/changelog.gz ${metainfo} ${pages})

set(doc ${CMAKE_INSTALL_DATADIR}/doc/quandor)
install(FILES ${pkg}/copyright ${out}/changelog.gz DESTINATION ${doc})
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME quandor)
