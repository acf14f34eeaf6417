# What a distribution needs beside the programs: licence, changelog, manual pages, AppStream
# metadata and the launcher, all installed by `cmake --install`, and the Debian package that
# `cpack -G DEB` makes of them.

# The day PROJECT_VERSION was released; the changelog, the AppStream release and the manual
# pages carry it.
set(ZELORA_RELEASE_DATE "2026-12-14")
set(ZELORA_CONTACT_ADDRESS "developers@zelora.org")
set(ZELORA_MAINTAINER "The Zelora developers <${ZELORA_CONTACT_ADDRESS}>")

set(zelora_package_dir "${PROJECT_SOURCE_DIR}/packaging")
set(zelora_generated_dir "${PROJECT_BINARY_DIR}/packaging")
# Debian looks for the documentation under the package's name, which is lower case.
set(zelora_doc_dir "${CMAKE_INSTALL_DATADIR}/doc/zelora")

# Seconds since 1970 at midnight UTC of a YYYY-MM-DD date (days from the civil calendar, with
# the year starting in March so the leap day comes last).
function(zelora_date_to_epoch date out)
    if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "Not a YYYY-MM-DD date: '${date}'")
    endif()
    math(EXPR year "${CMAKE_MATCH_1}")
    math(EXPR month "1${CMAKE_MATCH_2} - 100")
    math(EXPR day "1${CMAKE_MATCH_3} - 100")
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era
         "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
    math(EXPR seconds "${days} * 86400")
    set(${out} "${seconds}" PARENT_SCOPE)
endfunction()

zelora_date_to_epoch("${ZELORA_RELEASE_DATE}" ZELORA_RELEASE_EPOCH)
# string(TIMESTAMP) formats SOURCE_DATE_EPOCH when it is set; that is the only way CMake has to
# format a given time.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${ZELORA_RELEASE_EPOCH}")
string(TIMESTAMP ZELORA_RELEASE_TIMESTAMP "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")

configure_file("${zelora_package_dir}/copyright.in" "${zelora_generated_dir}/copyright" @ONLY)
configure_file("${zelora_package_dir}/changelog.in" "${zelora_generated_dir}/changelog" @ONLY)
configure_file("${zelora_package_dir}/${ZELORA_APP_ID}.metainfo.xml.in"
               "${zelora_generated_dir}/${ZELORA_APP_ID}.metainfo.xml" @ONLY)

find_program(ZELORA_GZIP gzip)
find_program(ZELORA_HELP2MAN help2man)
set(zelora_package_outputs "")
if(ZELORA_GZIP)
    add_custom_command(
        OUTPUT "${zelora_generated_dir}/changelog.gz"
        COMMAND "${ZELORA_GZIP}" -9 -n -c "${zelora_generated_dir}/changelog"
                > "${zelora_generated_dir}/changelog.gz"
        DEPENDS "${zelora_generated_dir}/changelog"
        VERBATIM)
    list(APPEND zelora_package_outputs "${zelora_generated_dir}/changelog.gz")
    install(FILES "${zelora_generated_dir}/changelog.gz" DESTINATION "${zelora_doc_dir}")
else()
    message(WARNING "gzip not found: the changelog is not installed")
endif()
install(FILES "${zelora_generated_dir}/copyright" DESTINATION "${zelora_doc_dir}")
install(FILES "${zelora_generated_dir}/${ZELORA_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# Manual pages from each program's --help and an include file for what --help does not say.
if(ZELORA_HELP2MAN AND ZELORA_GZIP)
    foreach(page IN ITEMS
            "zelora|Euro, US dollar and gold prices in Turkish lira on the desktop"
            "zelora-demo-feed|loopback quote server with made-up prices for Zelora")
        string(REPLACE "|" ";" page "${page}")
        list(GET page 0 program)
        list(GET page 1 summary)
        if(NOT TARGET ${program})
            continue()
        endif()
        set(output "${zelora_generated_dir}/man/${program}.1.gz")
        add_custom_command(
            OUTPUT "${output}"
            COMMAND "${CMAKE_COMMAND}"
                    "-DPROGRAM=$<TARGET_FILE:${program}>"
                    "-DINCLUDE=${zelora_package_dir}/${program}.h2m"
                    "-DNAME=${summary}"
                    "-DVERSION=${PROJECT_VERSION}"
                    "-DEPOCH=${ZELORA_RELEASE_EPOCH}"
                    "-DOUTPUT=${output}"
                    -P "${PROJECT_SOURCE_DIR}/cmake/ZeloraManPage.cmake"
            DEPENDS ${program} "${zelora_package_dir}/${program}.h2m"
                    "${PROJECT_SOURCE_DIR}/cmake/ZeloraManPage.cmake"
            VERBATIM)
        list(APPEND zelora_package_outputs "${output}")
        install(FILES "${output}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
    endforeach()
else()
    message(WARNING "help2man or gzip not found: the manual pages are not made")
endif()
add_custom_target(zelora_package_files ALL DEPENDS ${zelora_package_outputs})

# The launcher names the program by its installed path, so it starts from ~/.local too, where
# ~/.local/bin need not be on the session's PATH. The prefix is known only when installing
# (`cmake --install --prefix`), so the file is written then, straight to its place: an install as
# another user (root, say) must not need to write into the build tree.
if(TARGET zelora)
    set(zelora_desktop_in "${PROJECT_SOURCE_DIR}/packaging/${ZELORA_APP_ID}.desktop.in")
    install(CODE "
        set(ZELORA_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zelora\")
        set(launcher_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
        set(launcher_file \"\${launcher_dir}/${ZELORA_APP_ID}.desktop\")
        message(STATUS \"Installing: \${launcher_file}\")
        file(READ \"${zelora_desktop_in}\" launcher)
        string(CONFIGURE \"\${launcher}\" launcher @ONLY)
        file(MAKE_DIRECTORY \"\${launcher_dir}\")
        file(WRITE \"\${launcher_file}\" \"\${launcher}\")
        file(CHMOD \"\${launcher_file}\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${launcher_file}\")
    ")
endif()

# The Debian package.
set(CPACK_PACKAGE_NAME "zelora")
set(CPACK_PACKAGE_VENDOR "The Zelora developers")
set(CPACK_PACKAGE_CONTACT "${ZELORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Euro, dollar and gold prices in Turkish lira on the desktop")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Zelora is a small translucent widget that shows the buy and sell prices in
Turkish lira of the euro, the US dollar and one gram of gold, each with a
rise, fall or no-change indicator, and the time of the last update. It
refreshes every minute and remembers where its window was left. All of its
texts are Turkish.

The package also holds zelora-demo-feed, a loopback server with made-up,
drifting prices that the widget shows out of the box.]=])
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Beyond the linked libraries: the X11 and offscreen platform plugins, the SVG renderer, and the
# fonts the window's texts are laid out for. Wayland sessions work through XWayland without the
# Wayland plugin, so it is only recommended. https hosts are verified against the system's
# authorities, which ca-certificates provides; plain http hosts need none.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, ca-certificates")
include(CPack)
