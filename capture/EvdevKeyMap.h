#pragma once

#include <QtGlobal>

#include <array>

// Linux input (evdev) key code to the one-byte key code of the devices and
// the macro encoding. Unlike the Windows virtual-key codes, evdev tells
// keypad Enter from Enter and has the Japanese and Korean keys.
struct EvdevKeyMapping {
    quint16 evdevCode;
    quint8 keyCode;
};

extern const std::array<EvdevKeyMapping, 127> evdevKeyMap;

// 0 for codes the map does not know, negative ones included.
quint8 keyCodeFromEvdev(qint64 evdevCode);
