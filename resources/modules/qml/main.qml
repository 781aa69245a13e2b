import QtQuick

Item {
    id: mainIten
    width: 1000
    height: 600

    signal msg_KB(bool isDown, int usbCode)

    function initUI() {
    }

    function run() {
    }

    function setProtectUI(interval) {
    }

    function detectKeyboard(isDown, usbCode) {
        mainIten.msg_KB(isDown, usbCode)
    }

    function detectMouse(isDown, button, x, y) {
    }
}
