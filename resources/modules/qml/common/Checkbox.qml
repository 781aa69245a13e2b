// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick
import "../basic"

Item {
    id: checkbox
    property bool isSelect: false
    property string chkStr

    signal clicked(bool select)

    implicitWidth: box.width + 8 + label.implicitWidth
    implicitHeight: 22
    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: chkStr
    Accessible.checkable: true
    Accessible.checked: isSelect
    Accessible.focusable: true
    Accessible.onPressAction: toggle()
    Accessible.onToggleAction: toggle()
    Keys.onPressed: (event) => {
        if (SceneGlobals.isActivation(event)) {
            event.accepted = true
            toggle()
        }
    }

    function toggle() {
        isSelect = !isSelect
        ui_View.playMedia_Index(4)
        clicked(isSelect)
    }

    Image {
        id: box
        anchors.verticalCenter: parent.verticalCenter
        width: 18
        height: 18
        source: SceneGlobals.skinImage(checkbox.isSelect ? "common/checkbox_1" : "common/checkbox_0")
        opacity: mouse.containsMouse ? 1.0 : 0.85
    }
    Text {
        id: label
        anchors.left: box.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: checkbox.chkStr
        color: mouse.containsMouse ? SceneGlobals.globalSetting_color : SceneGlobals.globalSetting_color_enable
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: checkbox.toggle()
    }
    FocusFrame {}
}
