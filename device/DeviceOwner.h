// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// What the device object needs from the window that owns it: the device
// codes kept in the application settings, a way to warn the user, and a way
// to end the program after a failed handshake.
class DeviceOwner {
public:
    virtual ~DeviceOwner() = default;
    virtual QString deviceCode(unsigned int did) const = 0;
    // informative: a further line under the text, empty for none.
    virtual void showWarning(const QString &title, const QString &text, const QString &informative) = 0;
    virtual void requestClose() = 0;
};
