// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The scene's `MouseTables` singleton: device/MouseTables and device/KeyTable
// as the pages call them, with the same names. Tables are lists of numbers
// and of maps; a code is a list of four numbers. Built into the scene's QML
// module (URI `modules`), so a page reaches it with `import modules`.
// Lists and maps go out as plain values: the scene treats them as JavaScript
// arrays and objects.
class SceneTables : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MouseTables)
    QML_SINGLETON

    // Sensor page.
    Q_PROPERTY(int stageCount READ stageCount CONSTANT)
    Q_PROPERTY(int stageOff READ stageOff CONSTANT)
    Q_PROPERTY(QVariant pollingLabels READ pollingLabels CONSTANT)
    Q_PROPERTY(QVariant indicatorResetColors READ resetColors CONSTANT)
    // Lighting page.
    Q_PROPERTY(QVariant colorResetTable READ resetColors CONSTANT)
    Q_PROPERTY(QVariant effects READ effects CONSTANT)
    Q_PROPERTY(QVariant lightingReset READ lightingReset CONSTANT)
    // Button assignment page.
    Q_PROPERTY(QVariant actionType READ actionType CONSTANT)
    Q_PROPERTY(QVariant actionMenu READ actionMenu CONSTANT)
    Q_PROPERTY(int menuKeyboard READ menuKeyboard CONSTANT)
    Q_PROPERTY(int menuMouse READ menuMouse CONSTANT)
    Q_PROPERTY(int menuMedia READ menuMedia CONSTANT)
    Q_PROPERTY(int menuCombo READ menuCombo CONSTANT)
    Q_PROPERTY(int menuMacro READ menuMacro CONSTANT)
    Q_PROPERTY(int menuFire READ menuFire CONSTANT)
    Q_PROPERTY(int menuLed READ menuLed CONSTANT)
    Q_PROPERTY(QVariant mouseMenu READ mouseMenu CONSTANT)
    Q_PROPERTY(QVariant mediaMenu READ mediaMenu CONSTANT)
    Q_PROPERTY(QVariant modifierNames READ modifierNames CONSTANT)
    Q_PROPERTY(QVariant fireMouseSources READ fireMouseSources CONSTANT)
    Q_PROPERTY(int fireDefaultShots READ fireDefaultShots CONSTANT)
    Q_PROPERTY(int fireDefaultSpeed READ fireDefaultSpeed CONSTANT)
    Q_PROPERTY(QVariant playModes READ playModes CONSTANT)
    Q_PROPERTY(QVariant buttonLabels READ buttonLabels CONSTANT)
    Q_PROPERTY(QVariant buttonEntries READ buttonEntries CONSTANT)
    Q_PROPERTY(int firstShownButton READ firstShownButton CONSTANT)
    Q_PROPERTY(int matrixEntries READ matrixEntries CONSTANT)
    Q_PROPERTY(int macroSlots READ macroSlots CONSTANT)
    Q_PROPERTY(QVariant resetCodes READ resetCodes CONSTANT)

public:
    explicit SceneTables(QObject *parent = nullptr);

    int stageCount() const;
    int stageOff() const;
    QVariant pollingLabels() const;
    QVariant resetColors() const;
    QVariant effects() const;
    QVariant lightingReset() const;
    QVariant actionType() const;
    QVariant actionMenu() const;
    int menuKeyboard() const;
    int menuMouse() const;
    int menuMedia() const;
    int menuCombo() const;
    int menuMacro() const;
    int menuFire() const;
    int menuLed() const;
    QVariant mouseMenu() const;
    QVariant mediaMenu() const;
    QVariant modifierNames() const;
    QVariant fireMouseSources() const;
    int fireDefaultShots() const;
    int fireDefaultSpeed() const;
    QVariant playModes() const;
    QVariant buttonLabels() const;
    QVariant buttonEntries() const;
    int firstShownButton() const;
    int matrixEntries() const;
    int macroSlots() const;
    QVariant resetCodes() const;

    Q_INVOKABLE QVariant defaultStages(int type) const;
    Q_INVOKABLE int resetStage(int type) const;
    Q_INVOKABLE QVariant dpiChoices(int type) const;
    Q_INVOKABLE int dpiToByte(int type, int dpi) const;
    Q_INVOKABLE int byteToDpi(int type, int value) const;
    Q_INVOKABLE QVariant stagesToBytes(int type, const QVariantList &stages) const;
    Q_INVOKABLE QVariant bytesToStages(int type, const QVariantList &bytes) const;
    Q_INVOKABLE int lowbit(int value) const;
    Q_INVOKABLE int pollingChoiceFromRate(int rate) const;
    Q_INVOKABLE int rateFromPollingChoice(int choice) const;
    Q_INVOKABLE int stageChoiceFromStage(int stage) const;

    Q_INVOKABLE int brightnessStepFromOption(int option1) const;
    Q_INVOKABLE int optionFromBrightnessStep(int step) const;
    Q_INVOKABLE int speedStepFromOption(int effect, int option2) const;
    Q_INVOKABLE int optionFromSpeedStep(int effect, int step) const;
    // {power, effectIndex, brightness, speed}
    Q_INVOKABLE QVariant lightingFromDevice(int effect, int option1, int option2) const;
    Q_INVOKABLE QVariant lightingToDevice(bool power, int effect, int brightnessStep, int speedStep) const;

    Q_INVOKABLE int fireInterval(int speedStep) const;
    Q_INVOKABLE int fireSpeedStep(int interval) const;
    Q_INVOKABLE QVariant keyCode(int usage) const;
    Q_INVOKABLE QVariant comboCode(int modifierChoice, int key2, int key3) const;
    Q_INVOKABLE QVariant mediaCode(int entry) const;
    Q_INVOKABLE QVariant fireCode(int source, int speedStep, int shots) const;
    Q_INVOKABLE QVariant macroCode(int playMode, int slot) const;
    Q_INVOKABLE QVariant ledCode() const;
    // {action} and the fields that action shows (see MouseTables::Shown).
    Q_INVOKABLE QVariant menusForCode(const QVariantList &code) const;
    Q_INVOKABLE QVariant flattenCodes(const QVariantList &codes) const;

    // The key table: the name of a keyboard key's usage, or of a mouse
    // button's (0xF0-0xF4); empty for any other usage.
    Q_INVOKABLE QString keyName(int usage) const;
    Q_INVOKABLE QString mouseButtonName(int usage) const;
};
