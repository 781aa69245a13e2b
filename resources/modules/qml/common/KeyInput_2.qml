// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick
import modules
import "../basic"

// Captures one key: a click, Enter or Space empties and arms the field, a
// second one disarms it; while armed the next key event (press or release)
// disarms it and is reported. With the keyboard focus the field takes the
// keys typed into the window itself; Escape then disarms it and gives the
// old key back, and Tab still moves on.
Item {
    id: keyInput
    property int tmpKeycodeUSB: 0
    property bool isArmed: false
    property int keyBeforeArming: 0
    property string accessibleName: SceneGlobals.str(46)

    signal inputComplete(int usbCode)

    implicitWidth: 170
    implicitHeight: 26
    activeFocusOnTab: true
    onActiveFocusChanged: if (!activeFocus) disarm()
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: label.text
    Accessible.checkable: true
    Accessible.checked: isArmed
    Accessible.focusable: true
    Accessible.onPressAction: toggle()

    function toggle() {
        if (isArmed) {
            isArmed = false
        } else {
            keyBeforeArming = tmpKeycodeUSB
            tmpKeycodeUSB = 0
            isArmed = true
        }
    }

    function disarm() {
        if (!isArmed)
            return
        isArmed = false
        tmpKeycodeUSB = keyBeforeArming
    }

    function capture(usbCode) {
        isArmed = false
        tmpKeycodeUSB = MouseTables.keyName(usbCode) === "" ? 0 : usbCode
        inputComplete(usbCode)
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
            return
        if (!isArmed) {
            if (SceneGlobals.isActivation(event)) {
                event.accepted = true
                toggle()
            }
            return
        }
        event.accepted = true
        if (event.key === Qt.Key_Escape)
            disarm()
        else if (!event.isAutoRepeat)
            capture(ui_Ctl.keyUsage(event.nativeScanCode, event.key))
    }

    function setKeycodeUSB(usbCode) {
        tmpKeycodeUSB = usbCode
    }

    // Keys from the desktop-wide capture; with the focus the window's own
    // key events are taken instead, so that Escape and Tab are never caught.
    function detectKeyboard(isDown, usbCode) {
        if (isArmed && !activeFocus)
            capture(usbCode)
    }

    Image {
        anchors.fill: parent
        source: SceneGlobals.skinImage(mouse.containsMouse || keyInput.isArmed ? "common/dropdown_1"
                                                                                 : "common/dropdown_0")
    }
    Rectangle {
        id: armedFrame
        anchors.fill: parent
        radius: 4
        color: "transparent"
        border.width: 1
        border.color: SceneGlobals.globalSetting_color
        visible: keyInput.isArmed
        SequentialAnimation on opacity {
            running: keyInput.isArmed && armedFrame.visible && SceneGlobals.windowShown
            loops: Animation.Infinite
            NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
            NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
        }
    }
    Text {
        id: label
        anchors.centerIn: parent
        // Inside the field's frame; a long prompt or key name shrinks to fit.
        width: Math.max(0, keyInput.width - 12)
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        text: keyInput.tmpKeycodeUSB === 0 ? SceneGlobals.str(116)
                                           : SceneGlobals.strArg(117, MouseTables.keyName(keyInput.tmpKeycodeUSB))
        color: keyInput.isArmed ? SceneGlobals.globalSetting_color : SceneGlobals.globalSetting_color_enable
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            keyInput.forceActiveFocus(Qt.MouseFocusReason)
            keyInput.toggle()
        }
    }
    FocusFrame {}
}
