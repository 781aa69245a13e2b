// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick

// Eleven steps, 0 to 10, starting at 5.
Slider {
    stepCount: 11
    defaultIndex: 5
    segmented: true
}
