#pragma once

#include "bridge/SystemPointer.h"

#include <QStringList>

// Remembers what the program asked of the desktop; refuses when told to.
class FakeSystemPointer : public SystemPointer {
public:
    bool refuse = false;
    QStringList calls;
    MouseParameters parameters{6, 10, 1};

    bool setPointerSpeed(int speed) override { return record(QStringLiteral("speed %1").arg(speed)); }
    bool setWheelScrollLines(int lines) override { return record(QStringLiteral("lines %1").arg(lines)); }
    bool setDoubleClickTime(int milliseconds) override
    {
        return record(QStringLiteral("double-click %1").arg(milliseconds));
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
