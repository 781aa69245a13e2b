// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick
import "../basic"

// A number field showing the owner's value. An edit is taken on Enter or
// when the field loses focus, clipped to minValue .. maxValue, and reported;
// the owner keeps it by updating value.
Item {
    id: field
    property int value: 0
    property int minValue: 0
    property int maxValue: 255
    property int maxLength: 3
    property bool editing: false
    property string accessibleName
    // Read by the accessibility interface under these names.
    readonly property alias minimumValue: field.minValue
    readonly property alias maximumValue: field.maxValue

    signal inputComplete(int value)

    implicitWidth: 44
    implicitHeight: 22
    Accessible.role: Accessible.SpinBox
    Accessible.name: accessibleName
    Accessible.focusable: true

    function commit() {
        if (!editing)
            return
        editing = false
        const typed = parseInt(input.text, 10)
        const clipped = Math.min(Math.max(isNaN(typed) ? minValue : typed, minValue), maxValue)
        input.text = String(clipped)
        inputComplete(clipped)
    }

    function loseFocus() {
        commit()
        input.focus = false
    }

    onValueChanged: if (!editing) input.text = String(value)

    Rectangle {
        anchors.fill: parent
        radius: 3
        color: "#B0101216"
        border.width: 1
        border.color: input.activeFocus ? SceneGlobals.globalSetting_color : SceneGlobals.globalSetting_color_disable
    }
    FocusFrame {
        shown: input.activeFocus
    }
    TextInput {
        id: input
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        maximumLength: field.maxLength
        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
        selectByMouse: true
        activeFocusOnTab: true
        Accessible.ignored: true
        Keys.onPressed: (event) => {
            if (event.key !== Qt.Key_Up && event.key !== Qt.Key_Down)
                return
            event.accepted = true
            field.editing = true
            const typed = parseInt(input.text, 10)
            input.text = String((isNaN(typed) ? field.value : typed) + (event.key === Qt.Key_Up ? 1 : -1))
            field.commit()
        }
        text: String(field.value)
        color: field.enabled ? SceneGlobals.globalSetting_color_enable : SceneGlobals.globalSetting_color_disable
        selectionColor: SceneGlobals.globalSetting_color
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size
        onTextEdited: field.editing = true
        onEditingFinished: field.commit()
    }
}
