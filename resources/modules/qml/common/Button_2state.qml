// SPDX-License-Identifier: GPL-2.0-or-later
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
    // What a screen reader calls a button without a text.
    property string accessibleName: text

    signal clicked

    function activate() {
        ui_View.playMedia_Index(4)
        clicked()
    }

    implicitWidth: normalImage.implicitWidth
    implicitHeight: normalImage.implicitHeight
    opacity: !enabled || mouse.pressed ? 0.2 : 1.0
    activeFocusOnTab: true
    Keys.onPressed: (event) => {
        if (SceneGlobals.isActivation(event)) {
            event.accepted = true
            activate()
        }
    }
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: true
    Accessible.onPressAction: activate()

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
        onClicked: button.activate()
    }
    FocusFrame {}
}
