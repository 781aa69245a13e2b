# SPDX-License-Identifier: GPL-2.0-or-later
# The capture test watches a real X server: it runs through a wrapper that
# starts an Xvfb of its own. CMake before 3.28 prefixes test commands with the
# emulator, later versions with the launcher.
set_target_properties(tst_capture PROPERTIES
    CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_SOURCE_DIR}/run-with-xvfb.sh
    TEST_LAUNCHER ${CMAKE_CURRENT_SOURCE_DIR}/run-with-xvfb.sh)
set_tests_properties(tst_capture PROPERTIES SKIP_RETURN_CODE 77)
