# SPDX-License-Identifier: GPL-2.0-or-later
# Manual pages written by help2man from the built programs' --help and
# --version (see resources/linux/man/make-page.sh).
find_program(HELP2MAN help2man REQUIRED)
set(velka_man_sources "${PROJECT_SOURCE_DIR}/resources/linux/man")
set(velka_man_pages)
foreach(program IN ITEMS ${VELKA_INSTALLED_PROGRAMS})
    set(page "${PROJECT_BINARY_DIR}/man/${program}.1")
    add_custom_command(OUTPUT "${page}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/man"
        COMMAND sh "${velka_man_sources}/make-page.sh" "$<TARGET_FILE:${program}>"
                "${velka_man_sources}/${program}.h2m" "${page}"
        DEPENDS ${program} "${velka_man_sources}/make-page.sh" "${velka_man_sources}/${program}.h2m"
        COMMENT "Writing the manual page of ${program}"
        VERBATIM)
    list(APPEND velka_man_pages "${page}")
endforeach()
add_custom_target(velka_manpages ALL DEPENDS ${velka_man_pages})
