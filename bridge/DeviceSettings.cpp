// SPDX-License-Identifier: GPL-2.0-or-later
#include "DeviceSettings.h"

#include "device/Hid_Thread.h"
#include "storage/ProfileStore.h"

#include <QSettings>

#include <array>
#include <vector>

namespace {

// Keys in the current profile. The keys with _J2 are written by the mouse commands, the others by
// the keyboard commands.
const QString reportRateKey = QStringLiteral("sensor/reportRate_J2");
const QString ledTypeKey = QStringLiteral("color/ledType");
const QString keydefinePrefix = QStringLiteral("keydefine/");
const QString userPicturePrefix = QStringLiteral("userPicture/");
const QString colorPrefix = QStringLiteral("color/");
const QString scrollSwapKey = QStringLiteral("keydefine_J2/scrollswap");
const QString stageKey = QStringLiteral("sensor/stage_J2");
const QString ledEffectKey = QStringLiteral("color_J2/ledEffect");
const QString stageColorPrefix = QStringLiteral("color_J2/type");
const QString dpiKey = QStringLiteral("sensor/dpi_J2");
const QString keydefineMousePrefix = QStringLiteral("keydefine_J2/");

// Entry counts: 126 keyboard keys of 4 values each use 504 of the 512-value list, 16 mouse buttons
// of 4 fill the 64-value list, and syncFW reads 5 pictures.
constexpr int keyboardKeys = 126;
constexpr int mouseButtons = 16;
constexpr int userPictures = 5;

// A device buffer from a scene list: zero-filled, element j's low 8 bits at
// byte j. A short list leaves the rest zero.
template <std::size_t N>
std::array<uchar, N> bufferFrom(const QVariantList &list)
{
    // Value-initialised, so bytes past the end of a short list stay zero; elements past N are
    // ignored.
    std::array<uchar, N> buffer{};
    for (std::size_t j = 0; j < N && j < std::size_t(list.size()); ++j)
        buffer[j] = uchar(list.at(qsizetype(j)).toInt() & 0xFF);
    return buffer;
}

template <std::size_t N>
QVariantList listFrom(const std::array<uchar, N> &buffer)
{
    // Always exactly N elements, each an int from 0 to 255.
    QVariantList list;
    list.reserve(qsizetype(N));
    for (uchar byte : buffer)
        list.append(int(byte));
    return list;
}

QVariantList numbers(std::initializer_list<int> values)
{
    QVariantList list;
    for (int value : values)
        list.append(value);
    return list;
}

} // namespace

DeviceSettings::DeviceSettings(Hid_Thread &hid, ProfileStore &profiles) : m_hid(hid), m_profiles(profiles) {}

bool DeviceSettings::keyboardSelected() const { return m_hid.currentDeviceId() == Hid_Thread::keyboardId; }

bool DeviceSettings::mouseSelected() const { return m_hid.currentDeviceId() == Hid_Thread::mouseId; }

QVariant DeviceSettings::stored(const QString &key, const QVariant &fallback) const
{
    // With no stored value the fallback comes back, 0 unless the caller names another.
    return m_profiles.current().value(key, fallback);
}

void DeviceSettings::store(const QString &key, const QVariant &value) { m_profiles.current().setValue(key, value); }

QVariantList DeviceSettings::storedUnsignedList(const QString &key) const
{
    // A key never stored gives the fallback 0, which converts to an empty list. Each element
    // becomes an unsigned number, so a stored "12" comes back as 12.
    QVariantList list = stored(key).toList();
    for (QVariant &element : list)
        element = element.toUInt();
    return list;
}

void DeviceSettings::storeKeyEntries(const QString &prefix, const QVariantList &matrix, int keys)
{
    for (int k = 0; k < keys; ++k)
        store(prefix + QString::number(k), matrix.mid(4 * k, 4));
}

bool DeviceSettings::ui_01H_SetReportRate(uchar rate)
{
    // Only the mouse's rate is kept in the profile; the keyboard's rate is read back from the
    // device in ui_81H.
    if (mouseSelected())
        store(reportRateKey, int(rate));
    return m_hid.hid_01H_SetReportRate(rate);
}

void DeviceSettings::ui_02H_SetCurrentProfile(int profile)
{
    // Choosing the current profile again, or a profile outside 0 to profileCount-1, changes
    // nothing.
    if (profile == m_profiles.currentProfile() || profile < 0 || profile >= ProfileStore::profileCount)
        return;
    m_profiles.setCurrentProfile(profile);
    // The store switches for either device, but only the keyboard is told; the mouse keeps its
    // settings in the profile.
    if (keyboardSelected())
        m_hid.hid_02H_SetCurrentProfile(uchar(profile));
}

bool DeviceSettings::ui_03H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4)
{
    return m_hid.hid_03H_SetKeyboardoption(byte1, byte2, byte3, byte4);
}

bool DeviceSettings::ui_04H_SetButtonSensitivity(uchar sens1, uchar sens2, uchar sens3, uchar sens4)
{
    return m_hid.hid_04H_SetButtonSensitivity(sens1, sens2, sens3, sens4);
}

bool DeviceSettings::ui_07H_SetControlIndicatorLight(uchar effect, uchar frequenty)
{
    return m_hid.hid_07H_SetControlIndicatorLight(effect, frequenty);
}

bool DeviceSettings::ui_08H_SetLEDType(uchar option, uchar effect, uchar speed, uchar light, uchar color,
                                       uchar direction)
{
    // The stored list leaves out option and holds five values, which is the list ui_88H returns.
    store(ledTypeKey, numbers({effect, speed, light, color, direction}));
    return m_hid.hid_08H_SetLEDType(option, effect, speed, light, color, direction);
}

bool DeviceSettings::ui_09H_SetKeyboardMode(uchar mode) { return m_hid.hid_09H_SetKeyboardMode(mode); }

bool DeviceSettings::ui_0DH_SetKeyMatrix(const QVariantList &src512)
{
    // The matrix is split into profile entries first, then sent as a buffer cut or padded to the
    // command's length.
    storeKeyEntries(keydefinePrefix, src512, keyboardKeys);
    auto buffer = bufferFrom<Wire::bulkLength(Wire::Keyboard::SetKeyMatrix)>(src512);
    return m_hid.hid_0DH_SetKeyMatrix(buffer.data());
}

bool DeviceSettings::ui_0EH_SetKeyOnOff(const QVariantList &src21)
{
    // Unlike most sets, the switches are sent only and not kept in the profile.
    auto buffer = bufferFrom<Wire::bulkLength(Wire::Keyboard::SetKeySwitches)>(src21);
    return m_hid.hid_0EH_SetKeyOnOff(buffer.data());
}

bool DeviceSettings::ui_12H_SetUserPicture(uchar index, uchar option, const QVariantList &src512)
{
    store(userPicturePrefix + QString::number(index), src512);
    // Option 255 only stores the picture and reports success without asking the device.
    if (option == 255)
        return true;
    auto buffer = bufferFrom<Wire::bulkLength(Wire::Keyboard::SetUserPicture)>(src512);
    return m_hid.hid_12H_SetUserPicture(index, option, buffer.data());
}

bool DeviceSettings::ui_13H_SetRecoveryData() { return m_hid.hid_13H_SetRecoveryData(); }

bool DeviceSettings::ui_14H_SetColor(uchar index, uchar rValue, uchar gValue, uchar bValue)
{
    // Stored under "color/" plus the index as [r, g, b], which ui_94H returns.
    store(colorPrefix + QString::number(index), numbers({rValue, gValue, bValue}));
    return m_hid.hid_14H_SetColor(index, rValue, gValue, bValue);
}

QString DeviceSettings::ui_80H_GetFWVersion()
{
    QString version;
    // Returns whatever the exchange leaves in the string, which starts empty.
    m_hid.hid_80H_GetFWVersion(version);
    return version;
}

// The keyboard's getters start from zeros, so a failed exchange answers 0.
QVariant DeviceSettings::ui_81H_GetReportRate()
{
    if (mouseSelected())
        return int(uchar(stored(reportRateKey).toUInt() & 0xFF));
    uchar rate = 0;
    m_hid.hid_81H_GetReportRate(rate);
    return int(rate);
}

QVariant DeviceSettings::ui_82H_GetCurrentProfile()
{
    uchar profile = 0;
    m_hid.hid_82H_GetCurrentProfile(profile);
    return int(profile);
}

QVariantList DeviceSettings::ui_83H_GetKeyboardoption()
{
    uchar b1 = 0, b2 = 0, b3 = 0, b4 = 0;
    m_hid.hid_83H_GetKeyboardoption(b1, b2, b3, b4);
    return numbers({b1, b2, b3, b4});
}

QVariantList DeviceSettings::ui_84H_GetButtonSensitivity()
{
    uchar s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    m_hid.hid_84H_GetButtonSensitivity(s1, s2, s3, s4);
    return numbers({s1, s2, s3, s4});
}

// Answered from the profile copy only; the device is not asked.
QVariantList DeviceSettings::ui_88H_GetLEDType() { return stored(ledTypeKey).toList(); }

QVariant DeviceSettings::ui_89H_GetKeyboardMode()
{
    uchar mode = 0;
    m_hid.hid_89H_GetKeyboardMode(mode);
    return int(mode);
}

QVariantList DeviceSettings::ui_8DH_GetKeyMatrix()
{
    // The length comes from the wire command, so the list the scene gets always has that many
    // elements.
    std::array<uchar, Wire::bulkLength(Wire::Keyboard::GetKeyMatrix)> buffer{};
    m_hid.hid_8DH_GetKeyMatrix(buffer.data());
    return listFrom(buffer);
}

QVariantList DeviceSettings::ui_8EH_GetKeyOnOff()
{
    std::array<uchar, Wire::bulkLength(Wire::Keyboard::GetKeySwitches)> buffer{};
    m_hid.hid_8EH_GetKeyOnOff(buffer.data());
    return listFrom(buffer);
}

QVariantList DeviceSettings::ui_91H_GetMacroKey(uchar macroId)
{
    std::array<uchar, Wire::bulkLength(Wire::Keyboard::GetMacro)> buffer{};
    m_hid.hid_91H_GetMacroKey(macroId, buffer.data());
    return listFrom(buffer);
}

QVariantList DeviceSettings::ui_92H_GetUserPicture(uchar index)
{
    // The picture comes from the profile copy, which syncFW refreshes from the keyboard.
    return stored(userPicturePrefix + QString::number(index)).toList();
}

QVariantList DeviceSettings::ui_94H_GetColor(uchar index) { return stored(colorPrefix + QString::number(index)).toList(); }

QVariant DeviceSettings::getSensorType()
{
    int type = 0;
    // An invalid QVariant on failure lets the scene tell "no answer" apart from type 0.
    return readSensorType(type) ? QVariant(type) : QVariant();
}

bool DeviceSettings::readSensorType(int &type)
{
    uchar answered = 0, option1 = 0, option2 = 0;
    // Only the first answered byte is the sensor type; the two options are discarded.
    if (!m_hid.hid_83H_GetFunctionOption(answered, option1, option2))
        return false;
    type = answered;
    return true;
}

bool DeviceSettings::setScrollPinSwap(bool isSwap)
{
    // Stored before the device is asked, so the profile holds the choice even when the reads below
    // fail.
    store(scrollSwapKey, isSwap);
    uchar type = 0, option1 = 0, option2 = 0, rate = 0;
    // The rate is read too because the set command carries type and rate along with the options.
    if (!m_hid.hid_83H_GetFunctionOption(type, option1, option2) || !m_hid.hid_81H_GetReportRate(rate))
        return false;
    constexpr uchar swapBit = Wire::FunctionOptions::scrollSwap;
    // Clears the scroll bit and sets it again only for a swap; every other bit of option1 is kept.
    option1 = uchar((option1 & ~swapBit) | (isSwap ? swapBit : 0));
    return m_hid.hid_03H_SetFunctionOption(type, rate, option1, option2);
}

// False until a swap has been stored.
bool DeviceSettings::getScrollPinSwap() { return stored(scrollSwapKey, false).toBool(); }

bool DeviceSettings::ui_0BH_SetCurrentDPIStage(uchar dpiStage)
{
    // ui_8BH answers from this stored stage, not from the device.
    store(stageKey, int(dpiStage));
    return m_hid.hid_0BH_SetCurrentDPIStage(dpiStage);
}

bool DeviceSettings::ui_0DH_SetRGBLedEffect(uchar effect, uchar option1, uchar option2)
{
    store(ledEffectKey, numbers({effect, option1, option2}));
    return m_hid.hid_0DH_SetRGBLedEffect(effect, option1, option2);
}

bool DeviceSettings::ui_10H_SetLED8StageColor(uchar type, const QVariantList &src24)
{
    // One list per type: type 2 is stored under "color_J2/type2".
    store(stageColorPrefix + QString::number(type), src24);
    auto buffer = bufferFrom<Wire::bulkLength(Wire::Mouse::SetColourTable)>(src24);
    return m_hid.hid_10H_SetLED8StageColor(type, buffer.data());
}

bool DeviceSettings::ui_11H_SetDPISet(uchar dpiStage, const QVariantList &src8)
{
    // One table for all stages; dpiStage goes only to the device.
    store(dpiKey, src8);
    auto buffer = bufferFrom<Wire::bulkLength(Wire::Mouse::SetDpiTable)>(src8);
    return m_hid.hid_11H_SetDPISet(dpiStage, buffer.data());
}

bool DeviceSettings::ui_12H_SetKeyMatrix(const QVariantList &src64)
{
    storeKeyEntries(keydefineMousePrefix, src64, mouseButtons);
    auto buffer = bufferFrom<Wire::bulkLength(Wire::Mouse::SetButtonTable)>(src64);
    return m_hid.hid_12H_SetKeyMatrix(buffer.data());
}

// The stored stage cut to its low byte; a missing one answers 0.
QVariant DeviceSettings::ui_8BH_GetCurrentDPIStage() { return int(uchar(stored(stageKey).toUInt() & 0xFF)); }

// These three getters answer from the profile as unsigned numbers, and give an empty list when
// nothing was stored.
QVariantList DeviceSettings::ui_8DH_GetRGBLedEffect() { return storedUnsignedList(ledEffectKey); }

QVariantList DeviceSettings::ui_90H_GetLED8StageColor(uchar type)
{
    return storedUnsignedList(stageColorPrefix + QString::number(type));
}

QVariantList DeviceSettings::ui_91H_GetDPISet() { return storedUnsignedList(dpiKey); }

QVariantList DeviceSettings::ui_92H_GetKeyMatrix()
{
    std::array<uchar, Wire::bulkLength(Wire::Mouse::GetButtonTable)> buffer{};
    m_hid.hid_92H_GetKeyMatrix(buffer.data());
    return listFrom(buffer);
}

QVariantList DeviceSettings::ui_93H_GetMacroKey(uchar macroId)
{
    std::array<uchar, Wire::bulkLength(Wire::Mouse::GetMacro)> buffer{};
    m_hid.hid_93H_GetMacroKey(macroId, buffer.data());
    return listFrom(buffer);
}

QVariantList DeviceSettings::getKeydefine(const QVariant &matrixId)
{
    // The prefix follows the selected family: matrixId 5 reads "keydefine/5" for the keyboard and
    // "keydefine_J2/5" for the mouse. With neither selected the list is empty.
    if (keyboardSelected())
        return stored(keydefinePrefix + matrixId.toString()).toList();
    if (mouseSelected())
        return stored(keydefineMousePrefix + matrixId.toString()).toList();
    return {};
}

void DeviceSettings::syncFW()
{
    // Does nothing unless the keyboard is selected.
    if (!keyboardSelected())
        return;
    for (int i = 0; i < userPictures; ++i) {
        // A fresh zeroed buffer for each picture, so one picture's bytes never carry into the
        // next; each read overwrites the profile copy.
        std::array<uchar, Wire::bulkLength(Wire::Keyboard::GetUserPicture)> buffer{};
        m_hid.hid_92H_GetUserPicture(uchar(i), buffer.data());
        store(userPicturePrefix + QString::number(i), listFrom(buffer));
    }
}
