# SPDX-License-Identifier: GPL-2.0-or-later
# Tests of the files the programs keep run the command-line tool from a private copy.
foreach(test tst_imports tst_hostile_files tst_file_races tst_save_failures)
    if(TARGET ${test})
        target_compile_definitions(${test} PRIVATE VELKA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
        add_dependencies(${test} velka-r24-cli)
    endif()
endforeach()
