import QtQuick

Text {
    id: busy
    required property SceneGlobals scene

    text: scene.str(121)
    color: scene.globalSetting_color
    font.family: scene.globalSetting_fontFamily
    font.pixelSize: scene.globalSetting_size + 3
    font.bold: true
    style: Text.Outline
    styleColor: "#C0000000"

    SequentialAnimation on opacity {
        running: busy.visible
        loops: Animation.Infinite
        NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
        NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
    }
}
