import QtQuick
import "../basic"

// Captures one key: a click empties and arms the field, a second click
// disarms it; while armed the next key event (press or release) disarms it
// and is reported.
Item {
    id: keyInput
    property int tmpKeycodeUSB: 0
    property bool isArmed: false

    signal inputComplete(int usbCode)

    implicitWidth: 170
    implicitHeight: 26

    function keyName(usbCode) {
        const name = SceneGlobals.keyCodeString.keycodeTostr[usbCode]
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
        anchors.centerIn: parent
        // Inside the field's frame; a long prompt or key name shrinks to fit.
        width: Math.max(0, keyInput.width - 12)
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        text: keyInput.tmpKeycodeUSB === 0 ? SceneGlobals.str(116)
                                           : SceneGlobals.strArg(117, keyInput.keyName(keyInput.tmpKeycodeUSB))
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
            if (keyInput.isArmed) {
                keyInput.isArmed = false
            } else {
                keyInput.tmpKeycodeUSB = 0
                keyInput.isArmed = true
            }
        }
    }
}
