// SPDX-License-Identifier: GPL-2.0-or-later
import QtQuick

// A drop-down list whose owner refills it each time it is about to open.
DropdownList {
    signal requestToUpdateList

    onOpenRequested: requestToUpdateList()
}
