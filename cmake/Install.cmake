# SPDX-License-Identifier: GPL-2.0-or-later
# The programs and their modules/ folder go together into one folder under
# lib/, since the programs find their files relative to themselves; bin/
# holds links to them.
include(GNUInstallDirs)
set(VELKA_UDEV_RULES_DIR "lib/udev/rules.d"
    CACHE STRING "Where the udev rule that grants the seat's user access to the mouse goes (relative: under the prefix)")
set(velka_program_dir "${CMAKE_INSTALL_LIBDIR}/velka-r24")
set(velka_linux "${PROJECT_SOURCE_DIR}/resources/linux")

install(TARGETS velka-r24 velka-r24-cli RUNTIME DESTINATION ${velka_program_dir})
# Only the shipped files: a run from the build tree leaves profiles, macros
# and application settings beside them.
set(velka_built_modules "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/modules")
install(DIRECTORY "${velka_built_modules}/img" "${velka_built_modules}/media" "${velka_built_modules}/i18n"
        DESTINATION ${velka_program_dir}/modules)
install(FILES "${velka_built_modules}/setting/pD.bin" DESTINATION ${velka_program_dir}/modules/setting)
install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    foreach(program IN ITEMS ${VELKA_INSTALLED_PROGRAMS})
        file(CREATE_LINK \"../${velka_program_dir}/\${program}\"
             \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\" SYMBOLIC)
    endforeach()
")
install(FILES "${velka_linux}/70-velka-r24.rules" DESTINATION "${VELKA_UDEV_RULES_DIR}")
install(FILES "${velka_linux}/net.velka_r24.Configurator.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${velka_linux}/net.velka_r24.Configurator.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${velka_linux}/net.velka_r24.Configurator.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY "${PROJECT_BINARY_DIR}/icons/hicolor" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${velka_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(velka_completion "${velka_linux}/completion")
install(FILES "${velka_completion}/velka-r24-cli.bash" RENAME velka-r24-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES "${velka_completion}/_velka-r24-cli" DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES "${velka_completion}/velka-r24-cli.fish" DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
