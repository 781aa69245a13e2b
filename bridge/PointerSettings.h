#pragma once

class ProfileStore;
class SystemPointer;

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

private:
    ProfileStore &m_profiles;
    SystemPointer &m_system;
};
