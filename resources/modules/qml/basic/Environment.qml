import QtQuick

// The window's background: the skin's panel, or the user's own picture,
// with the skin's frame over it.
Item {
    id: environment
    required property SceneGlobals scene
    property bool isCustomBackground: false
    property string sourceCustomBackground

    Image {
        objectName: "backgroundImage"
        anchors.fill: parent
        source: environment.isCustomBackground ? environment.sourceCustomBackground
                                               : environment.scene.skinImage("background")
        fillMode: Image.PreserveAspectCrop
    }
    Image {
        anchors.fill: parent
        source: environment.scene.skinImage("frame/frameBackground")
    }
}
