// SPDX-License-Identifier: GPL-2.0-or-later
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

// Step 0 maps to speed 1 and any other step is doubled, so step 5 gives 10.
int PointerSettings::pointerSpeedFor(unsigned step) { return step == 0 ? 1 : int(2 * step); }

// The wheel moves one line more than the step: step 0 gives 1 line and step 2 gives 3.
int PointerSettings::wheelLinesFor(unsigned step) { return int(step + 1); }

// Each step takes 70 ms off 900 ms, so step 0 gives 900 ms and step 5 gives 550 ms.
int PointerSettings::doubleClickMsFor(unsigned step) { return 900 - 70 * int(step); }

bool PointerSettings::setCursorSpeed(unsigned cursorSpeed)
{
    m_profiles.current().setValue(cursorSpeedKey, cursorSpeed);
    return settled(SystemPointer::Setting::PointerSpeed, m_system.setPointerSpeed(pointerSpeedFor(cursorSpeed)),
                   "setCursorSpeed Failed");
}

bool PointerSettings::setVerticalScrollLines(unsigned lines)
{
    m_profiles.current().setValue(scrollLinesKey, lines);
    return settled(SystemPointer::Setting::WheelLines, m_system.setWheelScrollLines(wheelLinesFor(lines)),
                   "setVerticalScrollLines Failed");
}

bool PointerSettings::setDoubleClickSpeed(unsigned speed)
{
    m_profiles.current().setValue(doubleClickKey, speed);
    return settled(SystemPointer::Setting::DoubleClick, m_system.setDoubleClickTime(doubleClickMsFor(speed)),
                   "setDoubleClickSpeed Failed");
}

void PointerSettings::setAcceleration(bool acceleration)
{
    // The whole parameter set is read and then written back with only entry 2, the acceleration
    // flag, changed, so the other entries keep the system's values. A failed read skips the write.
    SystemPointer::MouseParameters parameters{};
    if (!m_system.mouseParameters(parameters)) {
        logDebugLine(QStringLiteral("setAcceleration Failed"));
        return;
    }
    parameters[2] = acceleration ? 1 : 0;
    if (!m_system.setMouseParameters(parameters))
        logDebugLine(QStringLiteral("setAcceleration Failed"));
}

// Zero when the profile has no stored step yet.
unsigned PointerSettings::getCursorSpeed() const { return m_profiles.current().value(cursorSpeedKey, 0).toUInt(); }

unsigned PointerSettings::getVerticalScrollLines() const
{
    return m_profiles.current().value(scrollLinesKey, 0).toUInt();
}

unsigned PointerSettings::getDoubleClickSpeed() const
{
    return m_profiles.current().value(doubleClickKey, 0).toUInt();
}

// Reads the system each time rather than the profile; a failed read is logged and reported as off.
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

// Success erases an earlier refusal, so available() reports the setting again. Failure logs the
// given text and marks the setting refused; a repeated refusal leaves one entry, since the set
// holds each setting once.
bool PointerSettings::settled(SystemPointer::Setting setting, bool accepted, const char *failure)
{
    if (accepted) {
        m_refused.erase(setting);
        return true;
    }
    logDebugLine(QString::fromLatin1(failure));
    m_refused.insert(setting);
    return false;
}
