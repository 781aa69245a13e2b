// SPDX-License-Identifier: GPL-2.0-or-later
#include "MouseTables.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace MouseTables {

namespace {

// ---- DPI bytes per sensor type ------------------------------------------

constexpr DpiByte type0Bytes[] = {{250, 0x01}, {500, 0x02}, {750, 0x03}, {1000, 0x04}, {1250, 0x05}, {1500, 0x06},
                                  {1750, 0x07}, {2000, 0x08}, {2500, 0x45}, {3000, 0x46}, {3500, 0x47}, {4000, 0x48}};
constexpr DpiByte type1Bytes[] = {{500, 0x02}, {1000, 0x04}, {1750, 0x07}, {2000, 0x08}, {2500, 0x0a}, {3000, 0x0c},
                                  {3500, 0x0e}, {4000, 0x48}, {5000, 0x4a}, {6000, 0x4c}, {7000, 0x4e}};
constexpr DpiByte type2Bytes[] = {{250, 0x02}, {500, 0x04}, {750, 0x06}, {1000, 0x08}, {1250, 0x0a},
                                  {1500, 0x46}, {1750, 0x47}, {2000, 0x48}, {2500, 0x4a}, {2750, 0x4b}};
constexpr DpiByte type3Bytes[] = {{200, 0x01}, {500, 0x04}, {1000, 0x09}, {1500, 0x0e}, {2000, 0x13}, {2500, 0x18},
                                  {3000, 0x1d}, {3500, 0x22}, {4000, 0x27}, {4500, 0x2c}, {5000, 0x31}, {6000, 0x5d},
                                  {7000, 0x62}, {8000, 0x67}, {9000, 0x6c}, {10000, 0x71}};

// Rows are indexed by sensor type 0-3; each gives eight default stages (0 = off), the 1-based
// stage RESET selects, and that type's DPI byte list. The type 1 row, for instance, restores 1000,
// 2500, 3500, 7000 and four off stages, and RESET selects stage 1.
constexpr std::array<SensorType, sensorTypeCount> sensorTypes = {{
    {{500, 1000, 1500, 2000, 0, 0, 0, 0}, 2, type0Bytes, std::size(type0Bytes)},
    {{1000, 2500, 3500, 7000, 0, 0, 0, 0}, 1, type1Bytes, std::size(type1Bytes)},
    {{500, 1000, 1500, 2500, 0, 0, 0, 0}, 2, type2Bytes, std::size(type2Bytes)},
    {{1000, 2000, 4000, 8000, 0, 0, 0, 0}, 1, type3Bytes, std::size(type3Bytes)},
}};
// Stands in for any type outside 0-3: with no bytes, dpiChoices is empty and dpiToByte gives
// stageOff for every value.
constexpr SensorType unknownSensor = {{0, 0, 0, 0, 0, 0, 0, 0}, 1, nullptr, 0};

// Every byte of a type decodes to its own value, the values rise, and every
// default stage is a value the type offers.
constexpr bool consistent(int type)
{
    const SensorType &t = sensorTypes[std::size_t(type)];
    for (std::size_t i = 0; i < t.byteCount; ++i) {
        // byteToDpi must decode each listed byte back to its own DPI, and no listed byte may have
        // bit 7 set, since it would then read as an off stage.
        if (byteToDpi(type, t.bytes[i].byte) != t.bytes[i].dpi || (t.bytes[i].byte & stageOff))
            return false;
        // Strictly rising values also rule out duplicates, so the first match dpiToByte finds is
        // the only one.
        if (i > 0 && t.bytes[i - 1].dpi >= t.bytes[i].dpi)
            return false;
    }
    for (int dpi : t.defaults) {
        // A default of 0 is an off stage and needs no byte.
        bool offered = dpi == 0;
        for (std::size_t i = 0; i < t.byteCount; ++i)
            offered = offered || t.bytes[i].dpi == dpi;
        if (!offered)
            return false;
    }
    // The reset stage must be 1-8 and point at a stage that is on; type 0's 2 selects its 1000.
    return t.resetStage >= 1 && t.resetStage <= stageCount && t.defaults[std::size_t(t.resetStage - 1)] != 0;
}
// These checks run at compile time, so an edited table that breaks them stops the build.
static_assert(consistent(0) && consistent(1) && consistent(2) && consistent(3),
              "each DPI byte decodes to its value and the defaults are offered values");
static_assert(std::size(type0Bytes) == 12 && std::size(type1Bytes) == 11 && std::size(type2Bytes) == 10
              && std::size(type3Bytes) == 16);

constexpr bool ratesRoundTrip()
{
    for (std::size_t i = 0; i < pollingRates.size(); ++i)
        if (pollingChoiceFromRate(pollingRates[i].byte) != int(i) || 1000 / pollingRates[i].byte != pollingRates[i].hertz)
            return false;
    return true;
}
static_assert(ratesRoundTrip(), "the rate byte is the report interval in ms and each maps to its own choice");

constexpr bool effectsNumbered()
{
    for (std::size_t i = 0; i < effects.size(); ++i)
        if (effects[i].number != int(i) + 1 || (effects[i].hasSpeed() && effects[i].slowest <= effects[i].fastest))
            return false;
    return true;
}
static_assert(effectsNumbered(), "effect n sits at index n - 1 and a speed range runs from slow (high) to fast");
static_assert(lightingReset.effect >= 1 && lightingReset.effect <= int(effects.size()));

constexpr bool resetCodesHaveKnownTypes()
{
    for (const Code &c : resetCodes)
        if (c[0] > byteOf(ActionType::Led) || c[0] == byteOf(ActionType::Macro))
            return false;
    return true;
}
static_assert(resetCodesHaveKnownTypes());

// Rounds halves upward: jsRound(2.5) is 3 and jsRound(-2.5) is -2.
int jsRound(double value) { return int(std::floor(value + 0.5)); }
int clampStep(int step) { return std::clamp(step, 0, lightingSteps - 1); }

bool sameCode(const Code &a, const Code &b) { return a == b; }

} // namespace

// Negative types and types from 4 upward both get unknownSensor.
const SensorType &sensorType(int type)
{
    return type >= 0 && type < sensorTypeCount ? sensorTypes[std::size_t(type)] : unknownSensor;
}

std::array<int, stageCount> defaultStages(int type) { return sensorType(type).defaults; }

int resetStage(int type) { return sensorType(type).resetStage; }

std::vector<int> dpiChoices(int type)
{
    const SensorType &t = sensorType(type);
    std::vector<int> choices;
    if (t.byteCount == 0)
        return choices;
    // The leading 0 offers an off stage; type 2, for example, yields eleven values, 0 and then its
    // ten DPI values.
    choices.push_back(0);
    for (std::size_t i = 0; i < t.byteCount; ++i)
        choices.push_back(t.bytes[i].dpi);
    return choices;
}

// Only an exact match counts: 600 for type 0 falls between 500 and 750, is not rounded, and yields
// stageOff.
quint8 dpiToByte(int type, int dpi)
{
    const SensorType &t = sensorType(type);
    for (std::size_t i = 0; i < t.byteCount; ++i)
        if (t.bytes[i].dpi == dpi)
            return t.bytes[i].byte;
    return stageOff;
}

std::vector<quint8> stagesToBytes(int type, const std::vector<int> &stages)
{
    std::vector<quint8> bytes;
    // One byte per stage in input order; the output is as long as the input, whatever its length.
    for (int dpi : stages)
        bytes.push_back(dpiToByte(type, dpi));
    return bytes;
}

std::array<int, stageCount> bytesToStages(int type, const std::vector<int> &bytes)
{
    std::array<int, stageCount> stages{};
    // Bytes past the eighth are ignored.
    for (std::size_t i = 0; i < stages.size(); ++i)
        stages[i] = i < bytes.size() ? byteToDpi(type, bytes[i]) : 0;
    return stages;
}

// Exact match only, so 300 gives -1.
int pollingChoiceFromHertz(int hertz)
{
    for (std::size_t i = 0; i < pollingRates.size(); ++i)
        if (pollingRates[i].hertz == hertz)
            return int(i);
    return -1;
}

// Number 0 (lights off) has no entry, so it returns nullptr, as does any number above 10.
const Effect *effect(int number)
{
    for (const Effect &e : effects)
        if (e.number == number)
            return &e;
    return nullptr;
}

// The word must match exactly, case included; an unknown word gives 0, the same value as lights
// off.
int effectNumber(const char *word)
{
    for (const Effect &e : effects)
        if (std::strcmp(e.word, word) == 0)
            return e.number;
    return 0;
}

int effectNumber(const QString &word) { return effectNumber(word.toLatin1().constData()); }

// Option 255 gives (255 - 10) / 35 = 7; option 100 gives 90 / 35 = 2.57, rounded to 3; any option
// of 10 or less gives step 0.
int brightnessStepFromOption(int option1) { return jsRound(std::max(option1 - 10, 0) / 35.0); }

// The inverse: step 3 gives 115 and step 7 gives 255.
int optionFromBrightnessStep(int step) { return step == 0 ? 0 : 10 + 35 * step; }

// Step 7 is the fastest value and step 0 the slowest: effect 8 (20 slowest, 10 fastest) with
// option 15 gives (20 - 15) * 7 / 10 = 3.5, rounded to 4. Clamping keeps out-of-range options
// within 0-7.
int speedStepFromOption(int number, int option2)
{
    const Effect *e = effect(number);
    if (!e || !e->hasSpeed())
        return 0;
    const int span = e->slowest - e->fastest;
    return clampStep(jsRound((e->slowest - option2) * 7.0 / span));
}

int optionFromSpeedStep(int number, int step)
{
    const Effect *e = effect(number);
    if (!e || !e->hasSpeed())
        return 0;
    const int span = e->slowest - e->fastest;
    // Effect 8 at step 4 gives 10 + round(3 * 10 / 7) = 10 + 4 = 14, which reads back as round(6 *
    // 0.7) = step 4.
    return e->fastest + jsRound((7 - step) * double(span) / 7);
}

Lighting lightingFromDevice(int number, int option1, int option2)
{
    // Effect 0 means power off and gives effect index -1; brightness and speed are computed even
    // for effects that use neither.
    return {number != 0, number - 1, brightnessStepFromOption(option1), speedStepFromOption(number, option2)};
}

std::array<quint8, 3> lightingToDevice(bool power, int number, int brightnessStep, int speedStep)
{
    // Power off sends effect 0 with both options 0, whatever the other arguments.
    if (!power)
        return {0, 0, 0};
    const Effect *e = effect(number);
    // An option the effect does not use is sent as 0; an unknown number still goes out as the
    // effect byte, with both options 0.
    const int option1 = e && e->brightness ? optionFromBrightnessStep(brightnessStep) : 0;
    const int option2 = e && e->hasSpeed() ? optionFromSpeedStep(number, speedStep) : 0;
    return {quint8(number), quint8(option1), quint8(option2)};
}

// Entry 14 gives button 8; entries 7 to 13 appear in no row and give 0.
int buttonOfEntry(int entry)
{
    for (std::size_t i = 0; i < buttonEntries.size(); ++i)
        if (buttonEntries[i] == entry)
            return int(i) + 1;
    return 0;
}

// Step 7 gives 10 ms and step 0 gives 255 ms, so every interval fits in the code's byte.
int fireInterval(int speedStep) { return (7 - speedStep) * 35 + 10; }

// Intervals below 10 count as 10: interval 80 gives 7 - round(70 / 35) = 5, and 255 gives step 0.
int fireSpeedStep(int interval) { return 7 - jsRound((std::max(interval, 10) - 10) / 35.0); }

Code keyCode(int usage) { return {byteOf(ActionType::Key), 0, quint8(usage), 0}; }

Code comboCode(int modifierChoice, int key2, int key3)
{
    // Modifier choice k sets bit k - 1, so choice 3 (L Alt) gives 0x04 and choice 0 sets no
    // modifier.
    return {byteOf(ActionType::Key), quint8(modifierChoice == 0 ? 0 : 1 << (modifierChoice - 1)), quint8(key2),
            quint8(key3)};
}

Code mediaCode(int entry)
{
    // The entry must be a valid mediaMenu index; usage 0x0183 is stored as 0x83 then 0x01.
    const quint16 usage = mediaMenu[std::size_t(entry)].usage;
    return {byteOf(ActionType::Media), 0, quint8(usage & 0xff), quint8(usage >> 8)};
}

Code fireCode(int source, int speedStep, int shots)
{
    return {byteOf(ActionType::Fire), quint8(source), quint8(fireInterval(speedStep)), quint8(shots)};
}

// The slot is stored plus one so that byte 0 names no slot; macroSlotOf subtracts it again.
Code macroCode(int playMode, int slot) { return {byteOf(ActionType::Macro), quint8(playMode), quint8(slot + 1), 0}; }

Code ledCode() { return {byteOf(ActionType::Led), 0, 0, 0}; }

int macroSlotOf(const Code &code)
{
    // Only a Macro code with a zero fourth byte qualifies, and a slot byte of 0 or above 12 also
    // gives -1.
    if (code[0] != byteOf(ActionType::Macro) || code[3] != 0)
        return -1;
    const int slot = code[2] - 1;
    return slot >= 0 && slot < macroSlots ? slot : -1;
}

std::vector<int> intsFromList(const QVariantList &list)
{
    std::vector<int> numbers;
    for (const QVariant &value : list)
        numbers.push_back(value.toInt());
    return numbers;
}

Code codeFromList(const QVariantList &list)
{
    Code code{};
    // At most four numbers are copied; missing ones stay 0, and 0x1F0 becomes 0xF0.
    for (std::size_t i = 0; i < code.size() && int(i) < list.size(); ++i)
        code[i] = quint8(list.at(int(i)).toInt() & 0xff);
    return code;
}

Shown menusForCode(const Code &c)
{
    Shown shown;
    // Records the first mouseMenu entry that matches; with no match, shown keeps NoMenu.
    const auto mouseEntry = [&](auto matches) {
        for (std::size_t i = 0; i < mouseMenu.size(); ++i)
            if (matches(mouseMenu[i].code)) {
                shown.action = MenuMouse;
                shown.mouse = int(i);
                break;
            }
        return shown;
    };
    switch (ActionType(c[0])) {
    case ActionType::Key:
        shown.key = c[2];
        // Only a lone nonzero key counts as a plain key; anything else, including an all-zero
        // code, shows as a combination.
        if (c[1] == 0 && c[2] != 0 && c[3] == 0) {
            shown.action = MenuKeyboard;
            return shown;
        }
        shown.action = MenuCombo;
        // The choice comes from the lowest modifier bit, so modifier byte 0x05 shows as choice 1
        // and the higher bit is not shown.
        shown.modifier = lowbit(c[1]);
        shown.key2 = c[3];
        return shown;
    // A button or wheel code is known by its third byte alone.
    case ActionType::Mouse:
    case ActionType::Wheel:
        // Only the type and third bytes are compared.
        return mouseEntry([&](const Code &m) { return m[0] == c[0] && m[2] == c[2]; });
    case ActionType::Media: {
        // A nonzero second byte matches no media entry and leaves NoMenu.
        if (c[1] != 0)
            return shown;
        shown.action = MenuMedia;
        const int usage = c[2] | (c[3] << 8);
        for (std::size_t i = 0; i < mediaMenu.size(); ++i)
            if (mediaMenu[i].usage == usage)
                shown.media = int(i);
        return shown;
    }
    case ActionType::DpiSwitch:
        // A DPI switch code must equal the menu's code in all four bytes.
        return mouseEntry([&](const Code &m) { return sameCode(m, c); });
    case ActionType::Fire:
        // The triple-click entry is itself a Fire code, so an exact match shows under the mouse
        // menu instead of as a fire key.
        if (sameCode(c, mouseMenu[MouseTripleClick].code)) {
            shown.action = MenuMouse;
            shown.mouse = MouseTripleClick;
            return shown;
        }
        shown.action = MenuFire;
        shown.source = c[1];
        // A keyboard source matches no mouse source and leaves mouseSource at -1.
        for (std::size_t i = 0; i < fireMouseSources.size(); ++i)
            if (fireMouseSources[i] == c[1])
                shown.mouseSource = int(i);
        shown.speed = fireSpeedStep(c[2]);
        shown.shots = c[3];
        return shown;
    case ActionType::Macro:
        shown.action = MenuMacro;
        shown.playMode = c[1];
        // The slot is taken as stored, without the range check macroSlotOf applies.
        shown.slot = c[2] - 1;
        return shown;
    case ActionType::Led:
        // An Led code with any nonzero payload byte stays NoMenu.
        if (c[1] == 0 && c[2] == 0 && c[3] == 0)
            shown.action = MenuLed;
        return shown;
    case ActionType::Entry8:
        break;
    }
    // Entry8 codes and type bytes the enum does not list reach here with NoMenu.
    return shown;
}

std::vector<quint8> flattenCodes(const std::vector<Code> &codes)
{
    std::vector<quint8> matrix;
    // Four bytes per code in order, so sixteen codes make the 64-byte matrix.
    for (const Code &code : codes)
        matrix.insert(matrix.end(), code.begin(), code.end());
    return matrix;
}

} // namespace MouseTables
