# SPDX-License-Identifier: GPL-2.0-or-later
# The desktop entry and the AppStream data must pass their validators.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
add_test(NAME desktop_file_validate
    COMMAND ${DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/resources/linux/net.velka_r24.Configurator.desktop)
add_test(NAME appstream_validate
    COMMAND ${APPSTREAMCLI} validate --no-net ${PROJECT_SOURCE_DIR}/resources/linux/net.velka_r24.Configurator.metainfo.xml)
set_tests_properties(desktop_file_validate appstream_validate PROPERTIES TIMEOUT 60)
