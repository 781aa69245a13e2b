// SPDX-License-Identifier: GPL-2.0-or-later
pragma Singleton
import QtQuick

// What every part of the scene shares: the global settings in force, the
// string table, the skin's image folder, the key names and the input lock.
QtObject {
    property int globalSetting_size: 11
    property color globalSetting_color: "#FF00FFFF"
    property color globalSetting_color_enable: "#FFAAAAAA"
    property color globalSetting_color_disable: "#90FFFFFF"
    property int animation_speed: 800
    property var globalSetting_stringList: []
    property string globalSetting_fontFamily: "Arial"
    property int skin_No: 1
    // False while the window is hidden or minimised: looping animations
    // stop then, so nothing is drawn that nobody sees.
    property bool windowShown: true
    // The skins' accent colours in resources/skins/palettes.json; the
    // keyboard focus mark is drawn in them.
    readonly property color skinAccent: skin_No === 2 ? "#ff8d1f" : "#19cfe0"

    signal protectRequested(int interval)

    function str(index) {
        // The list is briefly missing while the scene is torn down.
        const text = globalSetting_stringList ? globalSetting_stringList[index] : undefined
        return text === undefined ? "" : text
    }

    // An entry with "%1" in it, filled in.
    function strArg(index, value) {
        return str(index).replace("%1", value)
    }

    // Skin images are plain files beside the program; the relative file URL
    // resolves against the working directory, which is the program's folder.
    function skinImage(name) {
        return "file:modules/img/skin" + skin_No + "/" + name + ".png"
    }

    // Enter, keypad Enter and Space activate; a held key does not repeat it.
    function isActivation(event) {
        return !event.isAutoRepeat
               && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
    }

    function isMenuKey(event) {
        return event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))
    }

    function setProtectUI(interval) {
        protectRequested(interval)
    }
}
