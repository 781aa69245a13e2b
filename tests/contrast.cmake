# SPDX-License-Identifier: GPL-2.0-or-later
# The contrast test draws the scene with the skins the build paints.
target_compile_definitions(tst_scene_contrast PRIVATE VELKA_MODULES_DIR="${PROJECT_BINARY_DIR}/bin/modules")
add_dependencies(tst_scene_contrast velka_modules_files)
