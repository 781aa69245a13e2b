import QtQuick

Item {
    id: decoration
    required property SceneGlobals scene

    Image {
        anchors.top: parent.top
        width: parent.width
        source: decoration.scene.skinImage("frame/decoration1")
    }
    Image {
        anchors.bottom: parent.bottom
        width: parent.width
        source: decoration.scene.skinImage("frame/decoration2")
    }
}
