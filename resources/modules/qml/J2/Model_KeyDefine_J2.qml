// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick
import "../basic"
import modules

// The button page's menus as drop-down items, labelled from the string
// table, and the short text that tells what a button does.
QtObject {
    id: model

    readonly property var actionItems: MouseTables.actionMenu.map(entry => ({ textX: SceneGlobals.str(entry.label) }))
    readonly property var mouseItems: MouseTables.mouseMenu.map(entry => ({ textX: SceneGlobals.str(entry.label) }))
    readonly property var mediaItems: MouseTables.mediaMenu.map(entry => ({ textX: SceneGlobals.str(entry.label) }))
    // Choice 0 is a combination without a modifier.
    readonly property var modifierItems: [{ textX: "—" }, ...MouseTables.modifierNames.map(name => ({ textX: name }))]
    readonly property var fireMouseItems: MouseTables.fireMouseSources.map(source => ({ textX: mouseButtonText(source) }))

    // Where each offered button's numbered dot sits on the skin's drawing
    // of the mouse, "KEY １" first.
    readonly property var dotPositions: [[78, 74], [142, 74], [110, 74], [39, 132], [38, 168],
                                         [110, 124], [110, 160], [110, 55], [110, 93]]

    function mouseButtonText(source) {
        const entry = MouseTables.mouseMenu.find(m => m.code[0] === MouseTables.actionType.mouse && m.code[2] === source)
        return entry === undefined ? "" : SceneGlobals.str(entry.label)
    }

    function macroName(macroFiles, slot) {
        const file = slot < 0 ? undefined : macroFiles.find(f => f.slot === slot)
        return file === undefined ? SceneGlobals.str(MouseTables.actionMenu[MouseTables.menuMacro].label) : file.name
    }

    function summary(code, macroFiles) {
        const shown = MouseTables.menusForCode(code)
        switch (shown.action) {
        case MouseTables.menuKeyboard:
            return MouseTables.keyName(shown.key)
        case MouseTables.menuCombo: {
            const parts = [shown.modifier > 0 ? MouseTables.modifierNames[shown.modifier - 1] : "",
                           MouseTables.keyName(shown.key), MouseTables.keyName(shown.key2)]
            return parts.filter(part => part !== "").join(" + ")
        }
        case MouseTables.menuMouse:
            return SceneGlobals.str(MouseTables.mouseMenu[shown.mouse].label)
        case MouseTables.menuMedia:
            return shown.media < 0 ? "" : SceneGlobals.str(MouseTables.mediaMenu[shown.media].label)
        case MouseTables.menuMacro:
            return macroName(macroFiles, shown.slot)
        case MouseTables.menuFire: {
            const source = shown.mouseSource >= 0 ? mouseButtonText(shown.source) : MouseTables.keyName(shown.source)
            return SceneGlobals.str(MouseTables.actionMenu[MouseTables.menuFire].label) + " " + source
        }
        case MouseTables.menuLed:
            return SceneGlobals.str(MouseTables.actionMenu[MouseTables.menuLed].label)
        default:
            return ""
        }
    }
}
