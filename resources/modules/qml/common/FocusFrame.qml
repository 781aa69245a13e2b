// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick
import "../basic"

// The keyboard focus mark around its parent, in the skin's accent colour.
Rectangle {
    property bool shown: parent.activeFocus

    anchors.fill: parent
    anchors.margins: -3
    radius: 4
    color: "transparent"
    border.width: 2
    border.color: SceneGlobals.skinAccent
    visible: shown
}
