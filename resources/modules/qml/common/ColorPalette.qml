// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick
import "../basic"

// The skin's palette picture; a click reports the colour under the pointer
// as the picture shows it, so any palette drawing serves. From the keyboard
// the arrows move the marker and pick the colour under it.
Item {
    id: palette
    property point marker: Qt.point(-1, -1)
    readonly property int keyStep: Math.max(Math.round(width / 20), 1)

    signal colorPicked(int r, int g, int b)

    implicitWidth: 160
    implicitHeight: 160
    activeFocusOnTab: true
    Accessible.role: Accessible.ColorChooser
    Accessible.name: SceneGlobals.str(35)
    Accessible.focusable: true
    Keys.onPressed: (event) => {
        const from = marker.x >= 0 ? marker : Qt.point(width / 2, height / 2)
        let dx = 0
        let dy = 0
        if (event.key === Qt.Key_Left)
            dx = -keyStep
        else if (event.key === Qt.Key_Right)
            dx = keyStep
        else if (event.key === Qt.Key_Up)
            dy = -keyStep
        else if (event.key === Qt.Key_Down)
            dy = keyStep
        else if (!SceneGlobals.isActivation(event))
            return
        event.accepted = true
        pick(from.x + dx, from.y + dy)
    }

    function pick(x, y) {
        const px = Math.min(Math.max(Math.floor(x), 0), width - 1)
        const py = Math.min(Math.max(Math.floor(y), 0), height - 1)
        const pixel = canvas.getContext("2d").getImageData(px, py, 1, 1).data
        if (pixel[3] === 0)
            return
        marker = Qt.point(px, py)
        colorPicked(pixel[0], pixel[1], pixel[2])
    }

    Canvas {
        id: canvas
        anchors.fill: parent
        readonly property string imageUrl: SceneGlobals.skinImage("common/palette")

        onImageUrlChanged: loadImage(imageUrl)
        onImageLoaded: requestPaint()
        onPaint: {
            const context = getContext("2d")
            context.clearRect(0, 0, width, height)
            if (isImageLoaded(imageUrl))
                context.drawImage(imageUrl, 0, 0, width, height)
        }
        Component.onCompleted: loadImage(imageUrl)
    }
    Rectangle {
        visible: palette.marker.x >= 0
        x: palette.marker.x - 5
        y: palette.marker.y - 5
        width: 10
        height: 10
        radius: 5
        color: "transparent"
        border.width: 2
        border.color: "white"
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.CrossCursor
        onClicked: (mouse) => palette.pick(mouse.x, mouse.y)
    }
    FocusFrame {}
}
