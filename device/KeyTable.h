// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include <array>

// The one key table: every key the devices, the macro encoding, the capture
// and the pages know, with all its columns. The name is how macro lines and
// the pages write the key (blanks included, so "KP 7 " keeps its blank); the
// usage is the USB HID usage of the Keyboard/Keypad page that button codes
// and macro records carry (0xF0 to 0xF4 stand for the mouse buttons); the
// evdev code is what the Linux capture sees for the key (0 for the mouse
// buttons, which it reports by button).
namespace KeyTable {

struct Key {
    const char16_t *name;
    quint8 usage;
    quint16 evdev;
};

inline constexpr int keyCount = 132;
inline constexpr quint8 firstMouseButton = 0xF0;  // MS-L; MS-R, MS-M, MS-B4, MS-B5 follow
inline constexpr int mouseButtonCount = 5;

extern const std::array<Key, keyCount> keys;

// The name of a usage; empty when no key has it.
QString name(quint8 usage);
// The usage of an exact name (blanks and case count), 0 for none.
quint8 usageOfName(const QString &name);
// The usage of a name compared without regard to case or surrounding
// blanks ("kp 7" finds "KP 7 "), keyboard keys only; 0 for none.
quint8 keyUsageOfWord(const QString &word);
// 0 for codes the table does not know, negative ones included.
quint8 usageFromEvdev(qint64 evdevCode);

} // namespace KeyTable
