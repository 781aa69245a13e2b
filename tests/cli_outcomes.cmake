# SPDX-License-Identifier: GPL-2.0-or-later
# Runs private copies of the tool against its virtual mouse.
target_compile_definitions(tst_cli_outcomes PRIVATE VELKA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(tst_cli_outcomes velka-r24-cli)
set_tests_properties(tst_cli_outcomes PROPERTIES TIMEOUT 600)
