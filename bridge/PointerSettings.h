// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "bridge/SystemPointer.h"

#include <set>

class ProfileStore;

// Pointer speed, wheel lines and double-click time as the scene's steps:
// each setter stores its step in the current profile first, then asks the
// system; the getters answer from the profile. Acceleration lives in the
// system only.
class PointerSettings {
public:
    PointerSettings(ProfileStore &profiles, SystemPointer &system);

    static int pointerSpeedFor(unsigned step);
    static int wheelLinesFor(unsigned step);
    static int doubleClickMsFor(unsigned step);

    // False when the desktop did not take the setting; the step stays stored.
    bool setCursorSpeed(unsigned cursorSpeed);
    bool setVerticalScrollLines(unsigned lines);
    bool setDoubleClickSpeed(unsigned speed);
    void setAcceleration(bool acceleration);
    unsigned getCursorSpeed() const;
    unsigned getVerticalScrollLines() const;
    unsigned getDoubleClickSpeed() const;
    bool getAcceleration();

    // False for a setting the desktop lacks, or whose last change it refused.
    bool available(SystemPointer::Setting setting) const;

private:
    // Remembers whether the desktop took a change of setting; a refusal is logged.
    bool settled(SystemPointer::Setting setting, bool accepted, const char *failure);

    ProfileStore &m_profiles;
    SystemPointer &m_system;
    std::set<SystemPointer::Setting> m_refused;
};
