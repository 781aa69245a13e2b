// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../basic"
import "../common"

// The four pages; a click on the open page's entry closes it. Each entry is
// a Tab stop; the arrows move between them and Enter or Space opens one.
Item {
    id: menuFunc
    property int curIndex: -1
    // Image base name and string-table label of each entry, in page order.
    readonly property var entries: [["list_fn/fnKey", 74], ["list_fn/fnMacro", 75],
                                    ["list_fn/fnColor", 76], ["list_fn/fnSensor", 86]]

    signal showPage(int index)

    width: 150
    height: 260
    visible: false

    function select(index) {
        curIndex = index === curIndex ? -1 : index
        showPage(curIndex)
    }

    Image {
        anchors.fill: parent
        source: SceneGlobals.skinImage("list_fn/fnContainer")
    }
    Column {
        anchors.centerIn: parent
        spacing: 8
        Repeater {
            id: entryItems
            model: menuFunc.entries
            Item {
                id: entry
                required property var modelData
                required property int index
                readonly property bool current: index === menuFunc.curIndex
                width: 134
                height: 52
                activeFocusOnTab: true
                Accessible.role: Accessible.PageTab
                Accessible.name: SceneGlobals.str(entry.modelData[1])
                Accessible.checkable: true
                Accessible.checked: entry.current
                Accessible.focusable: true
                Accessible.onPressAction: menuFunc.select(entry.index)
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                        event.accepted = true
                        const next = entry.index + (event.key === Qt.Key_Up ? -1 : 1)
                        if (next >= 0 && next < menuFunc.entries.length)
                            entryItems.itemAt(next).forceActiveFocus(Qt.TabFocusReason)
                    } else if (SceneGlobals.isActivation(event)) {
                        event.accepted = true
                        menuFunc.select(entry.index)
                    }
                }

                Image {
                    anchors.fill: parent
                    source: SceneGlobals.skinImage(entry.modelData[0] + "_0")
                }
                Image {
                    anchors.fill: parent
                    source: SceneGlobals.skinImage(entry.modelData[0] + "_1")
                    opacity: entry.current ? 1.0 : mouse.containsMouse ? 0.5 : 0.0
                    Behavior on opacity { NumberAnimation { duration: 150 } }
                }
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 52
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    text: SceneGlobals.str(entry.modelData[1])
                    color: entry.current || mouse.containsMouse ? SceneGlobals.globalSetting_color
                                                                : SceneGlobals.globalSetting_color_enable
                    font.family: SceneGlobals.globalSetting_fontFamily
                    font.pixelSize: SceneGlobals.globalSetting_size + 1
                    font.bold: true
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: menuFunc.select(entry.index)
                }
                FocusFrame {}
            }
        }
    }
}
