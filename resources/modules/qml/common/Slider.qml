// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../basic"

// A bar of steps 0 .. stepCount - 1; the step is taken where the button is
// released, and the handle follows the pointer while it is held. The arrow
// keys, Home and End take a step at once.
Item {
    id: slider
    property int stepCount: 8
    property int defaultIndex: 0
    property int curIndex: defaultIndex
    // Read a release position as one of stepCount equal segments of the bar
    // rather than as the nearest step at or after it.
    property bool segmented: false

    property string accessibleName
    // Read by the accessibility interface under these names.
    readonly property int value: curIndex
    readonly property int minimumValue: 0
    readonly property int maximumValue: stepCount - 1
    readonly property int stepSize: 1

    signal sliderClicked(int index)

    implicitWidth: 200
    implicitHeight: 18
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: accessibleName
    Accessible.focusable: true
    Accessible.onIncreaseAction: step(1)
    Accessible.onDecreaseAction: step(-1)
    Keys.onPressed: (event) => {
        switch (event.key) {
        case Qt.Key_Left:
        case Qt.Key_Down:
            step(-1)
            break
        case Qt.Key_Right:
        case Qt.Key_Up:
            step(1)
            break
        case Qt.Key_Home:
            step(-stepCount)
            break
        case Qt.Key_End:
            step(stepCount)
            break
        default:
            return
        }
        event.accepted = true
    }

    function step(steps) {
        const before = curIndex
        setCurIndex(curIndex + steps)
        if (curIndex !== before)
            sliderClicked(curIndex)
    }

    readonly property real handleX: mouse.pressed ? Math.min(Math.max(mouse.mouseX, 0), width - 1)
                                                  : curIndex / (stepCount - 1) * (width - 1)

    function setCurIndex(index) {
        curIndex = Math.min(Math.max(index, 0), stepCount - 1)
    }

    function getCurIndex() {
        return curIndex
    }

    function indexAt(x) {
        const span = width - 1
        const clipped = Math.min(Math.max(x, 0), span)
        if (segmented)
            return Math.max(0, Math.ceil(stepCount * clipped / span) - 1)
        return Math.ceil(clipped / span * (stepCount - 1))
    }

    function release(x) {
        setCurIndex(indexAt(x))
        sliderClicked(curIndex)
    }

    Repeater {
        model: slider.stepCount
        Rectangle {
            required property int index
            x: Math.round(index / (slider.stepCount - 1) * (slider.width - 1))
            y: slider.height - 2
            width: 1
            height: 3
            color: SceneGlobals.globalSetting_color_enable
            opacity: 0.5
        }
    }
    Image {
        id: bar
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 8
        source: SceneGlobals.skinImage("common/slider_bar")
    }
    Item {
        anchors.verticalCenter: parent.verticalCenter
        width: slider.handleX
        height: bar.height
        clip: true
        Image {
            width: bar.width
            height: bar.height
            source: SceneGlobals.skinImage("common/slider_fill")
        }
    }
    Image {
        anchors.verticalCenter: parent.verticalCenter
        x: slider.handleX - width / 2
        width: 18
        height: 18
        source: SceneGlobals.skinImage("common/slider_handle")
        scale: mouse.containsMouse || mouse.pressed ? 1.15 : 1.0
        Behavior on scale { NumberAnimation { duration: 120 } }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        anchors.topMargin: -4
        anchors.bottomMargin: -4
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onReleased: (event) => slider.release(event.x)
    }
    FocusFrame {}
}
