// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../basic"
import "../common"

// Ten profiles, P01 to P10. A right click, or the Menu key or Shift+F10 on
// a profile with the keyboard focus, opens a menu that imports, exports or
// resets that profile. Tab reaches the current profile; the arrows move
// between the profiles and Enter or Space switches.
Item {
    id: menuProf
    property int curIndex: 0
    readonly property int profileCount: 10
    // The profile the context menu acts on.
    property int menuProfile: -1
    property bool isMenuOpen: false
    // String-table labels of the context menu's entries.
    readonly property var menuLabels: [84, 85, 77, 78]

    signal profileSelected(int index)
    // The current profile's file was replaced: its pages must read it again.
    signal profileReplaced(int index)

    width: 104
    height: 440
    visible: false

    function profileName(index) {
        return "P" + (index < 9 ? "0" : "") + (index + 1)
    }

    function select(index) {
        if (index === curIndex)
            return
        curIndex = index
        profileSelected(index)
    }

    // The menu opens at the pointer's height, left of the profile column.
    function openMenu(index, x, y) {
        menuProfile = index
        contextMenu.x = Math.min(x, 0) - contextMenu.width - 6
        contextMenu.y = Math.min(Math.max(y - 10, 0), height - contextMenu.height)
        isMenuOpen = true
    }

    function closeMenu() {
        isMenuOpen = false
    }

    function menuAction(entry) {
        closeMenu()
        const index = menuProfile
        switch (entry) {
        case 0:
            ui_View.loadProfile(index)
            break
        case 1:
            ui_View.saveProfile(index)
            return
        case 2:
            ui_View.resetProfile(index)
            break
        default:
            return
        }
        if (index === curIndex)
            profileReplaced(index)
    }

    Image {
        anchors.fill: parent
        source: SceneGlobals.skinImage("list_pf/pfContainer")
    }
    Column {
        anchors.centerIn: parent
        spacing: 4
        Repeater {
            id: profileTabs
            model: menuProf.profileCount
            Item {
                id: tab
                required property int index
                readonly property bool current: index === menuProf.curIndex
                width: 88
                height: 36
                activeFocusOnTab: current
                Accessible.role: Accessible.RadioButton
                Accessible.name: menuProf.profileName(tab.index)
                Accessible.checkable: true
                Accessible.checked: tab.current
                Accessible.focusable: true
                Accessible.onPressAction: menuProf.select(tab.index)

                function focusNeighbour(step) {
                    const next = profileTabs.itemAt(Math.min(Math.max(tab.index + step, 0), menuProf.profileCount - 1))
                    next.forceActiveFocus(Qt.TabFocusReason)
                }

                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                        event.accepted = true
                        focusNeighbour(event.key === Qt.Key_Up ? -1 : 1)
                    } else if (SceneGlobals.isMenuKey(event)) {
                        event.accepted = true
                        contextMenu.returnFocus = tab
                        menuProf.openMenu(tab.index, 0, tab.y + tab.parent.y + tab.height / 2)
                    } else if (SceneGlobals.isActivation(event)) {
                        event.accepted = true
                        menuProf.select(tab.index)
                    }
                }

                Image {
                    anchors.fill: parent
                    source: SceneGlobals.skinImage("list_pf/profileFW_0")
                }
                Image {
                    anchors.fill: parent
                    source: SceneGlobals.skinImage("list_pf/profileFW_1")
                    opacity: tab.current ? 1.0 : mouse.containsMouse ? 0.5 : 0.0
                    Behavior on opacity { NumberAnimation { duration: 150 } }
                }
                Text {
                    anchors.centerIn: parent
                    text: menuProf.profileName(tab.index)
                    color: tab.current || mouse.containsMouse ? SceneGlobals.globalSetting_color
                                                              : SceneGlobals.globalSetting_color_enable
                    font.family: SceneGlobals.globalSetting_fontFamily
                    font.pixelSize: SceneGlobals.globalSetting_size + 1
                    font.bold: tab.current
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: (event) => {
                        if (event.button === Qt.RightButton) {
                            const at = mapToItem(menuProf, event.x, event.y)
                            contextMenu.returnFocus = null
                            menuProf.openMenu(tab.index, at.x, at.y)
                        } else {
                            menuProf.select(tab.index)
                        }
                    }
                }
                FocusFrame {}
            }
        }
    }

    ContextMenu {
        id: contextMenu
        objectName: "profileContextMenu"
        title: menuProf.menuProfile >= 0 ? menuProf.profileName(menuProf.menuProfile) : ""
        labels: menuProf.menuLabels
        open: menuProf.isMenuOpen
        onChosen: (index) => menuProf.menuAction(index)
        onDismissed: menuProf.closeMenu()
    }
}
