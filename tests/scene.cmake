# SPDX-License-Identifier: GPL-2.0-or-later
# qmllint over every scene file, all checks at their default levels. The
# scene reaches the view, the window controller and the device object as
# context properties, which qmllint cannot see; it learns them from a copy
# of Qt's type file for the JavaScript global object that lists them too.
# The scene's own module (`import modules`, with its C++ types) is the one
# the build writes under resources/.
set(scene_qml_dir ${PROJECT_SOURCE_DIR}/resources/modules/qml)
set(qt_qml_dir ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML})
set(scene_lint_dir ${CMAKE_CURRENT_BINARY_DIR}/scene-lint)

file(READ ${qt_qml_dir}/jsroot.qmltypes js_root)
set(global_object "name: \"GlobalObject\"")
string(REPLACE "${global_object}" "${global_object}
        Property { name: \"ui_View\"; type: \"QVariant\" }
        Property { name: \"ui_Ctl\"; type: \"QVariant\" }
        Property { name: \"hid\"; type: \"QVariant\" }" scene_js_root "${js_root}")
if(scene_js_root STREQUAL js_root)
    message(FATAL_ERROR "${qt_qml_dir}/jsroot.qmltypes has no GlobalObject to extend for the scene's lint")
endif()
file(WRITE ${scene_lint_dir}/jsroot.qmltypes "${scene_js_root}")

file(GLOB_RECURSE scene_lint_files CONFIGURE_DEPENDS ${scene_qml_dir}/*.qml)
add_test(NAME tst_scene_qmllint
    COMMAND Qt6::qmllint --bare -I ${scene_lint_dir} -I ${qt_qml_dir} -I ${PROJECT_BINARY_DIR}/resources ${scene_lint_files}
    WORKING_DIRECTORY ${scene_qml_dir})
