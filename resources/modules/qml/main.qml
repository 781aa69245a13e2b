// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick
import "basic"
import "J2"

Item {
    id: mainIten
    width: 1000
    height: 600
    visible: false
    clip: true
    // Keys reach the scene's items even before one of them has the focus.
    focus: true

    property int globalSetting_size: _Page_Globalsetting._Size
    property color globalSetting_color: _Page_Globalsetting._Color
    property color globalSetting_color_enable: "#FFAAAAAA"
    // Light enough that a text in it still stands out 4.5:1 in both skins.
    property color globalSetting_color_disable: "#90FFFFFF"
    property int animation_speed: _Page_Globalsetting._AnimationSpeed
    property var globalSetting_stringList: _Page_Globalsetting._StringList
    property string globalSetting_fontFamily: _Page_Globalsetting._FontFamily
    property int skin_No: _Page_Globalsetting.skin_No
    property bool isCustomBackground: _Page_Globalsetting.isCustomBackground
    property string sourceCustomBackground: _Page_Globalsetting.sourceCustomBackground
    property bool isGlobalSettingSelect: false
    // Set by the view when its window is shown, hidden or minimised.
    property bool windowShown: true
    // The logo opens this page in the browser; none is set.
    readonly property string webAddress: ""

    signal msg_KB(bool isDown, int usbCode)

    // The global settings first: the pages need their strings and settings.
    function initUI() {
        _Page_Globalsetting.initUI()
        main_J2.initUI()
    }

    function run() {
        script0.restart()
    }

    function setProtectUI(interval) {
        // A lock that is still running ends here rather than after the new
        // lock is taken: its end would release the new one at once.
        tmrProtectUI.stop()
        _BusyIndicator.visible = true
        ui_View.setEnabled(false)
        tmrProtectUI.interval = interval
        tmrProtectUI.start()
    }

    function reveal() {
        ui_View.playMedia_Index(1)
        visible = true
    }

    function detectKeyboard(isDown, usbCode) {
        msg_KB(isDown, usbCode)
    }

    function detectMouse(isDown, button, x, y) {
    }

    onMsg_KB: (isDown, usbCode) => main_J2.msg_KB(isDown, usbCode)

    onIsGlobalSettingSelectChanged: {
        if (isGlobalSettingSelect) {
            globalSettingHide.complete()
            globalSettingFlick.visible = true
            globalSettingShow.restart()
            _Page_Globalsetting.takeFocus()
        } else {
            globalSettingShow.complete()
            globalSettingHide.restart()
            _Menu_Up.settingsButton.forceActiveFocus(Qt.OtherFocusReason)
        }
    }

    // Open lists and menus take Escape first; what is left closes the panel.
    Keys.onEscapePressed: (event) => {
        event.accepted = isGlobalSettingSelect
        isGlobalSettingSelect = false
    }

    // The scene-wide state follows the settings in force.
    Binding { target: SceneGlobals; property: "globalSetting_size"; value: mainIten.globalSetting_size }
    Binding { target: SceneGlobals; property: "globalSetting_color"; value: mainIten.globalSetting_color }
    Binding { target: SceneGlobals; property: "globalSetting_color_enable"; value: mainIten.globalSetting_color_enable }
    Binding { target: SceneGlobals; property: "globalSetting_color_disable"; value: mainIten.globalSetting_color_disable }
    Binding { target: SceneGlobals; property: "animation_speed"; value: mainIten.animation_speed }
    Binding { target: SceneGlobals; property: "globalSetting_stringList"; value: mainIten.globalSetting_stringList }
    Binding { target: SceneGlobals; property: "globalSetting_fontFamily"; value: mainIten.globalSetting_fontFamily }
    Binding { target: SceneGlobals; property: "skin_No"; value: mainIten.skin_No }
    Binding { target: SceneGlobals; property: "windowShown"; value: mainIten.windowShown }
    Connections {
        target: SceneGlobals
        function onProtectRequested(interval) { mainIten.setProtectUI(interval) }
    }

    // Dragging the background moves the window: the window system moves it
    // where it can (the only way under Wayland), else the scene does.
    MouseArea {
        property point pressPoint
        property bool movedBySystem: false
        anchors.fill: parent
        onPressed: (mouse) => {
            pressPoint = Qt.point(mouse.x, mouse.y)
            movedBySystem = ui_Ctl.startSystemMove()
        }
        onPositionChanged: (mouse) => {
            if (!pressed || movedBySystem)
                return
            ui_Ctl.onXChanged(mouse.x - pressPoint.x)
            ui_Ctl.onYChanged(mouse.y - pressPoint.y)
        }
    }

    BusyIndicator {
        id: _BusyIndicator
        objectName: "busyIndicator"
        anchors.centerIn: parent
        z: 99
        visible: false
    }

    Timer {
        id: tmrProtectUI
        objectName: "tmrProtectUI"
        interval: 1000
        onRunningChanged: {
            if (!running) {
                ui_View.setEnabled(true)
                // Disabling took the keyboard focus from the view.
                ui_View.setFocus()
                _BusyIndicator.visible = false
            }
        }
    }

    Environment {
        id: _Environment
        objectName: "environment"
        anchors.fill: parent
        opacity: 0
        isCustomBackground: mainIten.isCustomBackground
        sourceCustomBackground: mainIten.sourceCustomBackground
    }

    Main_J2 {
        id: main_J2
        objectName: "mainJ2"
        isGlobalSettingSelect: mainIten.isGlobalSettingSelect
    }

    Environment_Decoration {
        id: _Environment_Decoration
        anchors.fill: parent
        opacity: 0
    }

    Menu_Down {
        id: _Menu_Down
        objectName: "menuDown"
        y: 600
        enabled: !mainIten.isGlobalSettingSelect
        opacity: enabled ? 1.0 : 0.2
        onBtnTotalResetClicked: main_J2.totalReset()
        onBtnTotalApplyClicked: main_J2.totalApply()
    }

    Menu_Up {
        id: _Menu_Up
        objectName: "menuUp"
        inTabChain: !mainIten.isGlobalSettingSelect
        x: 1000 - width - 12
        y: -600
        onBtnClicked: (index) => {
            if (index === 0)
                mainIten.isGlobalSettingSelect = !mainIten.isGlobalSettingSelect
            else
                scriptEnd.restart()
        }
    }

    Image {
        id: logo
        objectName: "logo"
        x: (mainIten.width - width) / 2
        y: 270
        opacity: 0
        source: SceneGlobals.skinImage(logoMouse.containsMouse ? "frame/web_1" : "frame/web_0")
        MouseArea {
            id: logoMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: mainIten.webAddress !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: {
                ui_View.playMedia_Index(3)
                if (mainIten.webAddress !== "")
                    Qt.openUrlExternally(mainIten.webAddress)
            }
        }
    }

    Flickable {
        id: globalSettingFlick
        objectName: "globalSettingPanel"
        x: 5
        y: 27
        width: 340
        height: 420
        clip: true
        interactive: false
        visible: false
        contentWidth: width
        contentHeight: height
        contentX: width

        function hide() {
            visible = false
        }

        Page_Globalsetting {
            id: _Page_Globalsetting
            objectName: "pageGlobalsetting"
            onLanguageApplied: (code) => main_J2.translateStrings(code)
            onCloseRequested: mainIten.isGlobalSettingSelect = false
        }
    }

    NumberAnimation {
        id: globalSettingShow
        target: globalSettingFlick
        property: "contentX"
        from: globalSettingFlick.width
        to: 0
        easing.type: Easing.OutCubic
        duration: mainIten.animation_speed * 0.8
    }

    SequentialAnimation {
        id: globalSettingHide
        NumberAnimation {
            target: globalSettingFlick
            property: "contentX"
            from: 0
            to: globalSettingFlick.width
            easing.type: Easing.OutCubic
            duration: mainIten.animation_speed * 0.8
        }
        ScriptAction { script: globalSettingFlick.hide() }
    }

    SequentialAnimation {
        id: script0
        ScriptAction { script: mainIten.reveal() }
        NumberAnimation {
            target: logo
            property: "opacity"
            from: 0
            to: 1
            easing.type: Easing.InCirc
            duration: mainIten.animation_speed
        }
        NumberAnimation {
            target: logo
            property: "y"
            from: 270
            to: 4
            easing.type: Easing.OutExpo
            duration: mainIten.animation_speed * 1.5
        }
        ParallelAnimation {
            NumberAnimation {
                target: _Environment
                property: "opacity"
                from: 0
                to: 1
                easing.type: Easing.OutCirc
                duration: mainIten.animation_speed
            }
            NumberAnimation {
                target: _Environment_Decoration
                property: "opacity"
                from: 0
                to: 1
                easing.type: Easing.OutCirc
                duration: mainIten.animation_speed
            }
        }
        onFinished: script1.restart()
    }

    ParallelAnimation {
        id: script1
        NumberAnimation {
            target: _Menu_Up
            property: "y"
            from: -600
            to: 0
            easing.type: Easing.OutElastic
            duration: mainIten.animation_speed
        }
        NumberAnimation {
            target: _Menu_Down
            property: "y"
            from: 600
            to: 600 - _Menu_Down.height
            easing.type: Easing.OutElastic
            duration: mainIten.animation_speed
        }
        ScriptAction { script: main_J2.playOnPowerOn() }
    }

    SequentialAnimation {
        id: scriptEnd
        NumberAnimation {
            target: mainIten
            property: "height"
            from: 600
            to: 0
            easing.type: Easing.InOutCubic
            duration: mainIten.animation_speed
        }
        ScriptAction { script: ui_Ctl.onMinimize() }
    }
}
