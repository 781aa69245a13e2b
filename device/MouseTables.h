// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QVariantList>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <vector>

// The mouse's value tables and the conversions between what the pages and
// the tool show and the bytes the device takes: DPI per sensor type, polling
// rates, lighting steps, button action codes and the menus that show them.
// The window reaches these through the scene's `MouseTables` singleton
// (bridge/SceneTables), the tool and the tests call them directly.
namespace MouseTables {

// ---- Sensor page -------------------------------------------------------

inline constexpr int stageCount = 8;
// Bit 7 of a stage byte turns the stage off.
inline constexpr quint8 stageOff = 0x80;
inline constexpr int sensorTypeCount = 4;

struct DpiByte {
    int dpi;
    quint8 byte;
};

// What a sensor type offers; `bytes` lists the DPI values in rising order.
struct SensorType {
    std::array<int, stageCount> defaults;  // the stages RESET restores (0 = off)
    int resetStage;                        // 1-based stage RESET selects
    const DpiByte *bytes;
    std::size_t byteCount;
};

// The table of a type, or an empty one (no values, all stages off) for a
// type the program does not know.
const SensorType &sensorType(int type);

std::array<int, stageCount> defaultStages(int type);
int resetStage(int type);
// The values a stage can take, led by 0 (the stage is off); empty for an
// unknown type.
std::vector<int> dpiChoices(int type);
// stageOff for a value the type does not offer.
quint8 dpiToByte(int type, int dpi);
// Bit 7 turns a stage off; bit 6 doubles the value of the low six bits.
constexpr int byteToDpi(int type, int value)
{
    value &= 0xff;
    if (value & 0x80)
        return 0;
    const int m = value & 0x3f;
    int dpi = 0;
    if (type == 0 || type == 1)
        dpi = m * 250;
    else if (type == 2)
        dpi = m * 125;
    else if (type == 3)
        dpi = (m + 1) * 100;
    else
        return 0;
    return (value & 0x40) ? dpi * 2 : dpi;
}
std::vector<quint8> stagesToBytes(int type, const std::vector<int> &stages);
// Always eight stages; a missing byte reads as an off stage.
std::array<int, stageCount> bytesToStages(int type, const std::vector<int> &bytes);

// One-based position of the lowest set bit, 0 for none.
constexpr int lowbit(unsigned value)
{
    for (int bit = 0; bit < 32; ++bit)
        if (value & (1u << bit))
            return bit + 1;
    return 0;
}

// The polling rates the page offers, slowest first: the device's rate byte
// is the report interval in milliseconds.
struct PollingRate {
    quint8 byte;
    int hertz;
};
inline constexpr std::array<PollingRate, 4> pollingRates = {{{8, 125}, {4, 250}, {2, 500}, {1, 1000}}};

// The page's choice (index of pollingRates) for a stored rate byte; a byte
// with several bits set counts by its lowest, 0 by the fastest choice.
constexpr int pollingChoiceFromRate(int rate)
{
    const int choice = 4 - lowbit(unsigned(rate) & 0xff);
    return choice < 0 ? 0 : (choice > 3 ? 3 : choice);
}
constexpr quint8 rateFromPollingChoice(int choice) { return pollingRates[std::size_t(choice < 0 ? 0 : choice > 3 ? 3 : choice)].byte; }
// The choice offering `hertz`, -1 for none.
int pollingChoiceFromHertz(int hertz);
// The 1-based stage shown as a 0-based choice, clamped to 0..7.
constexpr int stageChoiceFromStage(int stage) { return stage < 1 ? 0 : (stage > 8 ? 7 : stage - 1); }

// Red, green, blue of the eight stage indicator colours RESET restores; also
// the lighting page's palette reset.
inline constexpr std::array<quint8, 24> indicatorResetColors = {
    255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 255, 255, 255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0};

// ---- Lighting page -----------------------------------------------------

struct Effect {
    int number;           // the device's effect value; 0 is lights off
    int label;            // string-table entry of its name
    const char *word;     // the tool's name for it
    int slowest;          // the device's speed range: the slowest value first on
    int fastest;          // screen is the larger one; both 0: no speed
    bool brightness;      // whether the effect takes a brightness
    bool colors;          // whether it uses the palette
    constexpr bool hasSpeed() const { return slowest != 0 || fastest != 0; }
};

inline constexpr std::array<Effect, 10> effects = {{
    {1, 13, "static", 0, 0, true, true},
    {2, 88, "twinkling", 0, 0, true, false},
    {3, 14, "breathing", 10, 1, false, true},
    {4, 20, "neon", 10, 1, false, false},
    {5, 15, "wave", 10, 1, true, false},
    {6, 89, "gliding", 0, 0, false, false},
    {7, 90, "finger-moving", 0, 0, true, false},
    {8, 91, "vertical-flipping", 20, 10, true, false},
    {9, 92, "yo-yo", 15, 5, true, true},
    {10, 24, "spotlight", 30, 20, true, true},
}};

// The effect of a device effect value, nullptr for none.
const Effect *effect(int number);
// The effect number of a tool word, 0 for none.
int effectNumber(const char *word);
int effectNumber(const QString &word);

// What RESET restores on the lighting page.
struct LightingReset {
    bool power;
    int effect;
    int brightness;  // step 0-7
    int speed;       // step 0-7
};
inline constexpr LightingReset lightingReset = {true, 5, 7, 4};
inline constexpr int lightingSteps = 8;

int brightnessStepFromOption(int option1);
int optionFromBrightnessStep(int step);
// The device values of the first three speed effects count from 1 over nine
// steps; the others span ten values above their base.
int speedStepFromOption(int effect, int option2);
int optionFromSpeedStep(int effect, int step);

// What the page shows for a stored [effect, option1, option2].
struct Lighting {
    bool power;
    int effectIndex;  // effect - 1
    int brightness;   // step 0-7
    int speed;        // step 0-7
};
Lighting lightingFromDevice(int effect, int option1, int option2);
// The three values sent for the page's choices.
std::array<quint8, 3> lightingToDevice(bool power, int effect, int brightnessStep, int speedStep);

// ---- Button assignment page -------------------------------------------

// A button's four-byte code: the action type, then three bytes whose
// meaning the type gives.
using Code = std::array<quint8, 4>;

enum class ActionType : quint8 {
    Key = 0x00,        // modifier bits, key, second key
    Mouse = 0x01,      // 0, button 0xF0-0xF4, 0
    Media = 0x03,      // 0, consumer usage low byte, high byte
    Wheel = 0x04,      // 0, 1 up / 2 down, 0
    Entry8 = 0x05,     // the factory code of matrix entry 8
    DpiSwitch = 0x07,  // 0, 3, 0
    Macro = 0x09,      // play mode, slot + 1, 0
    Fire = 0x0A,       // source, interval in ms, shots
    Led = 0x0B,        // 0, 0, 0: lighting on and off
};
constexpr quint8 byteOf(ActionType type) { return quint8(type); }

// The action menu, in order; Menu values index it.
enum Menu : int { NoMenu = -1, MenuKeyboard = 0, MenuMouse, MenuMedia, MenuCombo, MenuMacro, MenuFire, MenuLed };

struct MenuEntry {
    const char *word;
    int label;  // string-table entry
};
inline constexpr std::array<MenuEntry, 7> actionMenu = {{
    {"key", 46}, {"mouse", 47}, {"media", 48}, {"combo", 49}, {"macro", 50}, {"fire", 93}, {"led-toggle", 111},
}};
static_assert(actionMenu.size() == MenuLed + 1);

struct MouseEntry {
    const char *word;
    int label;
    Code code;
};
// The mouse menu's entries; MouseMenuEntry values index it.
enum MouseMenuEntry : int {
    MouseLeft, MouseRight, MouseMiddle, MouseB4, MouseB5, MouseTripleClick, MouseDpiSwitch, ScrollUp, ScrollDown
};
inline constexpr std::array<MouseEntry, 9> mouseMenu = {{
    {"left", 51, {0x01, 0, 0xf0, 0}},
    {"right", 52, {0x01, 0, 0xf1, 0}},
    {"middle", 53, {0x01, 0, 0xf2, 0}},
    {"b4", 54, {0x01, 0, 0xf3, 0}},
    {"b5", 55, {0x01, 0, 0xf4, 0}},
    {"triple-click", 94, {0x0a, 0xf0, 0x21, 0x03}},
    {"dpi-switch", 95, {0x07, 0, 3, 0}},
    {"scroll-up", 109, {0x04, 0, 1, 0}},
    {"scroll-down", 110, {0x04, 0, 2, 0}},
}};
static_assert(mouseMenu[ScrollDown].code[0] == byteOf(ActionType::Wheel)
              && mouseMenu[MouseDpiSwitch].code[0] == byteOf(ActionType::DpiSwitch)
              && mouseMenu[MouseTripleClick].code[0] == byteOf(ActionType::Fire));

// Consumer-page usages: the code's third byte is the low byte, the fourth
// the high byte.
struct MediaEntry {
    const char *word;
    int label;
    quint16 usage;
};
inline constexpr std::array<MediaEntry, 18> mediaMenu = {{
    {"next-track", 56, 0x00b5}, {"previous-track", 57, 0x00b6}, {"stop", 58, 0x00b7},
    {"play-pause", 59, 0x00cd}, {"mute", 60, 0x00e2}, {"volume-up", 61, 0x00e9},
    {"volume-down", 62, 0x00ea}, {"media-select", 63, 0x0183}, {"mail", 64, 0x018a},
    {"calculator", 65, 0x0192}, {"my-computer", 66, 0x0194}, {"www-search", 67, 0x0221},
    {"www-home", 68, 0x0223}, {"www-back", 69, 0x0224}, {"www-forward", 70, 0x0225},
    {"www-stop", 71, 0x0226}, {"www-refresh", 72, 0x0227}, {"www-favorites", 73, 0x022a},
}};

// Modifier choices 1..8 of a combination; choice k is bit k - 1.
inline constexpr std::array<const char *, 8> modifierNames = {"L Ctrl", "L Shift", "L Alt", "L GUI",
                                                              "R Ctrl", "R Shift", "R Alt", "R GUI"};

// Sources of a fire key besides keyboard keys: the mouse buttons left to B5.
inline constexpr std::array<quint8, 5> fireMouseSources = {0xf0, 0xf1, 0xf2, 0xf3, 0xf4};
inline constexpr int fireDefaultShots = 10;
inline constexpr int fireDefaultSpeed = 7;

enum class PlayMode : quint8 { Normal = 0, Repeat = 1, WhileHeld = 2 };
inline constexpr std::array<const char *, 3> playModes = {"normal", "repeat", "while-held"};

// The buttons the page offers and the matrix entries they stand for;
// entries 7 to 13 are never offered and keep their codes.
inline constexpr int matrixEntries = 16;
inline constexpr int macroSlots = 12;
inline constexpr std::array<const char *, 9> buttonLabels = {"KEY １", "KEY ２", "KEY ３", "KEY ４", "KEY ５",
                                                             "KEY ６", "KEY ７", "KEY ８", "KEY ９"};
inline constexpr std::array<int, 9> buttonEntries = {0, 1, 2, 3, 4, 5, 6, 14, 15};
static_assert(buttonLabels.size() == buttonEntries.size());
inline constexpr int firstShownButton = 3;
// The 1-based button of a matrix entry, 0 for an entry no button shows.
int buttonOfEntry(int entry);

// The sixteen codes the buttons have after RESET.
inline constexpr std::array<Code, matrixEntries> resetCodes = {{
    {0x01, 0, 0xf0, 0}, {0x01, 0, 0xf1, 0}, {0x01, 0, 0xf2, 0}, {0x01, 0, 0xf4, 0},
    {0x01, 0, 0xf3, 0}, {0x07, 0, 3, 0}, {0x0b, 0, 0, 0}, {0x07, 0, 3, 0},
    {0x05, 0, 3, 0}, {0x03, 0, 0x8a, 1}, {0x03, 0, 0x23, 2}, {0x03, 0, 0x94, 1},
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0x04, 0, 1, 0}, {0x04, 0, 2, 0},
}};

int fireInterval(int speedStep);
int fireSpeedStep(int interval);

Code keyCode(int usage);
Code comboCode(int modifierChoice, int key2, int key3);
Code mediaCode(int entry);
Code fireCode(int source, int speedStep, int shots);
Code macroCode(int playMode, int slot);
Code ledCode();
// The slot (0-11) a code plays, -1 for a code that plays no macro.
int macroSlotOf(const Code &code);

// Codes, stages and bytes as the lists of numbers the profile files and the
// scene keep, and back (a missing number reads as 0; a code's numbers are
// reduced to their low byte).
template <typename Numbers>
QVariantList toList(const Numbers &numbers)
{
    QVariantList list;
    for (const auto number : numbers)
        list << int(number);
    return list;
}
std::vector<int> intsFromList(const QVariantList &list);
Code codeFromList(const QVariantList &list);

// How the menus show a stored code. Which fields mean something depends on
// the action.
struct Shown {
    Menu action = NoMenu;
    int key = 0;          // MenuKeyboard, MenuCombo: the (first) key
    int modifier = 0;     // MenuCombo: modifier choice 0-8
    int key2 = 0;         // MenuCombo: the second key
    int mouse = -1;       // MenuMouse: index of mouseMenu
    int media = -1;       // MenuMedia: index of mediaMenu, -1 for an unknown usage
    int source = 0;       // MenuFire: the source key or button
    int mouseSource = -1; // MenuFire: index of fireMouseSources, -1 for a key
    int speed = 0;        // MenuFire: speed step 0-7
    int shots = 0;        // MenuFire
    int playMode = 0;     // MenuMacro
    int slot = 0;         // MenuMacro: 0-based
};
Shown menusForCode(const Code &code);

// The sixteen codes as the 64 bytes of the key matrix.
std::vector<quint8> flattenCodes(const std::vector<Code> &codes);

} // namespace MouseTables
