import QtQuick
import "../basic"

// Captures one key: a click empties and arms the field, a second click
// disarms it; while armed the next key event (press or release) disarms it
// and is reported.
Item {
    id: keyInput
    required property SceneGlobals scene
    property int tmpKeycodeUSB: 0
    property bool isArmed: false

    signal inputComplete(int usbCode)

    implicitWidth: 170
    implicitHeight: 26

    function keyName(usbCode) {
        const name = scene.keyCodeString.keycodeTostr[usbCode]
        return name === undefined ? "" : name
    }

    function setKeycodeUSB(usbCode) {
        tmpKeycodeUSB = usbCode
    }

    function detectKeyboard(isDown, usbCode) {
        if (!isArmed)
            return
        isArmed = false
        tmpKeycodeUSB = keyName(usbCode) === "" ? 0 : usbCode
        inputComplete(usbCode)
    }

    Image {
        anchors.fill: parent
        source: keyInput.scene.skinImage(mouse.containsMouse || keyInput.isArmed ? "common/dropdown_1"
                                                                                 : "common/dropdown_0")
    }
    Rectangle {
        anchors.fill: parent
        radius: 4
        color: "transparent"
        border.width: 1
        border.color: keyInput.scene.globalSetting_color
        visible: keyInput.isArmed
        SequentialAnimation on opacity {
            running: keyInput.isArmed
            loops: Animation.Infinite
            NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
            NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
        }
    }
    Text {
        anchors.centerIn: parent
        text: keyInput.tmpKeycodeUSB === 0 ? keyInput.scene.str(116)
                                           : keyInput.scene.strArg(117, keyInput.keyName(keyInput.tmpKeycodeUSB))
        color: keyInput.isArmed ? keyInput.scene.globalSetting_color : keyInput.scene.globalSetting_color_enable
        font.family: keyInput.scene.globalSetting_fontFamily
        font.pixelSize: keyInput.scene.globalSetting_size
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (keyInput.isArmed) {
                keyInput.isArmed = false
            } else {
                keyInput.tmpKeycodeUSB = 0
                keyInput.isArmed = true
            }
        }
    }
}
