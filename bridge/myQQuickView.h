// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QQuickWidget>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class DeviceSettings;
class Languages;
class Sounds;
class MacroBridge;
class Dialogs;
class Hid_Thread;
class PointerSettings;
class ProfileStore;
class QSettings;
class SystemPointer;
class Translations;

// The view that shows the scene and the object the scene calls by name as
// `ui_View`. Each slot forwards to the group that does the work; byte
// arguments arrive as numbers and are reduced to their low 8 bits.
class myQQuickView : public QQuickWidget {
    Q_OBJECT

public:
    static inline const QString sceneUrl = QStringLiteral("qrc:/modules/qml/main.qml");

    myQQuickView(Hid_Thread &device, Dialogs &dialogs, SystemPointer &pointer, QWidget *parent = nullptr);
    ~myQQuickView() override;

    ProfileStore &profiles() { return *m_profiles; }
    Sounds &sounds() { return *m_sounds; }
    QSettings &apConfigSettings();
    int currentProfile() const;
    // Whether key capture sees the whole desktop or only this program's windows.
    void setRecordsWholeDesktop(bool wholeDesktop) { m_recordsWholeDesktop = wholeDesktop; }

public slots:
    void initUI();
    void runUI();
    void syncFW();

    // Profiles and application settings.
    void saveProfile(int profile);
    void loadProfile(int profile);
    void resetProfile(int profile);
    QVariantList loadApConfig();
    void saveApConfig(const QVariantList &apConfigs);
    QString getCustomFilePath();

    // Keyboard commands.
    void ui_01H_SetReportRate(int rate);
    void ui_02H_SetCurrentProfile(int profile);
    void ui_03H_SetKeyboardoption(int byte1, int byte2, int byte3, int byte4);
    void ui_04H_SetButtonSensitivity(int sens1, int sens2, int sens3, int sens4);
    void ui_07H_SetControlIndicatorLight(int effect, int frequenty);
    void ui_08H_SetLEDType(int option, int effect, int speed, int light, int color, int direction);
    void ui_09H_SetKeyboardMode(int mode);
    void ui_0DH_SetKeyMatrix(const QVariantList &src512);
    void ui_0EH_SetKeyOnOff(const QVariantList &src21);
    void ui_12H_SetUserPicture(int index, int option, const QVariantList &src512);
    void ui_13H_SetRecoveryData();
    void ui_14H_SetColor(int index, int rValue, int gValue, int bValue);
    QString ui_80H_GetFWVersion();
    QVariant ui_81H_GetReportRate();
    QVariant ui_82H_GetCurrentProfile();
    QVariantList ui_83H_GetKeyboardoption();
    QVariantList ui_84H_GetButtonSensitivity();
    QVariantList ui_88H_GetLEDType();
    QVariant ui_89H_GetKeyboardMode();
    QVariantList ui_8DH_GetKeyMatrix();
    QVariantList ui_8EH_GetKeyOnOff();
    QVariantList ui_91H_GetMacroKey(int macroId);
    QVariantList ui_92H_GetUserPicture(int index);
    QVariantList ui_94H_GetColor(int index);

    // Mouse commands.
    QVariant getSensorType();
    void setScrollPinSwap(bool isSwap);
    bool getScrollPinSwap();
    void ui_0BH_SetCurrentDPIStage(int dpiStage);
    void ui_0DH_SetRGBLedEffect(int effect, int option1, int option2);
    void ui_10H_SetLED8StageColor(int type, const QVariantList &src24);
    void ui_11H_SetDPISet(int dpiStage, const QVariantList &src8);
    void ui_12H_SetKeyMatrix(const QVariantList &src64);
    QVariant ui_8BH_GetCurrentDPIStage();
    QVariantList ui_8DH_GetRGBLedEffect();
    QVariantList ui_90H_GetLED8StageColor(int type);
    QVariantList ui_91H_GetDPISet();
    QVariantList ui_92H_GetKeyMatrix();
    QVariantList ui_93H_GetMacroKey(int macroId);

    QVariantList getKeydefine(const QVariant &matrixId);

    // Desktop pointer settings.
    void setCursorSpeed(uint cursorSpeed);
    void setVerticalScrollLines(uint lines);
    void setDoubleClickSpeed(uint speed);
    void setAcceleration(bool acceleration);
    uint getCursorSpeed();
    uint getVerticalScrollLines();
    uint getDoubleClickSpeed();
    bool getAcceleration();
    // Whether the desktop takes the setting; a slider for one it does not
    // take keeps its stored step.
    bool pointerSpeedAvailable() const;
    bool wheelLinesAvailable() const;
    bool doubleClickAvailable() const;

    // Sounds and languages.
    void setEnableAudio(bool isEnable);
    void playMedia_Index(int index);
    void playMedia_Background();
    void clearAllMedia();
    QVariantMap chkLanguages();
    QStringList getGlobalStrings(const QString &langCode);
    QStringList getProductLayoutStrings(const QString &langCode);
    // The English texts the scene starts with and keeps for what a language
    // file lacks: [font family, string 1 .. string N].
    QStringList builtInStrings();
    // The shipped language the user's locale asks for, empty for none.
    QString localeLanguage();
    // Shows the program's messages and Qt's dialogs in this language.
    void useLanguage(const QString &langCode);

    // Macro library and uploads.
    QStringList getMacroIniNames();
    QVariant createMacroIni();
    QVariant deleteMacroIni(const QVariant &name);
    QStringList loadMacroIni(const QVariant &name);
    QVariant saveMacroIni(const QVariant &name, const QStringList &macros);
    QVariantList loadMacroIniConfig(const QVariant &name);
    void setMacroIniConfig(const QVariant &name, const QVariantList &config);
    void loadMacroIniFromFile(const QVariant &name);
    void saveMacroIniToFile(const QVariant &name);
    QVariantList macroIncode(const QStringList &macros);
    void ui_11H_SetMacroKey(const QVariant &macroId, const QVariant &name);
    void ui_13H_SetMacroKey(const QVariant &macroId, const QVariant &name);
    // The mouse's macro slots, shared by all ten profiles; codes are the
    // current profile's sixteen button codes as the button page has them.
    int claimMacroSlot(const QVariant &name, int playCount, const QVariantList &codes);
    void releaseMacroSlots(const QVariantList &codes);
    bool recordsWholeDesktop() const { return m_recordsWholeDesktop; }

protected:
    // A minimised window hides its children too, so these follow the window.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void invokeScene(const char *function);
    void setSceneShown(bool shown);

    Dialogs &m_dialogs;
    std::unique_ptr<ProfileStore> m_profiles;
    std::unique_ptr<DeviceSettings> m_device;
    std::unique_ptr<MacroBridge> m_macros;
    std::unique_ptr<PointerSettings> m_pointer;
    std::unique_ptr<Sounds> m_sounds;
    std::unique_ptr<Languages> m_languages;
    std::unique_ptr<Translations> m_translations;
    bool m_recordsWholeDesktop = false;
};
