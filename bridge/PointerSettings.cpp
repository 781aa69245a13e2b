#include "PointerSettings.h"

#include "device/DebugLog.h"
#include "storage/ProfileStore.h"

namespace {
const QString cursorSpeedKey = QStringLiteral("sensor/cursorSpeed_J2");
const QString scrollLinesKey = QStringLiteral("sensor/verticalScrollLines_J2");
const QString doubleClickKey = QStringLiteral("sensor/doubleClickSpeed_J2");
} // namespace

PointerSettings::PointerSettings(ProfileStore &profiles, SystemPointer &system)
    : m_profiles(profiles), m_system(system)
{
}

int PointerSettings::pointerSpeedFor(unsigned step) { return step == 0 ? 1 : int(2 * step); }

int PointerSettings::wheelLinesFor(unsigned step) { return int(step + 1); }

int PointerSettings::doubleClickMsFor(unsigned step) { return 900 - 70 * int(step); }

bool PointerSettings::setCursorSpeed(unsigned cursorSpeed)
{
    m_profiles.current().setValue(cursorSpeedKey, cursorSpeed);
    if (m_system.setPointerSpeed(pointerSpeedFor(cursorSpeed)))
        return taken(SystemPointer::Setting::PointerSpeed);
    logDebugLine(QStringLiteral("setCursorSpeed Failed"));
    return refused(SystemPointer::Setting::PointerSpeed);
}

bool PointerSettings::setVerticalScrollLines(unsigned lines)
{
    m_profiles.current().setValue(scrollLinesKey, lines);
    if (m_system.setWheelScrollLines(wheelLinesFor(lines)))
        return taken(SystemPointer::Setting::WheelLines);
    logDebugLine(QStringLiteral("setVerticalScrollLines Failed"));
    return refused(SystemPointer::Setting::WheelLines);
}

bool PointerSettings::setDoubleClickSpeed(unsigned speed)
{
    m_profiles.current().setValue(doubleClickKey, speed);
    if (m_system.setDoubleClickTime(doubleClickMsFor(speed)))
        return taken(SystemPointer::Setting::DoubleClick);
    logDebugLine(QStringLiteral("setDoubleClickSpeed Failed"));
    return refused(SystemPointer::Setting::DoubleClick);
}

void PointerSettings::setAcceleration(bool acceleration)
{
    SystemPointer::MouseParameters parameters{};
    if (!m_system.mouseParameters(parameters)) {
        logDebugLine(QStringLiteral("setAcceleration Failed"));
        return;
    }
    parameters[2] = acceleration ? 1 : 0;
    if (!m_system.setMouseParameters(parameters))
        logDebugLine(QStringLiteral("setAcceleration Failed"));
}

unsigned PointerSettings::getCursorSpeed() const { return m_profiles.current().value(cursorSpeedKey, 0).toUInt(); }

unsigned PointerSettings::getVerticalScrollLines() const
{
    return m_profiles.current().value(scrollLinesKey, 0).toUInt();
}

unsigned PointerSettings::getDoubleClickSpeed() const
{
    return m_profiles.current().value(doubleClickKey, 0).toUInt();
}

bool PointerSettings::getAcceleration()
{
    SystemPointer::MouseParameters parameters{};
    if (!m_system.mouseParameters(parameters)) {
        logDebugLine(QStringLiteral("getAcceleration Failed"));
        return false;
    }
    return parameters[2] != 0;
}

bool PointerSettings::available(SystemPointer::Setting setting) const
{
    return m_system.supports(setting) && m_refused.count(setting) == 0;
}

bool PointerSettings::taken(SystemPointer::Setting setting)
{
    m_refused.erase(setting);
    return true;
}

bool PointerSettings::refused(SystemPointer::Setting setting)
{
    m_refused.insert(setting);
    return false;
}
