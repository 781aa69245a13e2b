// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "bridge/SystemPointer.h"

#include <QList>
#include <QStringList>

// Remembers what the program asked of the desktop; refuses when told to, and
// lacks the settings it is told to lack.
class FakeSystemPointer : public SystemPointer {
public:
    bool refuse = false;
    QList<Setting> unsupported;
    QStringList calls;
    MouseParameters parameters{6, 10, 1};

    bool supports(Setting setting) const override { return !unsupported.contains(setting); }

    bool setPointerSpeed(int speed) override
    {
        return record(QStringLiteral("speed %1").arg(speed)) && supports(Setting::PointerSpeed);
    }
    bool setWheelScrollLines(int lines) override
    {
        return record(QStringLiteral("lines %1").arg(lines)) && supports(Setting::WheelLines);
    }
    bool setDoubleClickTime(int milliseconds) override
    {
        return record(QStringLiteral("double-click %1").arg(milliseconds)) && supports(Setting::DoubleClick);
    }
    bool mouseParameters(MouseParameters &out) override
    {
        out = parameters;
        return record(QStringLiteral("get mouse"));
    }
    bool setMouseParameters(const MouseParameters &in) override
    {
        if (!refuse)
            parameters = in;
        return record(QStringLiteral("set mouse %1 %2 %3").arg(in[0]).arg(in[1]).arg(in[2]));
    }

private:
    bool record(const QString &call)
    {
        calls << call;
        return !refuse;
    }
};
