# SPDX-License-Identifier: GPL-2.0-or-later
# The end-to-end macro test types into another program's window on a real X
# server: it runs through the wrapper that starts an Xvfb of its own.
set_target_properties(tst_e2e_macro PROPERTIES
    CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_SOURCE_DIR}/run-with-xvfb.sh
    TEST_LAUNCHER ${CMAKE_CURRENT_SOURCE_DIR}/run-with-xvfb.sh)
set_tests_properties(tst_e2e_macro PROPERTIES SKIP_RETURN_CODE 77)
