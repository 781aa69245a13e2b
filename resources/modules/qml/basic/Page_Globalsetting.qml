// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../common"

// Skin, sound, animations, language, background, text size and colour.
// Changes take effect at once; only RESET and APPLY store them.
Item {
    id: page
    // Images are decoded when the page is first shown, not at start.
    property bool shownOnce: false
    onVisibleChanged: if (visible) shownOnce = true
    function pageImage(name) {
        return shownOnce ? SceneGlobals.skinImage(name) : ""
    }

    // English; a language file replaces what it has of it.
    readonly property var defaultStringList: typeof ui_View === "undefined" ? [] : ui_View.builtInStrings()
    // The stored settings list, position by position: version, skin, sound
    // (0 on), animations (0 on), language, custom background and its URL,
    // text size, seven text-colour presets (R, G, B), chosen preset, brightness,
    // and the language's code, which outlives new languages moving the index.
    // An empty code and the index -1 stand for the locale's language.
    readonly property var resetApConfig: [
        1, 1, 1, 0, -1, false, "", 0,
        255, 127, 0, 255, 200, 150, 255, 180, 0, 200, 200, 100,
        200, 170, 255, 255, 180, 180, 160, 190, 160,
        0, 7, ""
    ]
    // Settings stored before the code are indices into the languages that
    // shipped then.
    readonly property var indexedLanguageCodes: ["025044", "031000", "042082"]
    readonly property int languageCodePosition: 31
    readonly property int presetCount: 7
    readonly property int firstPresetPosition: 8

    property int _Size: sizeChoice === 1 ? 12 : 11
    property color _Color: textColor(editedPreset, brightness)
    property int _AnimationSpeed: animationChoice === 1 ? 10 : 800
    property var _StringList: defaultStringList
    property string _FontFamily: _StringList.length > 0 ? _StringList[0] : ""
    property int skin_No: 1
    property bool isCustomBackground: false
    property string sourceCustomBackground

    property int soundChoice: 0
    property int animationChoice: 0
    property var languageNames: []
    property var languageCodes: []
    property int languageIndex: -1
    property int sizeChoice: 0
    property var presets: presetsFrom(resetApConfig)
    // -1 keeps the built-in text colour.
    property int presetIndex: -1
    property int brightness: 7
    readonly property var builtInColor: [0, 255, 255]
    // What the R, G, B fields show and edit: the chosen preset, or the
    // built-in colour, which an edit turns into the first preset.
    readonly property var editedPreset: presetIndex >= 0 ? presets[presetIndex] : builtInColor

    signal languageApplied(string code)
    signal closeRequested

    width: 340
    height: 420

    function toNumber(value) {
        const number = Number(value)
        return isNaN(number) ? 0 : number
    }

    function clamp(value, low, high) {
        return Math.min(Math.max(value, low), high)
    }

    function textColor(rgb, step) {
        return Qt.rgba(rgb[0] / 255, rgb[1] / 255, rgb[2] / 255, (45 + step * 210 / 7) / 255)
    }

    function presetsFrom(list) {
        const result = []
        for (let i = 0; i < presetCount; ++i) {
            const at = firstPresetPosition + 3 * i
            result.push([clamp(toNumber(list[at]), 0, 255), clamp(toNumber(list[at + 1]), 0, 255),
                         clamp(toNumber(list[at + 2]), 0, 255)])
        }
        return result
    }

    function currentApConfig() {
        const list = [1, skin_No, soundChoice, animationChoice, languageIndex, isCustomBackground,
                      sourceCustomBackground, sizeChoice]
        for (let i = 0; i < presetCount; ++i)
            list.push(presets[i][0], presets[i][1], presets[i][2])
        list.push(presetIndex, brightness, languageIndex >= 0 ? languageCodes[languageIndex] : "")
        return list
    }

    function initUI() {
        fillLanguages()
        const stored = ui_View.loadApConfig()
        if (stored.length === 0) {
            applyLanguage(localeLanguageIndex())
            showSettings()
            return
        }
        // Positions a shorter, older list lacks take their reset values.
        const list = resetApConfig.map((reset, i) => i < stored.length ? stored[i] : reset)
        skin_No = toNumber(list[1]) === 2 ? 2 : 1
        setSound(toNumber(list[2]) === 0 ? 0 : 1, false)
        animationChoice = toNumber(list[3]) === 1 ? 1 : 0
        applyLanguage(storedLanguageIndex(stored))
        isCustomBackground = (list[5] === true || list[5] === "true") && String(list[6]) !== ""
        sourceCustomBackground = isCustomBackground ? String(list[6]) : ""
        sizeChoice = toNumber(list[7]) === 1 ? 1 : 0
        presets = presetsFrom(list)
        presetIndex = clamp(toNumber(list[29]), -1, presetCount - 1)
        brightness = clamp(toNumber(list[30]), 0, 7)
        showSettings()
    }

    function showSettings() {
        skinList.setCurIndex(skin_No - 1)
        soundList.setCurIndex(soundChoice)
        animationList.setCurIndex(animationChoice)
        languageList.setCurIndex(languageIndex)
        backgroundBox.isSelect = isCustomBackground
        brightnessSlider.setCurIndex(brightness)
    }

    function fillLanguages() {
        const languages = ui_View.chkLanguages()
        languageNames = Object.keys(languages)
        languageCodes = languageNames.map(name => languages[name])
    }

    function localeLanguageIndex() {
        return languageCodes.indexOf(ui_View.localeLanguage())
    }

    // A choice whose language is gone leaves the choice to the locale.
    function storedLanguageIndex(stored) {
        const code = stored.length > languageCodePosition ? String(stored[languageCodePosition])
                   : stored.length > 4 ? indexedLanguageCodes[toNumber(stored[4])] : undefined
        const index = code === undefined ? -1 : languageCodes.indexOf(code)
        return index >= 0 ? index : localeLanguageIndex()
    }

    function applyLanguage(index) {
        if (index < 0 || index >= languageCodes.length)
            return
        languageIndex = index
        const code = languageCodes[index]
        const strings = ui_View.getGlobalStrings(code)
        // A file that fails its check gives nothing: keep the built-in texts
        // rather than blank ones. Entries a short file lacks keep theirs too.
        const table = defaultStringList.slice()
        for (let i = 0; i < Math.min(strings.length, table.length); ++i)
            table[i] = strings[i]
        _StringList = table
        ui_View.useLanguage(code)
        languageApplied(code)
    }

    function setSound(choice, audible) {
        soundChoice = choice
        ui_View.setEnableAudio(choice === 0)
        if (!audible)
            return
        if (choice === 0)
            ui_View.playMedia_Index(0)
        else
            ui_View.clearAllMedia()
    }

    function toggleCustomBackground() {
        if (isCustomBackground) {
            isCustomBackground = false
            sourceCustomBackground = ""
        } else {
            const path = ui_View.getCustomFilePath()
            if (path !== "") {
                sourceCustomBackground = "file:" + path
                isCustomBackground = true
            }
        }
        backgroundBox.isSelect = isCustomBackground
    }

    function editPreset(r, g, b) {
        const index = Math.max(presetIndex, 0)
        const next = presets.slice()
        next[index] = [r, g, b]
        presets = next
        presetIndex = index
    }

    function editPresetChannel(channel, value) {
        const rgb = editedPreset.slice()
        rgb[channel] = value
        editPreset(rgb[0], rgb[1], rgb[2])
    }

    function reset() {
        const list = resetApConfig.slice()
        const index = localeLanguageIndex()
        list[4] = index
        list[languageCodePosition] = index >= 0 ? languageCodes[index] : ""
        ui_View.saveApConfig(list)
        initUI()
        ui_View.playMedia_Index(0)
    }

    function takeFocus() {
        skinList.forceActiveFocus(Qt.TabFocusReason)
    }

    function apply() {
        red.loseFocus()
        green.loseFocus()
        blue.loseFocus()
        ui_View.saveApConfig(currentApConfig())
        closeRequested()
    }

    component Label: Text {
        x: 22
        width: 110
        height: 26
        verticalAlignment: Text.AlignVCenter
        // A long heading shrinks to fit the column.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        elide: Text.ElideRight
        color: SceneGlobals.globalSetting_color
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size
        font.bold: true
    }

    // The panel picture is drawn twice so that the dimmed menus under the
    // panel do not show through it.
    Repeater {
        model: 2
        Image {
            width: page.width
            height: page.height
            source: page.pageImage("list_center/globalsettingBackground")
        }
    }
    // Clicks on the panel stay in it.
    MouseArea {
        anchors.fill: parent
    }

    Label { y: 18; text: SceneGlobals.str(26) }
    Label { y: 52; text: SceneGlobals.str(27) }
    Label { y: 86; text: SceneGlobals.str(28) }
    Label { y: 120; text: SceneGlobals.str(29) }
    Label { y: 154; text: SceneGlobals.str(30) }
    Label { y: 186; text: SceneGlobals.str(33) + " " + SceneGlobals.str(34) }
    Label { y: 218; text: SceneGlobals.str(33) + " " + SceneGlobals.str(35) }
    Label { y: 336; text: SceneGlobals.str(36) }

    DropdownList {
        id: skinList
        objectName: "skinList"
        accessibleName: SceneGlobals.str(26)
        x: 140
        y: 18
        width: 178
        model: [{ textX: SceneGlobals.str(39) }, { textX: SceneGlobals.str(40) }]
        defaultIndex: 0
        onListElementClicked: (index) => page.skin_No = index + 1
    }
    DropdownList {
        id: soundList
        objectName: "soundList"
        accessibleName: SceneGlobals.str(27)
        x: 140
        y: 52
        width: 178
        model: [{ textX: SceneGlobals.str(31) }, { textX: SceneGlobals.str(32) }]
        defaultIndex: 0
        onListElementClicked: (index) => page.setSound(index, true)
    }
    DropdownList {
        id: animationList
        objectName: "animationList"
        accessibleName: SceneGlobals.str(28)
        x: 140
        y: 86
        width: 178
        model: [{ textX: SceneGlobals.str(31) }, { textX: SceneGlobals.str(32) }]
        defaultIndex: 0
        onListElementClicked: (index) => page.animationChoice = index
    }
    DropdownList {
        id: languageList
        objectName: "languageList"
        accessibleName: SceneGlobals.str(29)
        x: 140
        y: 120
        width: 178
        model: page.languageNames.map(name => ({ textX: name }))
        onListElementClicked: (index) => page.applyLanguage(index)
    }
    Checkbox {
        id: backgroundBox
        objectName: "backgroundBox"
        x: 140
        y: 156
        chkStr: SceneGlobals.str(isSelect ? 31 : 32)
        onClicked: page.toggleCustomBackground()
    }
    RadioButton {
        id: sizeNormal
        x: 140
        y: 188
        index: 0
        isSelect: page.sizeChoice === 0
        chkStr: SceneGlobals.str(37)
        onClicked: (index) => page.sizeChoice = index
    }
    RadioButton {
        objectName: "sizeLarger"
        // After the first choice's text, however long it is.
        x: Math.max(232, sizeNormal.x + sizeNormal.width + 14)
        y: 188
        index: 1
        isSelect: page.sizeChoice === 1
        chkStr: SceneGlobals.str(38)
        onClicked: (index) => page.sizeChoice = index
    }
    // One Tab stop; the arrows pick the preset.
    Row {
        id: swatches
        x: 140
        y: 221
        spacing: 6
        activeFocusOnTab: true
        Accessible.role: Accessible.Grouping
        Accessible.name: SceneGlobals.str(33) + " " + SceneGlobals.str(35)
        Accessible.focusable: true
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Left)
                page.presetIndex = Math.max(page.presetIndex - 1, 0)
            else if (event.key === Qt.Key_Right)
                page.presetIndex = Math.min(page.presetIndex + 1, page.presetCount - 1)
            else
                return
            event.accepted = true
        }
        Repeater {
            model: page.presetCount
            Rectangle {
                id: swatch
                required property int index
                readonly property bool current: index === page.presetIndex
                width: 20
                height: 20
                Accessible.role: Accessible.RadioButton
                Accessible.name: SceneGlobals.str(35) + " " + (swatch.index + 1)
                Accessible.checkable: true
                Accessible.checked: swatch.current
                Accessible.onPressAction: page.presetIndex = swatch.index
                radius: 4
                color: page.textColor(page.presets[index], 7)
                border.width: current ? 2 : 1
                border.color: current ? "white" : swatchMouse.containsMouse ? "#C0FFFFFF" : "#50FFFFFF"
                scale: swatchMouse.containsMouse ? 1.1 : 1.0
                MouseArea {
                    id: swatchMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: page.presetIndex = swatch.index
                }
                FocusFrame {
                    shown: swatches.activeFocus && swatch.current
                }
            }
        }
    }
    ColorPalette {
        x: 140
        y: 250
        width: 80
        height: 80
        onColorPicked: (r, g, b) => page.editPreset(r, g, b)
    }
    Column {
        x: 240
        y: 250
        spacing: 7
        Row {
            spacing: 8
            Label { width: 12; height: 22; text: "R" }
            KeyInput {
                id: red
                accessibleName: SceneGlobals.str(35) + " R"
                value: page.editedPreset[0]
                onInputComplete: (value) => page.editPresetChannel(0, value)
            }
        }
        Row {
            spacing: 8
            Label { width: 12; height: 22; text: "G" }
            KeyInput {
                id: green
                accessibleName: SceneGlobals.str(35) + " G"
                value: page.editedPreset[1]
                onInputComplete: (value) => page.editPresetChannel(1, value)
            }
        }
        Row {
            spacing: 8
            Label { width: 12; height: 22; text: "B" }
            KeyInput {
                id: blue
                accessibleName: SceneGlobals.str(35) + " B"
                value: page.editedPreset[2]
                onInputComplete: (value) => page.editPresetChannel(2, value)
            }
        }
    }
    Slider {
        id: brightnessSlider
        objectName: "brightnessSlider"
        accessibleName: SceneGlobals.str(36)
        x: 140
        y: 340
        width: 150
        defaultIndex: 7
        onSliderClicked: (index) => page.brightness = index
    }
    Text {
        x: 300
        y: 336
        height: 26
        verticalAlignment: Text.AlignVCenter
        text: page.brightness
        color: SceneGlobals.globalSetting_color_enable
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size
    }
    Button_2state {
        objectName: "btnGlobalReset"
        x: 50
        y: 374
        width: 110
        height: 30
        source0: page.pageImage("common/reset_0")
        source1: page.pageImage("common/reset_1")
        text: SceneGlobals.str(77)
        onClicked: page.reset()
    }
    Button_2state {
        objectName: "btnGlobalApply"
        x: 180
        y: 374
        width: 110
        height: 30
        source0: page.pageImage("common/apply_0")
        source1: page.pageImage("common/apply_1")
        text: SceneGlobals.str(107)
        onClicked: page.apply()
    }
}
