// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class Hid_Thread;
class ProfileStore;

// The scene's device settings: converts its numbers and lists into command
// arguments and fixed-size buffers, keeps copies in the current profile
// (always stored before the device is asked), and answers several getters
// from those copies. Each set answers whether its command was handed to the
// device; the exchange's own result is the device object's outcome().
class DeviceSettings {
public:
    DeviceSettings(Hid_Thread &hid, ProfileStore &profiles);

    bool keyboardSelected() const;
    bool mouseSelected() const;

    // Keyboard commands (the first three serve the mouse too).
    bool ui_01H_SetReportRate(uchar rate);
    void ui_02H_SetCurrentProfile(int profile);
    bool ui_03H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4);
    bool ui_04H_SetButtonSensitivity(uchar sens1, uchar sens2, uchar sens3, uchar sens4);
    bool ui_07H_SetControlIndicatorLight(uchar effect, uchar frequenty);
    bool ui_08H_SetLEDType(uchar option, uchar effect, uchar speed, uchar light, uchar color, uchar direction);
    bool ui_09H_SetKeyboardMode(uchar mode);
    bool ui_0DH_SetKeyMatrix(const QVariantList &src512);
    bool ui_0EH_SetKeyOnOff(const QVariantList &src21);
    bool ui_12H_SetUserPicture(uchar index, uchar option, const QVariantList &src512);
    bool ui_13H_SetRecoveryData();
    bool ui_14H_SetColor(uchar index, uchar rValue, uchar gValue, uchar bValue);
    QString ui_80H_GetFWVersion();
    QVariant ui_81H_GetReportRate();
    QVariant ui_82H_GetCurrentProfile();
    QVariantList ui_83H_GetKeyboardoption();
    QVariantList ui_84H_GetButtonSensitivity();
    QVariantList ui_88H_GetLEDType();
    QVariant ui_89H_GetKeyboardMode();
    QVariantList ui_8DH_GetKeyMatrix();
    QVariantList ui_8EH_GetKeyOnOff();
    QVariantList ui_91H_GetMacroKey(uchar macroId);
    QVariantList ui_92H_GetUserPicture(uchar index);
    QVariantList ui_94H_GetColor(uchar index);

    // Mouse commands.
    QVariant getSensorType();
    // The sensor type as the mouse answers it; false when it did not.
    bool readSensorType(int &type);
    // Reads the function options back and changes only the scroll bit; when
    // the read fails nothing is sent (the failed read's zeros would reset the
    // polling rate and sensor type).
    bool setScrollPinSwap(bool isSwap);
    bool getScrollPinSwap();
    bool ui_0BH_SetCurrentDPIStage(uchar dpiStage);
    bool ui_0DH_SetRGBLedEffect(uchar effect, uchar option1, uchar option2);
    bool ui_10H_SetLED8StageColor(uchar type, const QVariantList &src24);
    bool ui_11H_SetDPISet(uchar dpiStage, const QVariantList &src8);
    bool ui_12H_SetKeyMatrix(const QVariantList &src64);
    QVariant ui_8BH_GetCurrentDPIStage();
    QVariantList ui_8DH_GetRGBLedEffect();
    QVariantList ui_90H_GetLED8StageColor(uchar type);
    QVariantList ui_91H_GetDPISet();
    QVariantList ui_92H_GetKeyMatrix();
    QVariantList ui_93H_GetMacroKey(uchar macroId);

    // Stored key definitions of the selected device's family.
    QVariantList getKeydefine(const QVariant &matrixId);

    // Copies the keyboard's five user pictures into the current profile.
    void syncFW();

private:
    QVariant stored(const QString &key, const QVariant &fallback = 0) const;
    void store(const QString &key, const QVariant &value);
    QVariantList storedUnsignedList(const QString &key) const;
    void storeKeyEntries(const QString &prefix, const QVariantList &matrix, int keys);

    Hid_Thread &m_hid;
    ProfileStore &m_profiles;
};
