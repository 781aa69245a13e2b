# SPDX-License-Identifier: GPL-2.0-or-later
# Recording from the terminal needs a real X server: the test runs through the
# wrapper that starts an Xvfb of its own.
set_target_properties(tst_cli_record PROPERTIES
    CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_SOURCE_DIR}/run-with-xvfb.sh
    TEST_LAUNCHER ${CMAKE_CURRENT_SOURCE_DIR}/run-with-xvfb.sh)
set_tests_properties(tst_cli_record PROPERTIES SKIP_RETURN_CODE 77)
add_dependencies(tst_cli_record velka-r24-cli)
