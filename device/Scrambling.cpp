// SPDX-License-Identifier: GPL-2.0-or-later
#include "Scrambling.h"

#include <utility>

namespace Scrambling {
namespace {

// Swaps the two halves of a byte: 0x3C becomes 0xC3.
uchar nibbleSwapped(uchar x) { return uchar((x << 4) | (x >> 4)); }

// Reads the block big-endian, block[0] as the most significant byte.
std::uint64_t toNumber(const uchar *block)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | block[i];
    return value;
}

void fromNumber(std::uint64_t value, uchar *block)
{
    for (int i = 7; i >= 0; --i, value >>= 8)
        block[i] = uchar(value & 0xFF);
}

// The four swapped pairs are disjoint, so applying this twice restores the block, and descramble
// reuses it.
void exchangePairs(uchar *block)
{
    std::swap(block[0], block[5]);
    std::swap(block[1], block[4]);
    std::swap(block[2], block[7]);
    std::swap(block[3], block[6]);
}

// Bytes 0 and 7 are left as they are; the XOR undoes itself, so descramble calls the same
// function.
void mixCode(uchar *block, const uchar *context)
{
    for (int i = 1; i <= codeLength; ++i)
        block[i] ^= context[codeFirst + i - 1];
}

} // namespace

// Exchange, XOR with the device code, a 3-bit left rotation of the whole 64-bit value, then a
// per-byte add of the nibble-swapped mask, wrapping at 256.
void scramble(uchar *block, const uchar *context)
{
    exchangePairs(block);
    mixCode(block, context);
    const std::uint64_t value = toNumber(block);
    fromNumber((value << 3) | (value >> 61), block);
    for (int i = 0; i < 8; ++i)
        block[i] = uchar(block[i] + nibbleSwapped(maskTable[i]));
}

// Undoes scramble's steps in reverse order: subtract the mask, rotate right by 3, XOR, then
// exchange.
void descramble(uchar *block, const uchar *context)
{
    for (int i = 0; i < 8; ++i)
        block[i] = uchar(block[i] - nibbleSwapped(maskTable[i]));
    const std::uint64_t value = toNumber(block);
    fromNumber((value >> 3) | (value << 61), block);
    mixCode(block, context);
    exchangePairs(block);
}

uchar checksum(const uchar *sevenBytes)
{
    uchar sum = 0;
    // The sum wraps at 256 before it is inverted; a sum of 0x10 gives 0xEF.
    for (int i = 0; i < 7; ++i)
        sum = uchar(sum + sevenBytes[i]);
    return uchar(~sum);
}

} // namespace Scrambling
