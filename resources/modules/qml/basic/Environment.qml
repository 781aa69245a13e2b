// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick

// The window's background: the skin's panel, or the user's own picture,
// with the skin's frame over it.
Item {
    id: environment
    property bool isCustomBackground: false
    property string sourceCustomBackground

    Image {
        objectName: "backgroundImage"
        anchors.fill: parent
        source: environment.isCustomBackground ? environment.sourceCustomBackground
                                               : SceneGlobals.skinImage("background")
        fillMode: Image.PreserveAspectCrop
    }
    Image {
        anchors.fill: parent
        source: SceneGlobals.skinImage("frame/frameBackground")
    }
}
