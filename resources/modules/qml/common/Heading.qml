// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick
import "../basic"

// The title over a group of a page's controls.
Text {
    height: 20
    verticalAlignment: Text.AlignVCenter
    color: SceneGlobals.globalSetting_color
    font.family: SceneGlobals.globalSetting_fontFamily
    font.pixelSize: SceneGlobals.globalSetting_size + 1
    font.bold: true
}
