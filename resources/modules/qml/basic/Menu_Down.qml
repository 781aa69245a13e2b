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
        Button_2state {
            objectName: "btnAllReset"
            width: 110
            height: 30
            source0: SceneGlobals.skinImage("common/button_0")
            source1: SceneGlobals.skinImage("common/button_1")
            text: SceneGlobals.str(112)
            onClicked: {
                SceneGlobals.setProtectUI(800)
                menuDown.btnTotalResetClicked()
            }
        }
        Button_2state {
            objectName: "btnAllSave"
            width: 110
            height: 30
            source0: SceneGlobals.skinImage("common/button_0")
            source1: SceneGlobals.skinImage("common/button_1")
            text: SceneGlobals.str(113)
            onClicked: {
                SceneGlobals.setProtectUI(2000)
                menuDown.btnTotalApplyClicked()
            }
        }
    }
}
