// SPDX-License-Identifier: GPL-2.0-or-later
#include "KeyTable.h"

#include <linux/input-event-codes.h>

#include <algorithm>

namespace KeyTable {

namespace {
// Marks rows with no evdev code. It is also the value the reverse index holds for codes the table
// lacks.
constexpr quint16 noEvdev = 0;
} // namespace

// The header's extern declaration gives this table external linkage. 0x31
// (the US backslash position) has no row: the backslash key takes 0x32. The
// PC menu key is KEY_COMPOSE; 0x85 to 0x91 are International 1 to 5 and
// Lang 1 and 2.
constexpr std::array<Key, keyCount> keys = {{
    {u"A", 0x04, KEY_A}, {u"B", 0x05, KEY_B}, {u"C", 0x06, KEY_C}, {u"D", 0x07, KEY_D}, {u"E", 0x08, KEY_E},
    {u"F", 0x09, KEY_F}, {u"G", 0x0A, KEY_G}, {u"H", 0x0B, KEY_H}, {u"I", 0x0C, KEY_I}, {u"J", 0x0D, KEY_J},
    {u"K", 0x0E, KEY_K}, {u"L", 0x0F, KEY_L}, {u"M", 0x10, KEY_M}, {u"N", 0x11, KEY_N}, {u"O", 0x12, KEY_O},
    {u"P", 0x13, KEY_P}, {u"Q", 0x14, KEY_Q}, {u"R", 0x15, KEY_R}, {u"S", 0x16, KEY_S}, {u"T", 0x17, KEY_T},
    {u"U", 0x18, KEY_U}, {u"V", 0x19, KEY_V}, {u"W", 0x1A, KEY_W}, {u"X", 0x1B, KEY_X}, {u"Y", 0x1C, KEY_Y},
    {u"Z", 0x1D, KEY_Z}, {u"1", 0x1E, KEY_1}, {u"2", 0x1F, KEY_2}, {u"3", 0x20, KEY_3}, {u"4", 0x21, KEY_4},
    {u"5", 0x22, KEY_5}, {u"6", 0x23, KEY_6}, {u"7", 0x24, KEY_7}, {u"8", 0x25, KEY_8}, {u"9", 0x26, KEY_9},
    {u"0", 0x27, KEY_0}, {u"Enter", 0x28, KEY_ENTER}, {u"Esc", 0x29, KEY_ESC}, {u"Back", 0x2A, KEY_BACKSPACE},
    {u"Tab", 0x2B, KEY_TAB}, {u"Space", 0x2C, KEY_SPACE}, {u"- _", 0x2D, KEY_MINUS}, {u"= +", 0x2E, KEY_EQUAL},
    {u"[ {", 0x2F, KEY_LEFTBRACE}, {u"] }", 0x30, KEY_RIGHTBRACE}, {u"\\ |", 0x32, KEY_BACKSLASH},
    {u"; :", 0x33, KEY_SEMICOLON}, {u"' \"", 0x34, KEY_APOSTROPHE}, {u"` ~", 0x35, KEY_GRAVE},
    {u", <", 0x36, KEY_COMMA}, {u". >", 0x37, KEY_DOT}, {u"/ ?", 0x38, KEY_SLASH},
    {u"Caps", 0x39, KEY_CAPSLOCK}, {u"F1", 0x3A, KEY_F1}, {u"F2", 0x3B, KEY_F2}, {u"F3", 0x3C, KEY_F3},
    {u"F4", 0x3D, KEY_F4}, {u"F5", 0x3E, KEY_F5}, {u"F6", 0x3F, KEY_F6}, {u"F7", 0x40, KEY_F7},
    {u"F8", 0x41, KEY_F8}, {u"F9", 0x42, KEY_F9}, {u"F10", 0x43, KEY_F10}, {u"F11", 0x44, KEY_F11},
    {u"F12", 0x45, KEY_F12}, {u"Prt", 0x46, KEY_SYSRQ}, {u"Scr", 0x47, KEY_SCROLLLOCK},
    {u"Pau", 0x48, KEY_PAUSE}, {u"Ins", 0x49, KEY_INSERT}, {u"Hom", 0x4A, KEY_HOME},
    {u"PgU", 0x4B, KEY_PAGEUP}, {u"Del", 0x4C, KEY_DELETE}, {u"End", 0x4D, KEY_END},
    {u"PgD", 0x4E, KEY_PAGEDOWN}, {u"\u25BA", 0x4F, KEY_RIGHT}, {u"\u25C4", 0x50, KEY_LEFT},
    {u"\u25BC", 0x51, KEY_DOWN}, {u"\u25B2", 0x52, KEY_UP}, {u"Num", 0x53, KEY_NUMLOCK},
    {u"KP /", 0x54, KEY_KPSLASH}, {u"KP *", 0x55, KEY_KPASTERISK}, {u"KP -", 0x56, KEY_KPMINUS},
    {u"KP +", 0x57, KEY_KPPLUS}, {u"KP Enter", 0x58, KEY_KPENTER}, {u"KP 1", 0x59, KEY_KP1},
    {u"KP 2", 0x5A, KEY_KP2}, {u"KP 3", 0x5B, KEY_KP3}, {u"KP 4", 0x5C, KEY_KP4}, {u"KP 5", 0x5D, KEY_KP5},
    {u"KP 6", 0x5E, KEY_KP6}, {u"KP 7 ", 0x5F, KEY_KP7}, {u"KP 8", 0x60, KEY_KP8}, {u"KP 9", 0x61, KEY_KP9},
    {u"KP 0", 0x62, KEY_KP0}, {u"KP .", 0x63, KEY_KPDOT}, {u"Eur 2", 0x64, KEY_102ND},
    {u"App", 0x65, KEY_COMPOSE}, {u"Power", 0x66, KEY_POWER}, {u"KP =", 0x67, KEY_KPEQUAL},
    {u"F13", 0x68, KEY_F13}, {u"F14", 0x69, KEY_F14}, {u"F15", 0x6A, KEY_F15}, {u"F16", 0x6B, KEY_F16},
    {u"F17", 0x6C, KEY_F17}, {u"F18", 0x6D, KEY_F18}, {u"F19", 0x6E, KEY_F19}, {u"F20", 0x6F, KEY_F20},
    {u"F21", 0x70, KEY_F21}, {u"F22", 0x71, KEY_F22}, {u"F23", 0x72, KEY_F23}, {u"F24", 0x73, KEY_F24},
    {u"Keypad", 0x85, KEY_KPCOMMA}, {u"Int'l 1", 0x87, KEY_RO}, {u"Intl'2", 0x88, KEY_KATAKANAHIRAGANA},
    {u"Int'l 2", 0x89, KEY_YEN}, {u"Int'l 4", 0x8A, KEY_HENKAN}, {u"Int'l 5", 0x8B, KEY_MUHENKAN},
    {u"Lang 1", 0x90, KEY_HANGEUL}, {u"Lang 2", 0x91, KEY_HANJA}, {u"L Ctrl", 0xE0, KEY_LEFTCTRL},
    {u"L Shift", 0xE1, KEY_LEFTSHIFT}, {u"L Alt", 0xE2, KEY_LEFTALT}, {u"L GUI", 0xE3, KEY_LEFTMETA},
    {u"R Ctrl", 0xE4, KEY_RIGHTCTRL}, {u"R Shift", 0xE5, KEY_RIGHTSHIFT}, {u"R Alt", 0xE6, KEY_RIGHTALT},
    {u"R GUI", 0xE7, KEY_RIGHTMETA}, {u"MS-L", 0xF0, noEvdev}, {u"MS-R", 0xF1, noEvdev},
    {u"MS-M", 0xF2, noEvdev}, {u"MS-B4", 0xF3, noEvdev}, {u"MS-B5", 0xF4, noEvdev}
}};

namespace {

// Every evdev code in the table must be below this bound; isOneToOne checks it at compile time.
constexpr std::size_t evdevIndexSize = 256;

// Compares two null-terminated UTF-16 names in a constant expression. The loop stops at the first
// mismatch or at the end of a, and the names match only when both end together. "KP 7" against "KP
// 7 " stops at a terminator facing a blank, so they differ.
constexpr bool sameName(const char16_t *a, const char16_t *b)
{
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// Usages, names and evdev codes are each unique, the evdev codes fit the
// index, and only the mouse buttons have none.
constexpr bool isOneToOne()
{
    // Each row needs a nonzero usage and an evdev code that fits the index, and its evdev code
    // must be noEvdev exactly when its usage is firstMouseButton or above. Then every later row is
    // compared against it.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Key &k = keys[i];
        if (k.usage == 0 || k.evdev >= evdevIndexSize || (k.evdev == noEvdev) != (k.usage >= firstMouseButton))
            return false;
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            if (k.usage == keys[j].usage || sameName(k.name, keys[j].name)
                || (k.evdev != noEvdev && k.evdev == keys[j].evdev))
                return false;
        }
    }
    return true;
}
// Any edit to the table that repeats a usage, name or evdev code, or breaks the rules above, fails
// to compile.
static_assert(isOneToOne(), "each usage, name and evdev code appears once");
// With keyCount 132 and mouseButtonCount 5, row 127 must carry firstMouseButton.
static_assert(keys[keyCount - mouseButtonCount].usage == firstMouseButton);

// The reverse index is built at compile time. Slots for codes the table lacks stay 0, and because
// evdev codes are unique, no slot is written twice. KEY_A (30) leads to usage 0x04.
constexpr std::array<quint8, evdevIndexSize> byEvdevCode = [] {
    std::array<quint8, evdevIndexSize> index{};
    for (const Key &k : keys)
        if (k.evdev != noEvdev)
            index[k.evdev] = k.usage;
    return index;
}();

// Names are stored as char16_t literals and become a QString on each call.
QString text(const Key &key) { return QString::fromUtf16(key.name); }

} // namespace

// Linear search over all rows. A usage with no row, such as 0x31, gives an empty QString.
QString name(quint8 usage)
{
    const auto found = std::find_if(keys.begin(), keys.end(), [usage](const Key &k) { return k.usage == usage; });
    return found == keys.end() ? QString() : text(*found);
}

// Since no row has usage 0, returning 0 cannot be confused with a real key.
quint8 usageOfName(const QString &name)
{
    for (const Key &k : keys)
        if (text(k) == name)
            return k.usage;
    return 0;
}

// Both sides are trimmed and compared case-insensitively, and rows from firstMouseButton up are
// skipped. So "  kp 7" finds "KP 7 ", but "ms-l" finds nothing.
quint8 keyUsageOfWord(const QString &word)
{
    const QString wanted = word.trimmed();
    for (const Key &k : keys)
        if (k.usage < firstMouseButton && text(k).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return k.usage;
    return 0;
}

quint8 usageFromEvdev(qint64 evdevCode)
{
    // Codes outside 1 to 255 return 0 without touching the index; code 0 also returns 0.
    if (evdevCode <= 0 || evdevCode >= qint64(evdevIndexSize))
        return 0;
    return byEvdevCode[std::size_t(evdevCode)];
}

} // namespace KeyTable
