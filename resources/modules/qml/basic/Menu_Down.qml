// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../common"

// The bottom bar: the device icons (the mouse is the current device) and
// the buttons that reset or save every page at once.
Item {
    id: menuDown
    readonly property int curDevice: 1

    signal btnTotalResetClicked
    signal btnTotalApplyClicked

    width: 1000
    height: 60

    // A button of the bar: it grows to the left with a long text, since
    // the bar has room.
    component BarButton: Button_2state {
        id: barButton
        width: Math.max(110, Math.ceil(metrics.advanceWidth / 0.75) + 4)
        height: 30
        source0: SceneGlobals.skinImage("common/button_0")
        source1: SceneGlobals.skinImage("common/button_1")
        TextMetrics {
            id: metrics
            text: barButton.text
            font.family: SceneGlobals.globalSetting_fontFamily
            font.pixelSize: SceneGlobals.globalSetting_size
            font.bold: true
        }
    }

    Image {
        anchors.fill: parent
        source: SceneGlobals.skinImage("list_dn/dnContainer")
    }
    Row {
        x: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Repeater {
            model: ["list_dn/iconKB", "list_dn/iconMS", "list_dn/iconPAD"]
            Image {
                required property string modelData
                required property int index
                width: 56
                height: 40
                source: SceneGlobals.skinImage(modelData + (index === menuDown.curDevice ? "_1" : "_0"))
                opacity: index === menuDown.curDevice ? 1.0 : 0.45
            }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        BarButton {
            objectName: "btnAllReset"
            text: SceneGlobals.str(112)
            onClicked: {
                SceneGlobals.setProtectUI(800)
                menuDown.btnTotalResetClicked()
            }
        }
        BarButton {
            objectName: "btnAllSave"
            text: SceneGlobals.str(113)
            onClicked: {
                SceneGlobals.setProtectUI(2000)
                menuDown.btnTotalApplyClicked()
            }
        }
    }
}
