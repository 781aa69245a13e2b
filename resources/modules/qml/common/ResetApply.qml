// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick
import "../basic"

// A page's RESET and APPLY buttons; each locks the scene's input for its
// time before it reports the click.
Item {
    id: pair
    property string resetName
    property string applyName
    property int resetLock: 800
    property int applyLock: 800
    // A page that is not shown yet leaves its images undecoded.
    property bool imagesWanted: true

    signal reset
    signal apply

    x: 418
    y: 412
    width: 240
    height: 30

    function image(name) {
        return imagesWanted ? SceneGlobals.skinImage(name) : ""
    }

    Button_2state {
        objectName: pair.resetName
        width: 110
        height: 30
        source0: pair.image("common/reset_0")
        source1: pair.image("common/reset_1")
        text: SceneGlobals.str(77)
        onClicked: {
            SceneGlobals.setProtectUI(pair.resetLock)
            pair.reset()
        }
    }
    Button_2state {
        objectName: pair.applyName
        x: 130
        width: 110
        height: 30
        source0: pair.image("common/apply_0")
        source1: pair.image("common/apply_1")
        text: SceneGlobals.str(107)
        onClicked: {
            SceneGlobals.setProtectUI(pair.applyLock)
            pair.apply()
        }
    }
}
