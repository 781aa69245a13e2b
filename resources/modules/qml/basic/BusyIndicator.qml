// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick

Text {
    id: busy

    text: SceneGlobals.str(121)
    color: SceneGlobals.globalSetting_color
    font.family: SceneGlobals.globalSetting_fontFamily
    font.pixelSize: SceneGlobals.globalSetting_size + 3
    font.bold: true
    style: Text.Outline
    styleColor: "#C0000000"

    SequentialAnimation on opacity {
        running: busy.visible && SceneGlobals.windowShown
        loops: Animation.Infinite
        NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
        NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
    }
}
