// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../basic"
import "../common"
import modules

// The lighting effect with its brightness and speed, and the eight colours
// the effects draw from. Colours go to the mouse as soon as they change; the
// effect waits for APPLY.
Item {
    id: page
    // Images are decoded when the page is first shown, not at start.
    property bool shownOnce: false
    onVisibleChanged: if (visible) shownOnce = true
    function pageImage(name) {
        return shownOnce ? SceneGlobals.skinImage(name) : ""
    }
    readonly property bool ledPower: _LedPowerOn_CHK.isSelect
    // null while no effect is chosen (a stored effect of 0 or out of range).
    readonly property var currentEffect: _effect.curIndex >= 0 ? MouseTables.effects[_effect.curIndex] : null

    width: 700
    height: 470

    function initUI() {
        const colors = ui_View.ui_90H_GetLED8StageColor(0)
        if (colors.length === 24)
            colorGroup.setColors(colors)

        const stored = ui_View.ui_8DH_GetRGBLedEffect()
        if (stored.length !== 3)
            return
        const shown = MouseTables.lightingFromDevice(Number(stored[0]), Number(stored[1]), Number(stored[2]))
        _LedPowerOn_CHK.isSelect = shown.power
        _effect.setCurIndex(shown.effectIndex)
        brightnessControl.slider.setCurIndex(shown.brightness)
        speedControl.slider.setCurIndex(shown.speed)
    }

    // Every text follows the string table.
    function translateStrings(code) {
    }

    function sendColors() {
        ui_View.ui_10H_SetLED8StageColor(0, colorGroup.getColors())
    }

    function pageApply() {
        colorGroup.loseFocus()
        const values = MouseTables.lightingToDevice(ledPower, _effect.curIndex + 1,
                                                    brightnessControl.slider.getCurIndex(),
                                                    speedControl.slider.getCurIndex())
        ui_View.ui_0DH_SetRGBLedEffect(values[0], values[1], values[2])
    }

    function pageReset() {
        colorGroup.loseFocus()
        colorGroup.setColors(MouseTables.colorResetTable)
        sendColors()
        const reset = MouseTables.lightingReset
        _LedPowerOn_CHK.isSelect = reset.power
        _effect.setCurIndex(reset.effect - 1)
        brightnessControl.slider.setCurIndex(reset.brightness)
        speedControl.slider.setCurIndex(reset.speed)
    }

    // A heading over a 0-7 slider with its step beside it.
    component StepControl: Item {
        id: control
        property alias title: heading.text
        property alias slider: bar
        property int defaultStep: 0
        width: 290
        height: 46
        opacity: enabled ? 1.0 : 0.2

        Heading {
            id: heading
        }
        Slider {
            id: bar
            y: 26
            accessibleName: heading.text
            width: 250
            defaultIndex: control.defaultStep
        }
        Text {
            x: 256
            y: 26
            width: 24
            height: 18
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            text: bar.curIndex
            color: SceneGlobals.globalSetting_color_enable
            font.family: SceneGlobals.globalSetting_fontFamily
            font.pixelSize: SceneGlobals.globalSetting_size
        }
    }

    Image {
        anchors.fill: parent
        source: page.pageImage("list_center/fnColorBackground")
    }

    Checkbox {
        id: _LedPowerOn_CHK
        objectName: "_LedPowerOn_CHK"
        x: 42
        y: 24
        isSelect: true
        chkStr: SceneGlobals.str(87)
    }
    Rectangle {
        x: 42
        y: 58
        width: 340
        height: 1
        color: SceneGlobals.globalSetting_color_disable
        opacity: 0.4
    }

    Heading {
        x: 42
        y: 72
        text: SceneGlobals.str(7)
        // Dimmed with what it heads, and as inactive as it.
        enabled: _effect.enabled
        opacity: _effect.opacity
    }
    Grid {
        id: _effect
        objectName: "_effect"
        property int curIndex: MouseTables.lightingReset.effect - 1

        function setCurIndex(index) {
            curIndex = index >= 0 && index < MouseTables.effects.length ? index : -1
        }

        function getCurIndex() {
            return curIndex
        }

        // A slider the previous effect had disabled holds no choice of the
        // user's (breathing stores brightness 0): it starts at its reset step.
        function choose(index) {
            const before = page.currentEffect
            setCurIndex(index)
            const after = page.currentEffect
            if (after === null)
                return
            if (after.brightness && (before === null || !before.brightness))
                brightnessControl.slider.setCurIndex(MouseTables.lightingReset.brightness)
            if (after.speed !== null && (before === null || before.speed === null))
                speedControl.slider.setCurIndex(MouseTables.lightingReset.speed)
        }

        x: 42
        y: 98
        flow: Grid.TopToBottom
        rows: 5
        columnSpacing: 24
        rowSpacing: 6
        enabled: page.ledPower
        opacity: enabled ? 1.0 : 0.2

        Repeater {
            model: MouseTables.effects
            RadioButton {
                required index
                required property var modelData
                width: 170
                chkStr: SceneGlobals.str(modelData.label)
                isSelect: index === _effect.curIndex
                onClicked: (index) => _effect.choose(index)
            }
        }
    }

    StepControl {
        id: brightnessControl
        objectName: "brightnessControl"
        x: 42
        y: 256
        title: SceneGlobals.str(4)
        defaultStep: MouseTables.lightingReset.brightness
        enabled: page.ledPower && page.currentEffect !== null && page.currentEffect.brightness
    }
    StepControl {
        id: speedControl
        objectName: "speedControl"
        x: 42
        y: 320
        title: SceneGlobals.str(3)
        defaultStep: MouseTables.lightingReset.speed
        enabled: page.ledPower && page.currentEffect !== null && page.currentEffect.speed !== null
    }

    Image {
        x: 444
        y: 14
        width: 150
        height: 225
        fillMode: Image.PreserveAspectFit
        source: page.pageImage("model_ms/model_J2_Color")
        opacity: page.ledPower ? 1.0 : 0.35
    }

    Heading {
        x: 376
        y: 256
        text: SceneGlobals.str(76)
        enabled: colorGroup.enabled
        opacity: colorGroup.opacity
    }
    ColorGroup_8 {
        id: colorGroup
        objectName: "colorGroup"
        x: 376
        y: 282
        enabled: page.ledPower && page.currentEffect !== null && page.currentEffect.colors
        opacity: enabled ? 1.0 : 0.2
        onClicked: page.sendColors()
    }

    ResetApply {
        resetName: "btnColorReset"
        applyName: "btnColorApply"
        imagesWanted: page.shownOnce
        onReset: page.pageReset()
        onApply: page.pageApply()
    }
}
