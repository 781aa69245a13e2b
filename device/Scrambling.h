// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>

// Keyed scrambling of the eight bytes that follow the report id of every
// feature report, and the checksum of a command report.
namespace Scrambling {

using uchar = unsigned char;

// Layout of the scrambling context: byte 0 unused, 1..6 the device code,
// 7 and 8 unused, 9 the on/off switch.
constexpr int codeFirst = 1;
constexpr int codeLength = 6;
constexpr int switchIndex = 9;
using Context = std::array<uchar, 10>;

inline constexpr std::array<uchar, 8> maskTable = {'T', 'a', 'V', 'm', 'p', 'L', 'i', 'q'};

void scramble(uchar *block, const uchar *context);
void descramble(uchar *block, const uchar *context);

// Bitwise NOT of the 8-bit sum of the command code and its six payload bytes.
uchar checksum(const uchar *sevenBytes);

} // namespace Scrambling
