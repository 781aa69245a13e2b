// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>

// The desktop's pointer settings, in the units the program works with:
// pointer speed 1..20, wheel lines, double-click time in milliseconds, and
// the three-value mouse parameter array whose third value is acceleration
// (1 on, 0 off; the first two are thresholds kept as read). Every operation
// reports whether the system took it.
class SystemPointer {
public:
    using MouseParameters = std::array<int, 3>;
    enum class Setting { PointerSpeed, WheelLines, DoubleClick, Acceleration };

    virtual ~SystemPointer() = default;
    // Whether the desktop has the setting and lets this user change it.
    virtual bool supports(Setting setting) const = 0;
    virtual bool setPointerSpeed(int speed) = 0;
    virtual bool setWheelScrollLines(int lines) = 0;
    virtual bool setDoubleClickTime(int milliseconds) = 0;
    virtual bool mouseParameters(MouseParameters &parameters) = 0;
    virtual bool setMouseParameters(const MouseParameters &parameters) = 0;
};
