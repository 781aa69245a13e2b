#pragma once

#include <QtGlobal>

#include <array>

// Windows virtual-key code to the one-byte key code of the devices and the
// macro encoding. Kept as the contract of the key codes: the Linux capture
// must be able to report every key this map can.
struct VirtualKeyMapping {
    quint8 virtualKey;
    quint8 keyCode;
};

extern const std::array<VirtualKeyMapping, 120> virtualKeyMap;

// 0 when the virtual-key code is not in the map.
quint8 keyCodeFromVirtualKey(quint8 virtualKey);
