import QtQuick
import "../basic"

// An image button: the second image while hovered, faint while pressed or
// disabled, a click sound before the click is reported.
Item {
    id: button
    property url source0
    property url source1
    property string text
    property alias hovered: mouse.containsMouse

    signal clicked

    implicitWidth: normalImage.implicitWidth
    implicitHeight: normalImage.implicitHeight
    opacity: !enabled || mouse.pressed ? 0.2 : 1.0

    Image {
        id: normalImage
        anchors.fill: parent
        source: button.source0
        visible: !mouse.containsMouse
    }
    Image {
        anchors.fill: parent
        source: button.source1
        visible: mouse.containsMouse
    }
    Text {
        anchors.centerIn: parent
        // Clear of the end marks of the picture (a tenth of its width in
        // from either end); a long word shrinks to fit.
        width: button.width * 0.75
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        visible: button.text !== ""
        text: button.text
        color: SceneGlobals.globalSetting_color
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size
        font.bold: true
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            ui_View.playMedia_Index(4)
            button.clicked()
        }
    }
}
