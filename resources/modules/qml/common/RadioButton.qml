import QtQuick
import "../basic"

// The owner decides which button of a set is selected.
Item {
    id: radio
    property int index: 0
    property bool isSelect: false
    property string chkStr

    signal clicked(int index)

    implicitWidth: dot.width + 8 + label.implicitWidth
    implicitHeight: 22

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
        onClicked: {
            ui_View.playMedia_Index(4)
            radio.clicked(radio.index)
        }
    }
}
