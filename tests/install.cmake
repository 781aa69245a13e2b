# SPDX-License-Identifier: GPL-2.0-or-later
add_test(NAME install_read_only
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install-check.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install_read_only PROPERTIES TIMEOUT 120)
