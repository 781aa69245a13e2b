# SPDX-License-Identifier: GPL-2.0-or-later
# The assets test compares the built files with the lists and sources kept in
# the repository, and needs those files built first.
target_compile_definitions(tst_assets PRIVATE VELKA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(tst_assets velka_modules_files)
