// SPDX-License-Identifier: GPL-2.0-or-later
#include "MouseState.h"

#include "ActionWords.h"
#include "CliSession.h"
#include "MacroSteps.h"
#include "bridge/MacroSlots.h"
#include "device/MouseTables.h"
#include "device/WireCommands.h"
#include "storage/MacroCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <array>

namespace {

// The key matrix has sixteen entries of four code bytes each, 64 bytes in all.
constexpr int matrixEntries = 16;

// Three values make one colour in lower-case hex, e.g. 255, 0, 16 gives "#ff0010". A trailing
// incomplete triple is dropped.
QStringList colourTexts(const QVariantList &values)
{
    QStringList colours;
    for (int i = 0; i + 2 < values.size(); i += 3)
        colours << QStringLiteral("#%1%2%3")
                       .arg(values[i].toInt(), 2, 16, QLatin1Char('0'))
                       .arg(values[i + 1].toInt(), 2, 16, QLatin1Char('0'))
                       .arg(values[i + 2].toInt(), 2, 16, QLatin1Char('0'));
    return colours;
}

template <std::size_t N>
QVariantList listOf(const std::array<uchar, N> &bytes)
{
    QVariantList list;
    for (uchar b : bytes)
        list << int(b);
    return list;
}

// Arrays and objects become one-line JSON; other values become their plain text.
QString compact(const QJsonValue &value)
{
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return value.toVariant().toString();
}

} // namespace

// ---- The mouse's value tables ------------------------------------------

int StateReader::rateHz(int rateByte) const
{
    // The rate byte maps to a polling choice, and that choice's table entry gives the hertz.
    return MouseTables::pollingRates[std::size_t(MouseTables::pollingChoiceFromRate(rateByte))].hertz;
}

QVariantList StateReader::stagesOf(int type, const QVariantList &bytes) const
{
    // Only an eight-byte DPI list is decoded. Any other size gives an empty list, so dpiStages
    // shows empty.
    return bytes.size() == 8 ? MouseTables::toList(MouseTables::bytesToStages(type, MouseTables::intsFromList(bytes)))
                             : QVariantList();
}

QString StateReader::effectWord(int effect) const
{
    const MouseTables::Effect *entry = MouseTables::effect(effect);
    // Effect 0, or a number the table does not know, reads as "off".
    return effect == 0 || !entry ? QStringLiteral("off") : QLatin1String(entry->word);
}

int StateReader::effectNumber(const QString &word) const { return MouseTables::effectNumber(word); }

QVariantList StateReader::dpiChoices(int type) const { return MouseTables::toList(MouseTables::dpiChoices(type)); }

QVariantList StateReader::stageBytes(int type, const QVariantList &stages) const
{
    return MouseTables::toList(MouseTables::stagesToBytes(type, MouseTables::intsFromList(stages)));
}

QVariantList StateReader::lightingBytes(int effect, int brightness, int speed) const
{
    // The enable flag is set for any nonzero effect.
    return MouseTables::toList(MouseTables::lightingToDevice(effect != 0, effect, brightness, speed));
}

namespace {

void lightingSteps(const QVariantList &effect, int &brightness, int &speed)
{
    // Missing effect bytes read as 0 through value().
    const MouseTables::Lighting shown
        = MouseTables::lightingFromDevice(effect.value(0).toInt(), effect.value(1).toInt(), effect.value(2).toInt());
    brightness = shown.brightness;
    speed = shown.speed;
}

// The entry indexes the reset table unchecked. Callers pass 0 to 15 only.
QVariantList resetCode(int entry) { return MouseTables::toList(MouseTables::resetCodes[std::size_t(entry)]); }

int buttonOfEntry(int entry) { return MouseTables::buttonOfEntry(entry); }

} // namespace

// ---- Reading ----------------------------------------------------------

QList<QVariantList> StateReader::profileCodes()
{
    // A stored definition is used only when it has exactly four values; otherwise the entry's
    // reset code stands in. Values become plain ints so they compare equal to codes read from the
    // mouse.
    QList<QVariantList> codes;
    for (int entry = 0; entry < matrixEntries; ++entry) {
        QVariantList code = s.settings().getKeydefine(entry);
        if (code.size() != 4)
            code = resetCode(entry);
        for (QVariant &value : code)
            value = value.toInt();
        codes << code;
    }
    return codes;
}

QString StateReader::macroNameForSlot(int slot)
{
    // Library file names lose their four-character extension. The first macro whose configuration
    // starts with this slot number wins, and the result is empty when none does.
    for (QString name : s.macros().getMacroIniNames()) {
        name.chop(4);
        const QVariantList config = s.macros().loadMacroIniConfig(name);
        if (!config.isEmpty() && config.first().toInt() == slot)
            return name;
    }
    return {};
}

// The state is reset, and the profile is shown 1-based. Only a failed sensor-type read fails the
// whole read; every other value comes from the program's stored copy of the profile.
bool StateReader::readProfile(MouseState &state)
{
    DeviceSettings &d = s.settings();
    state = MouseState();
    state.profile = s.currentProfile() + 1;
    if (!d.readSensorType(state.sensorType))
        return false;
    state.rateByte = d.ui_81H_GetReportRate().toInt();
    state.dpiBytes = d.ui_91H_GetDPISet();
    state.stage = d.ui_8BH_GetCurrentDPIStage().toInt();
    state.indicator = d.ui_90H_GetLED8StageColor(1);
    state.palette = d.ui_90H_GetLED8StageColor(0);
    state.effect = d.ui_8DH_GetRGBLedEffect();
    state.codes = profileCodes();
    state.scrollSwap = d.getScrollPinSwap();
    state.cursorSpeed = int(s.pointer().getCursorSpeed());
    state.scrollLines = int(s.pointer().getVerticalScrollLines());
    state.doubleClick = int(s.pointer().getDoubleClickSpeed());
    readMacros(state, false);
    return true;
}

// The eight queries run in order, and the || chain stops at the first one that fails, leaving
// later fields unread. The final outcome check also catches failures in the macro reads that
// follow.
bool StateReader::readDevice(MouseState &state)
{
    Hid_Thread &hid = s.hid();
    state = MouseState();
    state.fromDevice = true;
    state.profile = s.currentProfile() + 1;
    uchar type = 0, option1 = 0, option2 = 0, rate = 0, stage = 0, stages = 0;
    std::array<uchar, 8> dpi{};
    std::array<uchar, 24> indicator{}, palette{};
    uchar effect = 0, effect1 = 0, effect2 = 0;
    std::array<uchar, 64> matrix{};
    if (!hid.hid_83H_GetFunctionOption(type, option1, option2) || !hid.hid_81H_GetReportRate(rate)
        || !hid.hid_8BH_GetCurrentDPIStage(stage) || !hid.hid_91H_GetDPISet(stages, dpi.data())
        || !hid.hid_90H_GetLED8StageColor(1, indicator.data()) || !hid.hid_90H_GetLED8StageColor(0, palette.data())
        || !hid.hid_8DH_GetRGBLedEffect(effect, effect1, effect2) || !hid.hid_92H_GetKeyMatrix(matrix.data()))
        return false;
    state.sensorType = type;
    // Scroll swap is one bit of the first function option byte.
    state.scrollSwap = option1 & Wire::FunctionOptions::scrollSwap;
    state.rateByte = rate;
    state.stage = stage;
    state.dpiBytes = listOf(dpi);
    state.indicator = listOf(indicator);
    state.palette = listOf(palette);
    state.effect = {int(effect), int(effect1), int(effect2)};
    // Entry i takes matrix bytes 4i to 4i+3, e.g. entry 2 takes bytes 8 to 11.
    for (int entry = 0; entry < matrixEntries; ++entry)
        state.codes << QVariantList{int(matrix[std::size_t(entry * 4)]), int(matrix[std::size_t(entry * 4 + 1)]),
                                    int(matrix[std::size_t(entry * 4 + 2)]), int(matrix[std::size_t(entry * 4 + 3)])};
    // The desktop's pointer settings are not the mouse's; they show as they are.
    state.cursorSpeed = int(s.pointer().getCursorSpeed());
    state.scrollLines = int(s.pointer().getVerticalScrollLines());
    state.doubleClick = int(s.pointer().getDoubleClickSpeed());
    readMacros(state, true);
    return s.hid().outcome().failure == Hid_Thread::Failure::None;
}

// Each slot is read once, even when several buttons play it; a negative slot means the code is not
// a macro. From the mouse, slot numbers go out 1-based, and a failed read ends the loop, leaving
// later slots out. From the profile, a slot without a library macro is kept with empty lines.
void StateReader::readMacros(MouseState &state, bool fromDevice)
{
    for (const QVariantList &code : state.codes) {
        const int slot = MacroSlots::slotOf(code);
        if (slot < 0 || state.macros.contains(slot))
            continue;
        MouseState::Macro macro;
        macro.name = macroNameForSlot(slot);
        if (fromDevice) {
            std::array<uchar, 128> bytes{};
            if (!s.hid().hid_93H_GetMacroKey(uchar(slot + 1), bytes.data()))
                return;
            macro.bytes = QList<unsigned char>(bytes.begin(), bytes.end());
            macro.lines = MacroSteps::linesFromSlot(macro.bytes, macro.playCount);
        } else if (!macro.name.isEmpty()) {
            macro.lines = s.macros().loadMacroIni(macro.name);
            // The play count is the configuration's second value, 1 when absent, kept to sixteen
            // bits.
            macro.playCount = s.macros().loadMacroIniConfig(macro.name).value(1, 1).toInt() & 0xFFFF;
            // The bytes the upload puts into the slot, as the mouse would answer them.
            QList<uchar> encoded = MacroCodec::macroIncode(macro.lines, MacroCodec::mouseDeviceId);
            // The header takes the play count high byte first. Zero padding to 128 bytes makes
            // these bytes comparable with a slot read from the mouse.
            encoded[0] = uchar(macro.playCount >> 8);
            encoded[1] = uchar(macro.playCount);
            encoded.resize(128, 0);
            macro.bytes = QList<unsigned char>(encoded.begin(), encoded.end());
        }
        state.macros.insert(slot, macro);
    }
}

// ---- Output -------------------------------------------------------------

QString StateReader::actionWords(const MouseState &state, int entry)
{
    const QVariantList &code = state.codes.at(entry);
    const int slot = MacroSlots::slotOf(code);
    // The play count is -1 for codes that are not macros. A slot without a library name shows as
    // "slot N", with N 1-based.
    const int count = slot >= 0 ? state.macros.value(slot).playCount : -1;
    return describeAction(code, [this](int slot) {
        const QString name = macroNameForSlot(slot);
        return name.isEmpty() ? QStringLiteral("slot %1").arg(slot + 1) : name;
    }, count);
}

QJsonObject StateReader::toJson(const MouseState &state)
{
    QJsonArray buttons;
    for (int entry = 0; entry < state.codes.size(); ++entry) {
        const int button = buttonOfEntry(entry);
        // A button number of 0 means the entry has no physical button, and it shows as null.
        buttons.append(QJsonObject{{QStringLiteral("entry"), entry},
                                   {QStringLiteral("button"), button ? QJsonValue(button) : QJsonValue()},
                                   {QStringLiteral("action"), actionWords(state, entry)},
                                   {QStringLiteral("code"), QJsonArray::fromVariantList(state.codes.at(entry))}});
    }
    // Brightness and speed are added only when all three effect bytes are present.
    QJsonObject lighting{{QStringLiteral("effect"), effectWord(state.effect.value(0).toInt())}};
    if (state.effect.size() == 3) {
        int brightness = 0, speed = 0;
        lightingSteps(state.effect, brightness, speed);
        lighting.insert(QStringLiteral("brightness"), brightness);
        lighting.insert(QStringLiteral("speed"), speed);
    }
    QJsonArray macros;
    for (auto it = state.macros.begin(); it != state.macros.end(); ++it)
        macros.append(QJsonObject{{QStringLiteral("slot"), it.key() + 1},
                                  {QStringLiteral("name"), it->name.isEmpty() ? QJsonValue() : QJsonValue(it->name)},
                                  {QStringLiteral("playCount"), it->playCount},
                                  {QStringLiteral("steps"), MacroSteps::fromLines(it->lines)}});
    return QJsonObject{
        {QStringLiteral("schema"), MouseState::schema},
        {QStringLiteral("source"), state.fromDevice ? QStringLiteral("device") : QStringLiteral("profile")},
        {QStringLiteral("profile"), state.profile},
        {QStringLiteral("sensorType"), state.sensorType},
        {QStringLiteral("reportRate"), rateHz(state.rateByte)},
        {QStringLiteral("dpiStages"), QJsonArray::fromVariantList(stagesOf(state.sensorType, state.dpiBytes))},
        {QStringLiteral("currentStage"), state.stage},
        {QStringLiteral("dpiColors"), QJsonArray::fromStringList(colourTexts(state.indicator))},
        {QStringLiteral("lighting"), lighting},
        {QStringLiteral("colors"), QJsonArray::fromStringList(colourTexts(state.palette))},
        {QStringLiteral("buttons"), buttons},
        {QStringLiteral("macros"), macros},
        {QStringLiteral("scrollSwap"), state.scrollSwap},
        {QStringLiteral("cursorSpeed"), state.cursorSpeed},
        {QStringLiteral("scrollLines"), state.scrollLines},
        {QStringLiteral("doubleClick"), state.doubleClick},
    };
}

QStringList StateReader::toText(const MouseState &state)
{
    const QJsonObject json = toJson(state);
    QStringList lines;
    // The profile shows as two digits, e.g. profile 3 as "P03".
    const QString profile = QStringLiteral("P%1").arg(state.profile, 2, 10, QLatin1Char('0'));
    lines << (state.fromDevice ? QStringLiteral("Read from: the mouse (profile %1 is current)").arg(profile)
                               : QStringLiteral("Read from: profile %1, the copy the program keeps (show --device "
                                                "asks the mouse)").arg(profile));
    lines << QStringLiteral("Profile: %1").arg(profile);
    lines << QStringLiteral("Sensor type: %1").arg(state.sensorType);
    lines << QStringLiteral("Report rate: %1 Hz").arg(rateHz(state.rateByte));
    QStringList stageTexts;
    for (const QVariant &dpi : stagesOf(state.sensorType, state.dpiBytes))
        stageTexts << (dpi.toInt() ? dpi.toString() : QStringLiteral("off"));
    lines << QStringLiteral("DPI stages: %1 (current: %2)").arg(stageTexts.join(QLatin1Char(' '))).arg(state.stage);
    lines << QStringLiteral("DPI colours: %1").arg(colourTexts(state.indicator).join(QLatin1Char(' ')));
    const QJsonObject lighting = json.value(QStringLiteral("lighting")).toObject();
    QString lightingText = lighting.value(QStringLiteral("effect")).toString();
    // Brightness and speed are printed only when the effect is not off.
    if (state.effect.size() == 3 && state.effect.first().toInt() != 0)
        lightingText += QStringLiteral(", brightness %1, speed %2")
                            .arg(lighting.value(QStringLiteral("brightness")).toInt())
                            .arg(lighting.value(QStringLiteral("speed")).toInt());
    lines << QStringLiteral("Lighting: %1").arg(lightingText);
    lines << QStringLiteral("Colours: %1").arg(colourTexts(state.palette).join(QLatin1Char(' ')));
    lines << QStringLiteral("Buttons:");
    for (int entry = 0; entry < state.codes.size(); ++entry) {
        const int button = buttonOfEntry(entry);
        // The entry is right-aligned in two columns, and entries without a button get blank
        // padding, so the actions line up.
        lines << QStringLiteral("  %1 %2  %3")
                     .arg(entry, 2)
                     .arg(button ? QStringLiteral("(button %1)").arg(button) : QStringLiteral("          "))
                     .arg(actionWords(state, entry));
    }
    for (auto it = state.macros.begin(); it != state.macros.end(); ++it)
        lines << QStringLiteral("Macro slot %1: %2").arg(it.key() + 1).arg(MacroSteps::fromLines(it->lines));
    lines << QStringLiteral("Scroll swap: %1").arg(state.scrollSwap ? QStringLiteral("on") : QStringLiteral("off"));
    lines << QStringLiteral("Cursor speed: %1, scroll lines: %2, double-click: %3")
                 .arg(state.cursorSpeed)
                 .arg(state.scrollLines)
                 .arg(state.doubleClick);
    return lines;
}

QStringList StateReader::differences(const MouseState &profile, const MouseState &device)
{
    // Fields are compared in their JSON form, so two rate bytes the mouse shows as the same hertz
    // count as equal. Buttons are compared by raw code, and only for entries both states have.
    const QJsonObject a = toJson(profile), b = toJson(device);
    QStringList lines;
    const auto line = [&lines](const QString &what, const QJsonValue &left, const QJsonValue &right) {
        if (left != right)
            lines << QStringLiteral("%1: profile %2, mouse %3").arg(what, compact(left), compact(right));
    };
    for (const char *key : {"sensorType", "reportRate", "dpiStages", "currentStage", "dpiColors", "lighting", "colors", "scrollSwap"})
        line(QLatin1String(key), a.value(QLatin1String(key)), b.value(QLatin1String(key)));
    for (int entry = 0; entry < profile.codes.size() && entry < device.codes.size(); ++entry)
        if (profile.codes.at(entry) != device.codes.at(entry))
            lines << QStringLiteral("button entry %1: profile %2, mouse %3")
                         .arg(entry)
                         .arg(actionWords(profile, entry), actionWords(device, entry));
    // Slots compare by the bytes the mouse holds, which is all it keeps of a macro.
    for (auto it = profile.macros.begin(); it != profile.macros.end(); ++it)
        if (device.macros.contains(it.key()) && device.macros.value(it.key()).bytes != it->bytes)
            lines << QStringLiteral("macro slot %1: profile \"%2\" (%3), mouse %4")
                         .arg(it.key() + 1)
                         .arg(it->name, MacroSteps::fromLines(it->lines),
                              MacroSteps::fromLines(device.macros.value(it.key()).lines));
    return lines;
}

// ---- Documents ------------------------------------------------------------

namespace {

// Only a JSON number that is whole and lies within low to high passes, so 2.5 or "3" fail. number
// is written only on success.
bool wholeNumber(const QJsonValue &value, int low, int high, int &number)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    if (d != double(qint64(d)) || d < low || d > high)
        return false;
    number = int(d);
    return true;
}

bool colourTable(const QJsonValue &value, QVariantList &out)
{
    // Exactly eight strings of the form "#rrggbb" pass. out is written only when all eight are
    // valid, so a bad table leaves the target as it was.
    const QJsonArray colours = value.toArray();
    if (!value.isArray() || colours.size() != 8)
        return false;
    QVariantList bytes;
    for (const QJsonValue &colour : colours) {
        const QString text = colour.toString();
        bool ok = false;
        const uint rgb = text.mid(1).toUInt(&ok, 16);
        if (!colour.isString() || text.size() != 7 || !text.startsWith(QLatin1Char('#')) || !ok)
            return false;
        bytes << int((rgb >> 16) & 0xFF) << int((rgb >> 8) & 0xFF) << int(rgb & 0xFF);
    }
    out = bytes;
    return true;
}

} // namespace

// wanted starts as base, and only the keys present change it. The first invalid value returns its
// message, and wanted may then hold changes made before that point. An empty return means success.
QString StateReader::fromJson(const QJsonObject &document, const MouseState &base, MouseState &wanted)
{
    wanted = base;
    static const QStringList known = {
        QStringLiteral("schema"),      QStringLiteral("source"),      QStringLiteral("profile"),
        QStringLiteral("sensorType"),  QStringLiteral("reportRate"),  QStringLiteral("dpiStages"),
        QStringLiteral("currentStage"), QStringLiteral("dpiColors"),  QStringLiteral("lighting"),
        QStringLiteral("colors"),      QStringLiteral("buttons"),     QStringLiteral("macros"),
        QStringLiteral("scrollSwap"),  QStringLiteral("cursorSpeed"), QStringLiteral("scrollLines"),
        QStringLiteral("doubleClick")};
    // Any unknown top-level key rejects the whole document. source and profile are accepted but
    // never applied, so the output of toJson reads back in.
    for (auto it = document.begin(); it != document.end(); ++it)
        if (!known.contains(it.key()))
            return QStringLiteral("unknown key \"%1\"").arg(it.key());
    int number = 0;
    if (document.contains(QStringLiteral("schema"))) {
        if (!wholeNumber(document.value(QStringLiteral("schema")), 1, 1 << 30, number))
            return QStringLiteral("schema must be a whole number from 1");
        if (number > MouseState::schema)
            return QStringLiteral("schema %1 is newer than this tool reads (%2)").arg(number).arg(MouseState::schema);
    }
    if (document.contains(QStringLiteral("reportRate"))) {
        // Hertz map to the rate byte, e.g. 250 maps to 4. The range check passes 300, but the map
        // does not.
        static const QMap<int, int> bytes = {{125, 8}, {250, 4}, {500, 2}, {1000, 1}};
        if (!wholeNumber(document.value(QStringLiteral("reportRate")), 125, 1000, number) || !bytes.contains(number))
            return QStringLiteral("reportRate must be 125, 250, 500 or 1000");
        // A byte the mouse shows as the same rate stays as it is.
        if (rateHz(base.rateByte) != number)
            wanted.rateByte = bytes.value(number);
    }
    // Stages start as base's, so the stage check below also works when dpiStages is absent.
    QVariantList stages = stagesOf(base.sensorType, base.dpiBytes);
    if (document.contains(QStringLiteral("dpiStages"))) {
        const QJsonArray list = document.value(QStringLiteral("dpiStages")).toArray();
        const QVariantList offered = dpiChoices(base.sensorType);
        if (!document.value(QStringLiteral("dpiStages")).isArray() || list.isEmpty() || list.size() > 8)
            return QStringLiteral("dpiStages must list one to eight stages");
        stages.clear();
        for (const QJsonValue &value : list) {
            if (!wholeNumber(value, 0, 1 << 20, number) || !offered.contains(number))
                return QStringLiteral("dpiStages: %1 is not offered by sensor type %2")
                    .arg(value.toVariant().toString())
                    .arg(base.sensorType);
            stages << number;
        }
        // Missing stages are filled with 0 (off) up to eight, e.g. [800, 1600] becomes 800, 1600
        // and six zeros.
        while (stages.size() < 8)
            stages << 0;
        // The bytes are rebuilt only when the stages differ, so unchanged input keeps base's bytes
        // exactly.
        if (stages != stagesOf(base.sensorType, base.dpiBytes))
            wanted.dpiBytes = stageBytes(base.sensorType, stages);
    }
    if (document.contains(QStringLiteral("currentStage"))) {
        if (!wholeNumber(document.value(QStringLiteral("currentStage")), 1, 8, number))
            return QStringLiteral("currentStage must be 1 to 8");
        wanted.stage = number;
    }
    // Runs only when either DPI key is given. Example: dpiStages [800, 1600] with a base stage of
    // 3 fails, because stage 3 is now 0. When dpiStages is absent, it also needs base's bytes to
    // decode to eight stages.
    if (stages.size() == 8 && wanted.stage >= 1 && stages.at(wanted.stage - 1).toInt() == 0
        && (document.contains(QStringLiteral("currentStage")) || document.contains(QStringLiteral("dpiStages"))))
        return QStringLiteral("currentStage %1 is off; choose a stage that has a DPI value").arg(wanted.stage);
    // dpiColors fill indicator and colors fill palette.
    for (const char *key : {"dpiColors", "colors"}) {
        const QString name = QLatin1String(key);
        if (document.contains(name)
            && !colourTable(document.value(name), name == QLatin1String("colors") ? wanted.palette : wanted.indicator))
            return QStringLiteral("%1 must list eight colours \"#rrggbb\"").arg(name);
    }
    if (document.contains(QStringLiteral("lighting"))) {
        const QJsonObject lighting = document.value(QStringLiteral("lighting")).toObject();
        const QString word = lighting.value(QStringLiteral("effect")).toString();
        // Any word other than "off" that maps to 0 is rejected. A non-object lighting value reads
        // as an empty object, whose empty effect word also fails.
        const int effect = word == QLatin1String("off") ? 0 : effectNumber(word);
        if (!document.value(QStringLiteral("lighting")).isObject() || (effect == 0 && word != QLatin1String("off")))
            return QStringLiteral("lighting.effect must be off or an effect of \"set --help\"");
        for (auto it = lighting.begin(); it != lighting.end(); ++it)
            if (it.key() != QLatin1String("effect") && it.key() != QLatin1String("brightness") && it.key() != QLatin1String("speed"))
                return QStringLiteral("unknown key \"lighting.%1\"").arg(it.key());
        // Brightness and speed default to base's steps, so a document that changes only the effect
        // keeps them. wholeNumber writes straight into whichever one is named.
        int brightness = 0, speed = 0;
        if (base.effect.size() == 3)
            lightingSteps(base.effect, brightness, speed);
        for (const char *key : {"brightness", "speed"}) {
            const QString name = QLatin1String(key);
            if (lighting.contains(name)
                && !wholeNumber(lighting.value(name), 0, 7, name == QLatin1String("speed") ? speed : brightness))
                return QStringLiteral("lighting.%1 must be 0 to 7").arg(name);
        }
        // An effect without brightness or speed ignores those steps, as the lighting page does.
        const QVariantList bytes = lightingBytes(effect, brightness, speed);
        // The effect bytes change only when they differ from base's.
        if (bytes != base.effect)
            wanted.effect = bytes;
    }
    if (document.contains(QStringLiteral("buttons"))) {
        if (!document.value(QStringLiteral("buttons")).isArray())
            return QStringLiteral("buttons must be a list");
        QSet<int> seen;
        // A non-object button reads as empty, so its missing entry fails. Each entry from 0 to 15
        // may appear only once, and its code must hold exactly four numbers from 0 to 255.
        for (const QJsonValue &value : document.value(QStringLiteral("buttons")).toArray()) {
            const QJsonObject button = value.toObject();
            int entry = 0;
            if (!wholeNumber(button.value(QStringLiteral("entry")), 0, matrixEntries - 1, entry) || seen.contains(entry))
                return QStringLiteral("each button needs its own entry, 0 to 15");
            seen.insert(entry);
            const QJsonArray code = button.value(QStringLiteral("code")).toArray();
            QVariantList numbers;
            for (const QJsonValue &byte : code) {
                if (!wholeNumber(byte, 0, 255, number))
                    break;
                numbers << number;
            }
            if (code.size() != 4 || numbers.size() != 4)
                return QStringLiteral("button entry %1: code must be four numbers 0 to 255").arg(entry);
            // A changed code that plays a slot needs a library macro in that slot. An unchanged
            // code passes without one. base.codes must hold all sixteen entries.
            const int slot = MacroSlots::slotOf(numbers);
            if (slot >= 0 && numbers != base.codes.at(entry) && macroNameForSlot(slot).isEmpty())
                return QStringLiteral("button entry %1: no macro of the library is in slot %2 (use bind ... macro NAME)")
                    .arg(entry)
                    .arg(slot + 1);
            // Entries left out of the list keep base's codes.
            wanted.codes[entry] = numbers;
        }
    }
    if (document.contains(QStringLiteral("scrollSwap"))) {
        if (!document.value(QStringLiteral("scrollSwap")).isBool())
            return QStringLiteral("scrollSwap must be true or false");
        wanted.scrollSwap = document.value(QStringLiteral("scrollSwap")).toBool();
    }
    // Each pointer setting is checked from 0 to 10 and written straight into wanted through its
    // pointer.
    for (const auto &[key, target] : {std::pair<const char *, int *>{"cursorSpeed", &wanted.cursorSpeed},
                                      {"scrollLines", &wanted.scrollLines},
                                      {"doubleClick", &wanted.doubleClick}}) {
        const QString name = QLatin1String(key);
        if (document.contains(name) && !wholeNumber(document.value(name), 0, 10, *target))
            return QStringLiteral("%1 must be 0 to 10").arg(name);
    }
    return {};
}
