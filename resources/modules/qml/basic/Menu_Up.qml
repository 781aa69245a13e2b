// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick
import "../common"

// The settings and close buttons at the top right.
Item {
    id: menuUp

    // Out of the Tab order while the settings panel holds the focus.
    property bool inTabChain: true
    property alias settingsButton: settingsButton

    signal btnClicked(int index)

    width: 120
    height: 40

    Image {
        anchors.fill: parent
        source: SceneGlobals.skinImage("list_up/upContainer")
    }
    Row {
        anchors.centerIn: parent
        spacing: 16
        Button_2state {
            id: settingsButton
            objectName: "btnGlobalSetting"
            activeFocusOnTab: menuUp.inTabChain
            accessibleName: SceneGlobals.str(1)
            width: 32
            height: 32
            source0: SceneGlobals.skinImage("list_up/applicationSetting_0")
            source1: SceneGlobals.skinImage("list_up/applicationSetting_1")
            onClicked: {
                ui_View.playMedia_Index(2)
                menuUp.btnClicked(0)
            }
        }
        Button_2state {
            objectName: "btnClose"
            activeFocusOnTab: menuUp.inTabChain
            accessibleName: SceneGlobals.str(78)
            width: 32
            height: 32
            source0: SceneGlobals.skinImage("list_up/applicationMinimize_0")
            source1: SceneGlobals.skinImage("list_up/applicationMinimize_1")
            onClicked: menuUp.btnClicked(1)
        }
    }
}
