// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick
import "../basic"

// The mouse's part of the scene: the function menu with its four pages, the
// profile menu, and the area the open page slides through.
Item {
    id: main_J2
    property bool isGlobalSettingSelect: false
    property int lastPressKeyCode: 0
    // The page in the area, and the one a running slide brings in.
    property int shownPage: -1
    property int requestedPage: -1

    signal msg_KB(bool isDown, int usbCode)

    width: 1000
    height: 600

    onMsg_KB: (isDown, usbCode) => {
        if (isDown)
            lastPressKeyCode = usbCode
        _Page_Keydefine.msg_KB(isDown, usbCode)
        _Page_Macro.msg_KB(isDown, usbCode)
    }

    function initUI() {
        _Page_Keydefine.initUI()
        _Page_Macro.initUI()
        _Page_Color.initUI()
        _Page_Sensor.initUI()
    }

    function translateStrings(code) {
        _Page_Keydefine.translateStrings(code)
        _Page_Macro.translateStrings(code)
        _Page_Color.translateStrings(code)
        _Page_Sensor.translateStrings(code)
    }

    function totalReset() {
        _Page_Keydefine.pageReset()
        _Page_Macro.pageReset()
        _Page_Color.pageReset()
        _Page_Sensor.pageReset()
    }

    function totalApply() {
        _Page_Keydefine.pageApply()
        _Page_Macro.pageApply()
        _Page_Color.pageApply()
        _Page_Sensor.pageApply()
    }

    // The macro page keeps its state: macros do not belong to a profile.
    function switchProfile(index) {
        ui_View.ui_02H_SetCurrentProfile(index)
        _Page_Keydefine.initUI()
        _Page_Color.initUI()
        _Page_Sensor.initUI()
    }

    function playOnPowerOn() {
        _Menu_Func.visible = true
        _Menu_Prof.visible = true
        powerOn.restart()
    }

    function showPage(index) {
        ui_View.playMedia_Index(2)
        slideOut.complete()
        slideIn.complete()
        requestedPage = index
        if (shownPage >= 0)
            slideOut.restart()
        else
            enterPage()
    }

    function enterPage() {
        shownPage = requestedPage
        if (shownPage >= 0)
            slideIn.restart()
    }

    Menu_Func {
        id: _Menu_Func
        objectName: "menuFunc"
        x: -150
        y: 58
        enabled: !main_J2.isGlobalSettingSelect
        opacity: enabled ? 1.0 : 0.2
        onShowPage: (index) => main_J2.showPage(index)
    }

    // Before the page in the Tab order, above it for its context menu.
    Menu_Prof {
        id: _Menu_Prof
        objectName: "menuProf"
        z: 1
        x: 1000
        y: 58
        enabled: !main_J2.isGlobalSettingSelect && _Menu_Func.curIndex !== 1
        opacity: enabled ? 1.0 : 0.2
        onProfileSelected: (index) => main_J2.switchProfile(index)
        onProfileReplaced: (index) => main_J2.switchProfile(index)
    }

    Flickable {
        id: _pageArea
        objectName: "pageArea"
        x: 173
        y: 58
        width: 700
        height: 470
        clip: true
        interactive: false
        visible: false
        contentWidth: width
        contentHeight: height
        contentX: -2 * width
        enabled: !main_J2.isGlobalSettingSelect
        opacity: enabled ? 1.0 : 0.2

        Page_Keydefine {
            id: _Page_Keydefine
            objectName: "pageKeydefine"
            visible: main_J2.shownPage === 0
        }
        Page_Macro {
            id: _Page_Macro
            objectName: "pageMacro"
            visible: main_J2.shownPage === 1
        }
        Page_Color {
            id: _Page_Color
            objectName: "pageColor"
            visible: main_J2.shownPage === 2
        }
        Page_Sensor {
            id: _Page_Sensor
            objectName: "pageSensor"
            visible: main_J2.shownPage === 3
        }
    }

    ParallelAnimation {
        id: powerOn
        NumberAnimation {
            target: _Menu_Prof
            property: "x"
            from: 1000
            to: 1000 - _Menu_Prof.width - 8
            easing.type: Easing.OutElastic
            duration: SceneGlobals.animation_speed
        }
        NumberAnimation {
            target: _Menu_Func
            property: "x"
            from: -150
            to: 8
            easing.type: Easing.OutElastic
            duration: SceneGlobals.animation_speed
        }
        onFinished: {
            _pageArea.visible = true
            main_J2.requestedPage = _Menu_Func.curIndex
            main_J2.enterPage()
        }
    }

    NumberAnimation {
        id: slideOut
        target: _pageArea
        property: "contentX"
        from: 0
        to: -2 * _pageArea.width
        easing.type: Easing.InCubic
        duration: SceneGlobals.animation_speed * 0.5
        onFinished: main_J2.enterPage()
    }

    NumberAnimation {
        id: slideIn
        target: _pageArea
        property: "contentX"
        from: -2 * _pageArea.width
        to: 0
        easing.type: Easing.OutCubic
        duration: SceneGlobals.animation_speed * 0.5
    }
}
