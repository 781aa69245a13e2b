// SPDX-License-Identifier: GPL-2.0-or-later
#include "SceneTables.h"

#include "device/KeyTable.h"
#include "device/MouseTables.h"

using namespace MouseTables;

namespace {

// Table strings are UTF-8 C strings; this turns each one into a QString before it goes to the
// scene.
QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// Works for any range of C strings and keeps table order, so a list index picked on a page names
// the same table entry.
template <typename Texts>
QVariantList texts(const Texts &table)
{
    QVariantList list;
    for (const char *entry : table)
        list << text(entry);
    return list;
}

} // namespace

SceneTables::SceneTables(QObject *parent) : QObject(parent) {}

// Both values come straight from MouseTables, so the scene and the device code agree on the stage
// layout.
int SceneTables::stageCount() const { return MouseTables::stageCount; }
int SceneTables::stageOff() const { return MouseTables::stageOff; }

// Labels follow pollingRates in order, so a rate of 1000 becomes "1000 Hz" at that rate's index,
// and the index picked on the page is the polling choice.
QVariant SceneTables::pollingLabels() const
{
    QVariantList labels;
    for (const PollingRate &rate : pollingRates)
        labels << QStringLiteral("%1 Hz").arg(rate.hertz);
    return labels;
}

// One list backs two properties, indicatorResetColors for the sensor page and colorResetTable for
// the lighting page.
QVariant SceneTables::resetColors() const { return toList(indicatorResetColors); }

// One map per effect, in table order, so an effect's position matches the effect index used by
// lightingFromDevice.
QVariant SceneTables::effects() const
{
    QVariantList list;
    for (const Effect &e : MouseTables::effects)
        list << QVariantMap{{QStringLiteral("number"), e.number},
                            {QStringLiteral("label"), e.label},
                            {QStringLiteral("word"), text(e.word)},
                            // [fastest, slowest] device value, null for an effect without speed
                            {QStringLiteral("speed"), e.hasSpeed() ? QVariant(QVariantList{e.fastest, e.slowest})
                                                                   : QVariant::fromValue(nullptr)},
                            {QStringLiteral("brightness"), e.brightness},
                            {QStringLiteral("colors"), e.colors}};
    return list;
}

// The defaults the lighting page restores, as a map of four named fields.
QVariant SceneTables::lightingReset() const
{
    return QVariantMap{{QStringLiteral("power"), MouseTables::lightingReset.power},
            {QStringLiteral("effect"), MouseTables::lightingReset.effect},
            {QStringLiteral("brightness"), MouseTables::lightingReset.brightness},
            {QStringLiteral("speed"), MouseTables::lightingReset.speed}};
}

// Each action type is exposed under a lowercase name as the byte that byteOf gives, so pages
// compare numbers and never enumerators.
QVariant SceneTables::actionType() const
{
    return QVariantMap{{QStringLiteral("key"), byteOf(ActionType::Key)},
            {QStringLiteral("mouse"), byteOf(ActionType::Mouse)},
            {QStringLiteral("media"), byteOf(ActionType::Media)},
            {QStringLiteral("wheel"), byteOf(ActionType::Wheel)},
            {QStringLiteral("entry8"), byteOf(ActionType::Entry8)},
            {QStringLiteral("dpiSwitch"), byteOf(ActionType::DpiSwitch)},
            {QStringLiteral("macro"), byteOf(ActionType::Macro)},
            {QStringLiteral("fire"), byteOf(ActionType::Fire)},
            {QStringLiteral("led"), byteOf(ActionType::Led)}};
}

// Word and label of each entry, in the order of MouseTables::actionMenu.
QVariant SceneTables::actionMenu() const
{
    QVariantList list;
    for (const MenuEntry &entry : MouseTables::actionMenu)
        list << QVariantMap{{QStringLiteral("word"), text(entry.word)}, {QStringLiteral("label"), entry.label}};
    return list;
}

// These menu numbers are the values menusForCode puts under "action".
int SceneTables::menuKeyboard() const { return MenuKeyboard; }
int SceneTables::menuMouse() const { return MenuMouse; }
int SceneTables::menuMedia() const { return MenuMedia; }
int SceneTables::menuCombo() const { return MenuCombo; }
int SceneTables::menuMacro() const { return MenuMacro; }
int SceneTables::menuFire() const { return MenuFire; }
int SceneTables::menuLed() const { return MenuLed; }

// Each entry also carries its code as a list, ready to store for a button.
QVariant SceneTables::mouseMenu() const
{
    QVariantList list;
    for (const MouseEntry &entry : MouseTables::mouseMenu)
        list << QVariantMap{{QStringLiteral("word"), text(entry.word)},
                            {QStringLiteral("label"), entry.label},
                            {QStringLiteral("code"), toList(entry.code)}};
    return list;
}

// Each media entry gives its usage number next to its word and label.
QVariant SceneTables::mediaMenu() const
{
    QVariantList list;
    for (const MediaEntry &entry : MouseTables::mediaMenu)
        list << QVariantMap{{QStringLiteral("word"), text(entry.word)},
                            {QStringLiteral("label"), entry.label},
                            {QStringLiteral("usage"), entry.usage}};
    return list;
}

// Name tables go through texts, while number tables go through toList.
QVariant SceneTables::modifierNames() const { return texts(MouseTables::modifierNames); }
QVariant SceneTables::fireMouseSources() const { return toList(MouseTables::fireMouseSources); }
int SceneTables::fireDefaultShots() const { return MouseTables::fireDefaultShots; }
int SceneTables::fireDefaultSpeed() const { return MouseTables::fireDefaultSpeed; }
QVariant SceneTables::playModes() const { return texts(MouseTables::playModes); }
QVariant SceneTables::buttonLabels() const { return texts(MouseTables::buttonLabels); }
QVariant SceneTables::buttonEntries() const { return toList(MouseTables::buttonEntries); }
int SceneTables::firstShownButton() const { return MouseTables::firstShownButton; }
int SceneTables::matrixEntries() const { return MouseTables::matrixEntries; }
int SceneTables::macroSlots() const { return MouseTables::macroSlots; }

// Each code is wrapped as a single QVariant, so the result holds one nested list per code instead
// of one run of numbers.
QVariant SceneTables::resetCodes() const
{
    QVariantList codes;
    for (const Code &code : MouseTables::resetCodes)
        codes << QVariant(toList(code));
    return codes;
}

// The DPI helpers take the sensor type first and pass it straight on to MouseTables.
QVariant SceneTables::defaultStages(int type) const { return toList(MouseTables::defaultStages(type)); }
int SceneTables::resetStage(int type) const { return MouseTables::resetStage(type); }
QVariant SceneTables::dpiChoices(int type) const { return toList(MouseTables::dpiChoices(type)); }
int SceneTables::dpiToByte(int type, int dpi) const { return MouseTables::dpiToByte(type, dpi); }
int SceneTables::byteToDpi(int type, int value) const { return MouseTables::byteToDpi(type, value); }

// intsFromList turns the scene's array into ints; the converted result goes back as a list.
QVariant SceneTables::stagesToBytes(int type, const QVariantList &stages) const
{
    return toList(MouseTables::stagesToBytes(type, intsFromList(stages)));
}

QVariant SceneTables::bytesToStages(int type, const QVariantList &bytes) const
{
    return toList(MouseTables::bytesToStages(type, intsFromList(bytes)));
}

// The value is cast to unsigned before the call, so a negative int arrives as a large unsigned
// number.
int SceneTables::lowbit(int value) const { return MouseTables::lowbit(unsigned(value)); }
int SceneTables::pollingChoiceFromRate(int rate) const { return MouseTables::pollingChoiceFromRate(rate); }
int SceneTables::rateFromPollingChoice(int choice) const { return MouseTables::rateFromPollingChoice(choice); }
int SceneTables::stageChoiceFromStage(int stage) const { return MouseTables::stageChoiceFromStage(stage); }

// Each pair of calls converts one way and back between device options and the steps the pages
// show; speed also depends on the effect.
int SceneTables::brightnessStepFromOption(int option1) const { return MouseTables::brightnessStepFromOption(option1); }
int SceneTables::optionFromBrightnessStep(int step) const { return MouseTables::optionFromBrightnessStep(step); }
int SceneTables::speedStepFromOption(int effect, int option2) const { return MouseTables::speedStepFromOption(effect, option2); }
int SceneTables::optionFromSpeedStep(int effect, int step) const { return MouseTables::optionFromSpeedStep(effect, step); }

// Turns the three device numbers into a Lighting and exposes it under the keys power, effectIndex,
// brightness and speed.
QVariant SceneTables::lightingFromDevice(int effect, int option1, int option2) const
{
    const Lighting shown = MouseTables::lightingFromDevice(effect, option1, option2);
    return QVariantMap{{QStringLiteral("power"), shown.power},
            {QStringLiteral("effectIndex"), shown.effectIndex},
            {QStringLiteral("brightness"), shown.brightness},
            {QStringLiteral("speed"), shown.speed}};
}

// The reverse of lightingFromDevice, returned as the list of device numbers.
QVariant SceneTables::lightingToDevice(bool power, int effect, int brightnessStep, int speedStep) const
{
    return toList(MouseTables::lightingToDevice(power, effect, brightnessStep, speedStep));
}

// Converts between a fire speed step and the device's interval, one direction each.
int SceneTables::fireInterval(int speedStep) const { return MouseTables::fireInterval(speedStep); }
int SceneTables::fireSpeedStep(int interval) const { return MouseTables::fireSpeedStep(interval); }
QVariant SceneTables::keyCode(int usage) const { return toList(MouseTables::keyCode(usage)); }

// Builds a button code from a modifier choice and two keys; the result is a list like every other
// code builder here.
QVariant SceneTables::comboCode(int modifierChoice, int key2, int key3) const
{
    return toList(MouseTables::comboCode(modifierChoice, key2, key3));
}

QVariant SceneTables::mediaCode(int entry) const { return toList(MouseTables::mediaCode(entry)); }

QVariant SceneTables::fireCode(int source, int speedStep, int shots) const
{
    return toList(MouseTables::fireCode(source, speedStep, shots));
}

QVariant SceneTables::macroCode(int playMode, int slot) const { return toList(MouseTables::macroCode(playMode, slot)); }
QVariant SceneTables::ledCode() const { return toList(MouseTables::ledCode()); }

// The map always has "action". Other keys are added only for that action's fields, so LED and
// no-menu codes give the action alone, and a combo gives modifier, key and key2.
QVariant SceneTables::menusForCode(const QVariantList &code) const
{
    const Shown shown = MouseTables::menusForCode(codeFromList(code));
    QVariantMap map{{QStringLiteral("action"), int(shown.action)}};
    const auto add = [&map](const char *field, int value) { map.insert(QLatin1String(field), value); };
    switch (shown.action) {
    case MenuKeyboard:
        add("key", shown.key);
        break;
    case MenuCombo:
        add("modifier", shown.modifier);
        add("key", shown.key);
        add("key2", shown.key2);
        break;
    case MenuMouse:
        add("mouse", shown.mouse);
        break;
    case MenuMedia:
        add("media", shown.media);
        break;
    case MenuFire:
        add("source", shown.source);
        add("mouseSource", shown.mouseSource);
        add("speed", shown.speed);
        add("shots", shown.shots);
        break;
    case MenuMacro:
        add("playMode", shown.playMode);
        add("slot", shown.slot);
        break;
    case MenuLed:
    case NoMenu:
        break;
    }
    return map;
}

// Each code in the scene's list is converted through codeFromList; the result comes back as one
// flat list.
QVariant SceneTables::flattenCodes(const QVariantList &codes) const
{
    std::vector<Code> list;
    for (const QVariant &code : codes)
        list.push_back(codeFromList(code.toList()));
    return toList(MouseTables::flattenCodes(list));
}

// Only usages from 1 up to just below firstMouseButton have a key name; 0, negative and
// mouse-button usages give an empty string.
QString SceneTables::keyName(int usage) const
{
    return usage > 0 && usage < KeyTable::firstMouseButton ? KeyTable::name(quint8(usage)) : QString();
}

// Usages from firstMouseButton through the next mouseButtonCount - 1 values are named; any other
// usage gives an empty string.
QString SceneTables::mouseButtonName(int usage) const
{
    return usage >= KeyTable::firstMouseButton && usage < KeyTable::firstMouseButton + KeyTable::mouseButtonCount
               ? KeyTable::name(quint8(usage))
               : QString();
}
