# SPDX-License-Identifier: GPL-2.0-or-later
# The drag test needs a real X server with a window manager: it runs through
# the wrapper, which starts both. CMake before 3.28 prefixes test commands
# with the emulator, later versions with the launcher.
set(window_manager_wrapper ${CMAKE_CURRENT_SOURCE_DIR}/run-with-xvfb.sh --window-manager)
set_target_properties(tst_window_move PROPERTIES
    CROSSCOMPILING_EMULATOR "${window_manager_wrapper}"
    TEST_LAUNCHER "${window_manager_wrapper}")
set_tests_properties(tst_window_move PROPERTIES SKIP_RETURN_CODE 77)
