// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick

Item {
    id: decoration

    Image {
        anchors.top: parent.top
        width: parent.width
        source: SceneGlobals.skinImage("frame/decoration1")
    }
    Image {
        anchors.bottom: parent.bottom
        width: parent.width
        source: SceneGlobals.skinImage("frame/decoration2")
    }
}
