// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../basic"

// A field showing the current item; a click opens the item list below it.
Item {
    id: dropdown
    // Items of the form { textX: "label" }.
    property var model: []
    property int defaultIndex: -1
    property int curIndex: defaultIndex
    property bool isOpen: false
    // The row the arrow keys point at while the list is open.
    property int highlightIndex: -1
    property string accessibleName
    readonly property int rowHeight: 24
    readonly property int maxRows: 8

    signal listElementClicked(int index)
    signal listOpened
    signal listClosed
    // Sent before the list opens, so that an owner can refill it first.
    signal openRequested

    implicitWidth: 170
    implicitHeight: 26
    z: isOpen ? 100 : 0
    activeFocusOnTab: true
    onActiveFocusChanged: if (!activeFocus && isOpen) close()
    Accessible.role: Accessible.ComboBox
    Accessible.name: accessibleName
    Accessible.description: currentText.text
    Accessible.focusable: true
    Accessible.onPressAction: isOpen ? close() : open()

    // While the list is open the keys stay in it: Tab does not leave.
    Keys.onPressed: (event) => {
        if (!isOpen) {
            if (SceneGlobals.isActivation(event) || event.key === Qt.Key_Down) {
                event.accepted = true
                open()
            }
            return
        }
        event.accepted = true
        switch (event.key) {
        case Qt.Key_Up:
            moveHighlight(-1)
            break
        case Qt.Key_Down:
            moveHighlight(1)
            break
        case Qt.Key_Home:
            moveHighlight(-model.length)
            break
        case Qt.Key_End:
            moveHighlight(model.length)
            break
        case Qt.Key_Escape:
            close()
            break
        default:
            if (SceneGlobals.isActivation(event) && highlightIndex >= 0)
                choose(highlightIndex)
        }
    }

    function moveHighlight(step) {
        if (model.length === 0)
            return
        highlightIndex = Math.min(Math.max(highlightIndex + step, 0), model.length - 1)
        items.positionViewAtIndex(highlightIndex, ListView.Contain)
    }

    function setCurIndex(index) {
        curIndex = index
    }

    function getCurIndex() {
        return curIndex
    }

    function itemText(index) {
        const item = model[index]
        return item === undefined ? "" : item.textX
    }

    function open() {
        openRequested()
        isOpen = true
        highlightIndex = curIndex >= 0 && curIndex < model.length ? curIndex : 0
        forceActiveFocus(Qt.OtherFocusReason)
        listOpened()
    }

    function close() {
        isOpen = false
        listClosed()
    }

    function choose(index) {
        curIndex = index
        close()
        listElementClicked(index)
    }

    Image {
        anchors.fill: parent
        source: SceneGlobals.skinImage(mouse.containsMouse || dropdown.isOpen ? "common/dropdown_1"
                                                                                : "common/dropdown_0")
    }
    Text {
        id: currentText
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: mark.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        text: dropdown.curIndex >= 0 && dropdown.curIndex < dropdown.model.length
              ? dropdown.itemText(dropdown.curIndex)
              : "【 " + SceneGlobals.str(1) + " 】"
        color: dropdown.enabled ? SceneGlobals.globalSetting_color_enable : SceneGlobals.globalSetting_color_disable
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size
    }
    Text {
        id: mark
        anchors.right: parent.right
        anchors.rightMargin: 9
        anchors.verticalCenter: parent.verticalCenter
        text: "▼"
        color: SceneGlobals.globalSetting_color
        font.pixelSize: 9
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: dropdown.isOpen ? dropdown.close() : dropdown.open()
    }
    FocusFrame {}

    Item {
        id: listBox
        y: dropdown.height + 2
        width: dropdown.width
        height: dropdown.isOpen ? listContent.height : 0
        visible: height > 0
        clip: true

        Behavior on height {
            NumberAnimation {
                duration: SceneGlobals.animation_speed * (0.1 + 0.05 * dropdown.model.length)
                easing.type: Easing.OutCubic
            }
        }

        Item {
            id: listContent
            width: parent.width
            height: Math.min(dropdown.model.length, dropdown.maxRows) * dropdown.rowHeight + 8

            BorderImage {
                anchors.fill: parent
                source: SceneGlobals.skinImage("common/listBackground")
                border { left: 8; top: 8; right: 8; bottom: 8 }
            }
            ListView {
                id: items
                anchors.fill: parent
                anchors.margins: 4
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: dropdown.model
                delegate: Item {
                    id: row
                    required property var modelData
                    required property int index
                    width: items.width
                    height: dropdown.rowHeight
                    Accessible.role: Accessible.ListItem
                    Accessible.name: row.modelData.textX
                    Accessible.selected: row.index === dropdown.curIndex
                    Accessible.onPressAction: dropdown.choose(row.index)

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 1
                        radius: 3
                        color: SceneGlobals.globalSetting_color
                        opacity: rowMouse.containsMouse || row.index === dropdown.highlightIndex ? 0.25
                                 : row.index === dropdown.curIndex ? 0.12 : 0
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 3
                        color: "transparent"
                        border.width: 2
                        border.color: SceneGlobals.skinAccent
                        visible: row.index === dropdown.highlightIndex && dropdown.activeFocus
                    }
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        text: row.modelData.textX
                        color: row.index === dropdown.curIndex || rowMouse.containsMouse
                               ? SceneGlobals.globalSetting_color : SceneGlobals.globalSetting_color_enable
                        font.family: SceneGlobals.globalSetting_fontFamily
                        font.pixelSize: SceneGlobals.globalSetting_size
                    }
                    MouseArea {
                        id: rowMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: dropdown.choose(row.index)
                    }
                }
            }
        }
    }
}
