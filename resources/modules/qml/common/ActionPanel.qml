// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick

// The choices of one of the button page's actions, shown while that action
// is the one picked.
Item {
    property int action: -1
    property int current: -1

    x: 476
    y: 92
    width: 190
    height: 260
    visible: current === action
}
