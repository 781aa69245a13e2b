// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick
import "../basic"

// The owner decides which button of a set is selected. The arrows move to
// the previous or next button of the same parent and select it.
Item {
    id: radio
    property int index: 0
    property bool isSelect: false
    property string chkStr
    readonly property bool isRadioButton: true

    signal clicked(int index)

    implicitWidth: dot.width + 8 + label.implicitWidth
    implicitHeight: 22
    activeFocusOnTab: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: chkStr
    Accessible.checkable: true
    Accessible.checked: isSelect
    Accessible.focusable: true
    Accessible.onPressAction: activate()

    function activate() {
        ui_View.playMedia_Index(4)
        clicked(index)
    }

    function moveInGroup(step) {
        const group = []
        for (let i = 0; i < parent.children.length; ++i) {
            const item = parent.children[i]
            if (item.isRadioButton === true && item.visible && item.enabled)
                group.push(item)
        }
        const next = group[group.indexOf(radio) + step]
        if (next === undefined)
            return
        next.forceActiveFocus(Qt.TabFocusReason)
        next.activate()
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Left || event.key === Qt.Key_Down
                || event.key === Qt.Key_Right) {
            event.accepted = true
            moveInGroup(event.key === Qt.Key_Up || event.key === Qt.Key_Left ? -1 : 1)
        } else if (SceneGlobals.isActivation(event)) {
            event.accepted = true
            activate()
        }
    }

    Image {
        id: dot
        anchors.verticalCenter: parent.verticalCenter
        width: 18
        height: 18
        source: SceneGlobals.skinImage(radio.isSelect ? "common/radio_1" : "common/radio_0")
        opacity: mouse.containsMouse ? 1.0 : 0.85
    }
    Text {
        id: label
        anchors.left: dot.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: radio.chkStr
        color: radio.isSelect || mouse.containsMouse ? SceneGlobals.globalSetting_color
                                                     : SceneGlobals.globalSetting_color_enable
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: radio.activate()
    }
    FocusFrame {}
}
