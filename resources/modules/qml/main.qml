import QtQuick

Item {
    id: mainIten
    width: 1000
    height: 600
    visible: false

    signal msg_KB(bool isDown, int usbCode)

    function initUI() {
    }

    function run() {
        mainIten.visible = true
    }

    function setProtectUI(interval) {
        busyText.visible = true
        ui_View.setEnabled(false)
        tmrProtectUI.interval = interval
        tmrProtectUI.restart()
    }

    function detectKeyboard(isDown, usbCode) {
        mainIten.msg_KB(isDown, usbCode)
    }

    function detectMouse(isDown, button, x, y) {
    }

    Rectangle {
        anchors.fill: parent
        color: "#101418"
        radius: 12
    }

    Timer {
        id: tmrProtectUI
        objectName: "tmrProtectUI"
        interval: 1000
        onRunningChanged: {
            if (!running) {
                ui_View.setEnabled(true)
                busyText.visible = false
            }
        }
    }

    Text {
        id: busyText
        objectName: "busyIndicator"
        anchors.centerIn: parent
        z: 99
        visible: false
        text: "LOADING ......"
        color: "#FF00FFFF"
        font.bold: true
        font.pixelSize: 14
    }
}
