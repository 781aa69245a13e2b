// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../basic"
import "../common"

// Polling rate, the desktop's pointer settings, the DPI stages and the
// colours that show the current stage. DPI values and colours go to the
// mouse as soon as they change; the rest waits for APPLY.
Item {
    id: page
    // Images are decoded when the page is first shown, not at start.
    property bool shownOnce: false
    onVisibleChanged: if (visible) shownOnce = true
    function pageImage(name) {
        return shownOnce ? SceneGlobals.skinImage(name) : ""
    }
    property int sensorType: 0
    // The desktop's pointer settings it takes; a slider for one it does not
    // take keeps its stored step and cannot be moved.
    property var pointerAvailable: ({ cursorSpeed: true, scrollLines: true, doubleClick: true })

    function readPointerAvailable() {
        pointerAvailable = {
            cursorSpeed: ui_View.pointerSpeedAvailable(),
            scrollLines: ui_View.wheelLinesAvailable(),
            doubleClick: ui_View.doubleClickAvailable()
        }
    }

    width: 700
    height: 470

    function initUI() {
        // Without an answer the page keeps the type it last knew.
        const answeredType = ui_View.getSensorType()
        if (answeredType !== undefined)
            sensorType = Number(answeredType)
        const rate = ui_View.ui_81H_GetReportRate()
        const cursorSpeed = ui_View.getCursorSpeed()
        const scrollLines = ui_View.getVerticalScrollLines()
        const doubleClickSpeed = ui_View.getDoubleClickSpeed()
        const stage = ui_View.ui_8BH_GetCurrentDPIStage()
        const dpiBytes = ui_View.ui_91H_GetDPISet()

        pollingGroup.setCurIndex(sensorTables.pollingChoice(rate))
        cursorSlider.setCurIndex(cursorSpeed)
        scrollSlider.setCurIndex(scrollLines)
        doubleClickSlider.setCurIndex(doubleClickSpeed)
        readPointerAvailable()
        dpiGroup.menuIndex = -1
        dpiGroup.setCurIndex(sensorTables.stageChoice(stage))
        dpiGroup.setValues(sensorTables.bytesToStages(sensorType, dpiBytes))

        const colors = ui_View.ui_90H_GetLED8StageColor(1)
        if (colors.length === 24)
            indicatorColors.setColors(colors)
        indicatorColors.setCurIndex(dpiGroup.getCurIndex())
    }

    // Every text follows the string table.
    function translateStrings(code) {
    }

    function sendDpi() {
        ui_View.ui_11H_SetDPISet(8, sensorTables.stagesToBytes(sensorType, dpiGroup.getValues()))
    }

    function sendColors() {
        ui_View.ui_10H_SetLED8StageColor(1, indicatorColors.getColors())
    }

    function pageApply() {
        indicatorColors.loseFocus()
        ui_View.ui_01H_SetReportRate(sensorTables.reportRate(pollingGroup.getCurIndex()))
        ui_View.setCursorSpeed(cursorSlider.getCurIndex())
        ui_View.setVerticalScrollLines(scrollSlider.getCurIndex())
        ui_View.setDoubleClickSpeed(doubleClickSlider.getCurIndex())
        readPointerAvailable()
        ui_View.ui_0BH_SetCurrentDPIStage(dpiGroup.getCurIndex() + 1)
    }

    function pageReset() {
        indicatorColors.loseFocus()
        pollingGroup.setCurIndex(2)
        if (cursorSlider.enabled)
            cursorSlider.setCurIndex(5)
        if (scrollSlider.enabled)
            scrollSlider.setCurIndex(2)
        if (doubleClickSlider.enabled)
            doubleClickSlider.setCurIndex(5)
        dpiGroup.menuIndex = -1
        dpiGroup.setValues(sensorTables.defaultStages(sensorType))
        dpiGroup.setCurIndex(sensorTables.resetStageChoice(sensorType))
        sendDpi()
        indicatorColors.setColors(sensorTables.resetColorList())
        indicatorColors.setCurIndex(dpiGroup.getCurIndex())
        sendColors()
    }

    component SliderValue: Text {
        width: 24
        height: 18
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        color: SceneGlobals.globalSetting_color_enable
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size
    }

    component PointerSlider: Slider_11 {
        opacity: enabled ? 1.0 : 0.4
    }

    // Under a slider the desktop does not take.
    component UnavailableNote: Text {
        required property Item slider
        objectName: slider.objectName + "Note"
        x: slider.x
        y: slider.y + slider.height
        width: 280
        visible: !slider.enabled
        text: SceneGlobals.str(135)
        color: SceneGlobals.globalSetting_color_disable
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size - 1
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
    }

    SensorTables {
        id: sensorTables
        objectName: "sensorTables"
    }

    Image {
        anchors.fill: parent
        source: page.pageImage("list_center/fnCommonBackground")
    }

    Heading {
        x: 42
        y: 24
        text: SceneGlobals.str(104)
    }
    ButtonGroupPro_8 {
        id: dpiGroup
        objectName: "dpiGroup"
        accessibleName: SceneGlobals.str(104)
        x: 42
        y: 50
        choices: sensorTables.choices(page.sensorType)
        onClicked: (index) => indicatorColors.setCurIndex(index)
        onValueChanged: page.sendDpi()
    }
    // Each stage's indicator colour under its button.
    Repeater {
        model: 8
        Rectangle {
            id: stageColor
            required property int index
            readonly property var rgb: indicatorColors.colors[index]
            x: dpiGroup.x + index * (dpiGroup.buttonWidth + dpiGroup.spacing) + 6
            y: dpiGroup.y + dpiGroup.buttonHeight + 5
            width: dpiGroup.buttonWidth - 12
            height: 4
            radius: 2
            color: Qt.rgba(rgb[0] / 255, rgb[1] / 255, rgb[2] / 255, 1)
            border.width: 1
            border.color: "#40FFFFFF"
            opacity: dpiGroup.values[index] === 0 ? 0.3 : 1.0
        }
    }
    Rectangle {
        x: 42
        y: 104
        width: page.width - 84
        height: 1
        color: SceneGlobals.globalSetting_color_disable
        opacity: 0.4
    }

    Heading {
        x: 42
        y: 122
        text: SceneGlobals.str(100)
    }
    ButtonGroup_4 {
        id: pollingGroup
        objectName: "pollingGroup"
        accessibleName: SceneGlobals.str(100)
        x: 42
        y: 148
        valueForIndex: sensorTables.pollingLabels
    }

    Heading {
        x: 42
        y: 198
        text: SceneGlobals.str(101)
    }
    PointerSlider {
        id: cursorSlider
        objectName: "cursorSlider"
        accessibleName: SceneGlobals.str(101)
        enabled: page.pointerAvailable.cursorSpeed
        x: 42
        y: 224
        width: 250
    }
    SliderValue {
        x: 298
        y: 224
        text: cursorSlider.curIndex
        enabled: cursorSlider.enabled
        opacity: cursorSlider.opacity
    }
    UnavailableNote {
        slider: cursorSlider
    }

    Heading {
        x: 42
        y: 258
        text: SceneGlobals.str(102)
    }
    PointerSlider {
        id: scrollSlider
        objectName: "scrollSlider"
        accessibleName: SceneGlobals.str(102)
        enabled: page.pointerAvailable.scrollLines
        x: 42
        y: 284
        width: 250
    }
    SliderValue {
        x: 298
        y: 284
        text: scrollSlider.curIndex
        enabled: scrollSlider.enabled
        opacity: scrollSlider.opacity
    }
    UnavailableNote {
        slider: scrollSlider
    }

    Heading {
        x: 42
        y: 318
        text: SceneGlobals.str(103)
    }
    PointerSlider {
        id: doubleClickSlider
        objectName: "doubleClickSlider"
        accessibleName: SceneGlobals.str(103)
        enabled: page.pointerAvailable.doubleClick
        x: 42
        y: 344
        width: 250
    }
    SliderValue {
        x: 298
        y: 344
        text: doubleClickSlider.curIndex
        enabled: doubleClickSlider.enabled
        opacity: doubleClickSlider.opacity
    }
    UnavailableNote {
        slider: doubleClickSlider
    }

    Heading {
        x: 358
        y: 122
        text: SceneGlobals.str(105)
    }
    ColorGroup_8 {
        id: indicatorColors
        objectName: "indicatorColors"
        x: 358
        y: 150
        onClicked: page.sendColors()
    }

    ResetApply {
        resetName: "btnSensorReset"
        applyName: "btnSensorApply"
        imagesWanted: page.shownOnce
        applyLock: 1600
        onReset: page.pageReset()
        onApply: page.pageApply()
    }
}
