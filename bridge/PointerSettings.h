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

    void setCursorSpeed(unsigned cursorSpeed);
    void setVerticalScrollLines(unsigned lines);
    void setDoubleClickSpeed(unsigned speed);
    void setAcceleration(bool acceleration);
    unsigned getCursorSpeed() const;
    unsigned getVerticalScrollLines() const;
    unsigned getDoubleClickSpeed() const;
    bool getAcceleration();

private:
    ProfileStore &m_profiles;
    SystemPointer &m_system;
};
