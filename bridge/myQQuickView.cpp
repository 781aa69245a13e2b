// SPDX-License-Identifier: GPL-2.0-or-later
#include "myQQuickView.h"

#include "DeviceSettings.h"
#include "Dialogs.h"
#include "Languages.h"
#include "Sounds.h"
#include "Translations.h"
#include "MacroBridge.h"
#include "MacroSlots.h"
#include "PointerSettings.h"
#include "device/Hid_Thread.h"
#include "storage/ProfileStore.h"
#include "storage/SafeFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QFontDatabase>
#include <QQuickItem>
#include <QStandardPaths>

namespace {
// Keeps only the low 8 bits: 300 becomes 44, and -1 becomes 255.
uchar byte(int value) { return uchar(value & 0xFF); }

// Start folder of the profile save and open dialogs.
QString desktopFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

// The application-settings entries the scene keeps its custom background in:
// whether it is on, then its "file:" address.
constexpr int customBackgroundPathEntry = 6;

// Pictures the scene loads (skins, the custom background) come only from
// the program's resources or local regular files within the picture bound
// (SafeFiles::mediaBytes): a pipe would block the window for good, and
// nothing is fetched from the network.
class LocalFilesOnly : public QQmlAbstractUrlInterceptor {
public:
    // Only addresses given as URL strings are checked; other data types, empty addresses and the
    // qrc, data and image schemes pass unchanged. A local file passes only when SafeFiles finds
    // nothing to refuse. Every other address is turned into an empty URL, so the scene loads
    // nothing for it.
    QUrl intercept(const QUrl &url, DataType type) override
    {
        if (type != UrlString || url.isEmpty() || url.scheme() == QLatin1String("qrc")
            || url.scheme() == QLatin1String("data") || url.scheme() == QLatin1String("image"))
            return url;
        if (url.isLocalFile() && SafeFiles::refusal(url.toLocalFile(), SafeFiles::mediaBytes).isEmpty())
            return url;
        return {};
    }
};

// The family a language file names, or when it is not installed one that
// has the language's script, so that the texts do not turn into boxes.
QString installedFamily(const QString &family, const QLocale &locale)
{
    // Scripts not listed below fall back to the Latin writing system. Liberation Sans, then DejaVu
    // Sans, is preferred when installed for that system; otherwise the first family for it is
    // used. When no family has the system, the named family is returned unchanged.
    if (QFontDatabase::hasFamily(family))
        return family;
    QFontDatabase::WritingSystem system = QFontDatabase::Latin;
    switch (locale.script()) {
    case QLocale::CyrillicScript: system = QFontDatabase::Cyrillic; break;
    case QLocale::GreekScript: system = QFontDatabase::Greek; break;
    case QLocale::SimplifiedHanScript: system = QFontDatabase::SimplifiedChinese; break;
    case QLocale::TraditionalHanScript: system = QFontDatabase::TraditionalChinese; break;
    case QLocale::JapaneseScript: system = QFontDatabase::Japanese; break;
    case QLocale::KoreanScript: system = QFontDatabase::Korean; break;
    default: break;
    }
    const QStringList families = QFontDatabase::families(system);
    for (const QString &preferred : {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}) {
        if (families.contains(preferred))
            return preferred;
    }
    return families.isEmpty() ? family : families.first();
}
} // namespace

// The initialiser order matters: m_device and m_pointer take *m_profiles, so m_profiles must be
// declared before them in the header, and fields are built in declaration order. Constructing
// m_translations installs its translators on the application at once.
myQQuickView::myQQuickView(Hid_Thread &device, Dialogs &dialogs, SystemPointer &pointer, QWidget *parent)
    : QQuickWidget(parent), m_dialogs(dialogs), m_profiles(std::make_unique<ProfileStore>()),
      m_device(std::make_unique<DeviceSettings>(device, *m_profiles)),
      m_macros(std::make_unique<MacroBridge>(device, m_dialogs)),
      m_pointer(std::make_unique<PointerSettings>(*m_profiles, pointer)), m_sounds(std::make_unique<Sounds>()),
      m_languages(std::make_unique<Languages>()),
      m_translations(std::make_unique<Translations>())
{
    // Static, so the interceptor outlives the engine that holds a pointer to it; every view shares
    // this one instance.
    static LocalFilesOnly localFilesOnly;
    engine()->addUrlInterceptor(&localFilesOnly);
    // The scene's module (`import modules`) lies at qrc:/modules/.
    engine()->addImportPath(QStringLiteral("qrc:/"));
}

// Defined here, where the owned types are complete, as std::unique_ptr needs to delete them.
myQQuickView::~myQQuickView() = default;

QSettings &myQQuickView::apConfigSettings() { return m_profiles->apConfig(); }

int myQQuickView::currentProfile() const { return m_profiles->currentProfile(); }

// Queued, so the scene function runs on a later event-loop pass rather than inside the caller.
// Before the scene has loaded there is no root object and the call is dropped.
void myQQuickView::invokeScene(const char *function)
{
    if (QQuickItem *root = rootObject())
        QMetaObject::invokeMethod(root, function, Qt::QueuedConnection);
}

void myQQuickView::showEvent(QShowEvent *event)
{
    // The base class shows the widget first, then the scene is told; on hiding, the scene is told
    // before the base class hides the widget.
    QQuickWidget::showEvent(event);
    setSceneShown(true);
}

void myQQuickView::hideEvent(QHideEvent *event)
{
    setSceneShown(false);
    QQuickWidget::hideEvent(event);
}

void myQQuickView::setSceneShown(bool shown)
{
    if (QQuickItem *root = rootObject())
        root->setProperty("windowShown", shown);
}

void myQQuickView::initUI() { invokeScene("initUI"); }

void myQQuickView::runUI() { invokeScene("run"); }

void myQQuickView::syncFW() { m_device->syncFW(); }

void myQQuickView::saveProfile(int profile)
{
    // An empty path means the dialog was cancelled, and nothing is exported.
    const QString path = m_dialogs.saveFileName(tr("Save File"), desktopFolder(), tr("Profile(*.pf)"));
    if (!path.isEmpty() && !m_profiles->exportProfile(profile, path))
        m_dialogs.warning(tr("Save Profile"), m_profiles->lastError());
}

void myQQuickView::loadProfile(int profile)
{
    // Same pattern as saving: cancel does nothing, and a failed import shows the store's last
    // error.
    const QString path = m_dialogs.openFileName(tr("Open File"), desktopFolder(), tr("Profile(*.pf)"));
    if (!path.isEmpty() && !m_profiles->importProfile(profile, path))
        m_dialogs.warning(tr("Load Profile"), m_profiles->lastError());
}

void myQQuickView::resetProfile(int profile)
{
    if (!m_profiles->resetProfile(profile))
        m_dialogs.warning(tr("Reset Profile"), m_profiles->lastError());
}

QVariantList myQQuickView::loadApConfig()
{
    QVariantList entries = m_profiles->loadApConfig();
    // The custom background: only a local regular picture file; anything
    // else (a network address, a pipe) is dropped as if none was chosen.
    if (entries.size() > customBackgroundPathEntry) {
        const QUrl url(entries.at(customBackgroundPathEntry).toString());
        if (!url.isLocalFile() || !SafeFiles::refusal(url.toLocalFile(), SafeFiles::mediaBytes).isEmpty()) {
            entries[customBackgroundPathEntry - 1] = QStringLiteral("false");
            entries[customBackgroundPathEntry] = QString();
        }
    }
    return entries;
}

void myQQuickView::saveApConfig(const QVariantList &apConfigs)
{
    if (!m_profiles->saveApConfig(apConfigs))
        m_dialogs.warning(tr("Save Settings"), m_profiles->lastError());
}

QString myQQuickView::getCustomFilePath()
{
    // The picked file is checked again here because the dialog only filters by name. A refused or
    // unreadable file yields a warning and an empty path, the same as cancelling.
    const QString path = m_dialogs.openFileName(
        tr("Open File"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), tr("Image Files(*.png)"));
    if (path.isEmpty())
        return path;
    const QString why = SafeFiles::refusal(path, SafeFiles::mediaBytes);
    if (!why.isEmpty() || !QFileInfo(path).isReadable()) {
        m_dialogs.warning(tr("Read File"), QStringLiteral("Cannot open file:\n%1").arg(path));
        return {};
    }
    return path;
}

void myQQuickView::ui_01H_SetReportRate(int rate) { m_device->ui_01H_SetReportRate(byte(rate)); }
void myQQuickView::ui_02H_SetCurrentProfile(int profile)
{
    // Leaving a profile is where its changes must have reached the disk.
    static QString reported;
    if (!m_profiles->sync() && m_profiles->lastError() != reported) {
        reported = m_profiles->lastError();
        m_dialogs.warning(tr("Save Profile"), reported);
    }
    m_device->ui_02H_SetCurrentProfile(profile);
}
void myQQuickView::ui_03H_SetKeyboardoption(int byte1, int byte2, int byte3, int byte4)
{
    m_device->ui_03H_SetKeyboardoption(byte(byte1), byte(byte2), byte(byte3), byte(byte4));
}
void myQQuickView::ui_04H_SetButtonSensitivity(int sens1, int sens2, int sens3, int sens4)
{
    m_device->ui_04H_SetButtonSensitivity(byte(sens1), byte(sens2), byte(sens3), byte(sens4));
}
void myQQuickView::ui_07H_SetControlIndicatorLight(int effect, int frequenty)
{
    m_device->ui_07H_SetControlIndicatorLight(byte(effect), byte(frequenty));
}
void myQQuickView::ui_08H_SetLEDType(int option, int effect, int speed, int light, int color, int direction)
{
    m_device->ui_08H_SetLEDType(byte(option), byte(effect), byte(speed), byte(light), byte(color), byte(direction));
}
void myQQuickView::ui_09H_SetKeyboardMode(int mode) { m_device->ui_09H_SetKeyboardMode(byte(mode)); }
// Lists are handed on as they are; only plain number arguments are reduced to bytes here.
void myQQuickView::ui_0DH_SetKeyMatrix(const QVariantList &src512) { m_device->ui_0DH_SetKeyMatrix(src512); }
void myQQuickView::ui_0EH_SetKeyOnOff(const QVariantList &src21) { m_device->ui_0EH_SetKeyOnOff(src21); }
void myQQuickView::ui_12H_SetUserPicture(int index, int option, const QVariantList &src512)
{
    m_device->ui_12H_SetUserPicture(byte(index), byte(option), src512);
}
void myQQuickView::ui_13H_SetRecoveryData() { m_device->ui_13H_SetRecoveryData(); }
void myQQuickView::ui_14H_SetColor(int index, int rValue, int gValue, int bValue)
{
    m_device->ui_14H_SetColor(byte(index), byte(rValue), byte(gValue), byte(bValue));
}
QString myQQuickView::ui_80H_GetFWVersion() { return m_device->ui_80H_GetFWVersion(); }
QVariant myQQuickView::ui_81H_GetReportRate() { return m_device->ui_81H_GetReportRate(); }
QVariant myQQuickView::ui_82H_GetCurrentProfile() { return m_device->ui_82H_GetCurrentProfile(); }
QVariantList myQQuickView::ui_83H_GetKeyboardoption() { return m_device->ui_83H_GetKeyboardoption(); }
QVariantList myQQuickView::ui_84H_GetButtonSensitivity() { return m_device->ui_84H_GetButtonSensitivity(); }
QVariantList myQQuickView::ui_88H_GetLEDType() { return m_device->ui_88H_GetLEDType(); }
QVariant myQQuickView::ui_89H_GetKeyboardMode() { return m_device->ui_89H_GetKeyboardMode(); }
QVariantList myQQuickView::ui_8DH_GetKeyMatrix() { return m_device->ui_8DH_GetKeyMatrix(); }
QVariantList myQQuickView::ui_8EH_GetKeyOnOff() { return m_device->ui_8EH_GetKeyOnOff(); }
// Macro ids, picture and colour indices are reduced to bytes like the other numbers: 257 becomes
// 1.
QVariantList myQQuickView::ui_91H_GetMacroKey(int macroId) { return m_device->ui_91H_GetMacroKey(byte(macroId)); }
QVariantList myQQuickView::ui_92H_GetUserPicture(int index) { return m_device->ui_92H_GetUserPicture(byte(index)); }
QVariantList myQQuickView::ui_94H_GetColor(int index) { return m_device->ui_94H_GetColor(byte(index)); }

QVariant myQQuickView::getSensorType() { return m_device->getSensorType(); }
void myQQuickView::setScrollPinSwap(bool isSwap) { m_device->setScrollPinSwap(isSwap); }
bool myQQuickView::getScrollPinSwap() { return m_device->getScrollPinSwap(); }
// The mouse commands use the same byte reduction as the keyboard commands above.
void myQQuickView::ui_0BH_SetCurrentDPIStage(int dpiStage) { m_device->ui_0BH_SetCurrentDPIStage(byte(dpiStage)); }
void myQQuickView::ui_0DH_SetRGBLedEffect(int effect, int option1, int option2)
{
    m_device->ui_0DH_SetRGBLedEffect(byte(effect), byte(option1), byte(option2));
}
void myQQuickView::ui_10H_SetLED8StageColor(int type, const QVariantList &src24)
{
    m_device->ui_10H_SetLED8StageColor(byte(type), src24);
}
void myQQuickView::ui_11H_SetDPISet(int dpiStage, const QVariantList &src8)
{
    m_device->ui_11H_SetDPISet(byte(dpiStage), src8);
}
void myQQuickView::ui_12H_SetKeyMatrix(const QVariantList &src64) { m_device->ui_12H_SetKeyMatrix(src64); }
QVariant myQQuickView::ui_8BH_GetCurrentDPIStage() { return m_device->ui_8BH_GetCurrentDPIStage(); }
QVariantList myQQuickView::ui_8DH_GetRGBLedEffect() { return m_device->ui_8DH_GetRGBLedEffect(); }
QVariantList myQQuickView::ui_90H_GetLED8StageColor(int type) { return m_device->ui_90H_GetLED8StageColor(byte(type)); }
QVariantList myQQuickView::ui_91H_GetDPISet() { return m_device->ui_91H_GetDPISet(); }
QVariantList myQQuickView::ui_92H_GetKeyMatrix() { return m_device->ui_92H_GetKeyMatrix(); }
QVariantList myQQuickView::ui_93H_GetMacroKey(int macroId) { return m_device->ui_93H_GetMacroKey(byte(macroId)); }

// The matrix id is passed as a QVariant, unreduced.
QVariantList myQQuickView::getKeydefine(const QVariant &matrixId) { return m_device->getKeydefine(matrixId); }

// Pointer settings go through PointerSettings, which holds the profile store and the desktop
// pointer.
void myQQuickView::setCursorSpeed(uint cursorSpeed) { m_pointer->setCursorSpeed(cursorSpeed); }
void myQQuickView::setVerticalScrollLines(uint lines) { m_pointer->setVerticalScrollLines(lines); }
void myQQuickView::setDoubleClickSpeed(uint speed) { m_pointer->setDoubleClickSpeed(speed); }
void myQQuickView::setAcceleration(bool acceleration) { m_pointer->setAcceleration(acceleration); }
uint myQQuickView::getCursorSpeed() { return m_pointer->getCursorSpeed(); }
uint myQQuickView::getVerticalScrollLines() { return m_pointer->getVerticalScrollLines(); }
uint myQQuickView::getDoubleClickSpeed() { return m_pointer->getDoubleClickSpeed(); }

// Each availability query names the matching SystemPointer setting; acceleration has no query
// here.
bool myQQuickView::pointerSpeedAvailable() const { return m_pointer->available(SystemPointer::Setting::PointerSpeed); }
bool myQQuickView::wheelLinesAvailable() const { return m_pointer->available(SystemPointer::Setting::WheelLines); }
bool myQQuickView::doubleClickAvailable() const { return m_pointer->available(SystemPointer::Setting::DoubleClick); }
bool myQQuickView::getAcceleration() { return m_pointer->getAcceleration(); }

void myQQuickView::setEnableAudio(bool isEnable) { m_sounds->setEnableAudio(isEnable); }
// The index is cut to a byte before Sounds sees it: 261 becomes 5, which is outside the five
// slots.
void myQQuickView::playMedia_Index(int index) { m_sounds->playMedia_Index(byte(index)); }
void myQQuickView::playMedia_Background() { m_sounds->playMedia_Background(); }
void myQQuickView::clearAllMedia() { m_sounds->clearAllMedia(); }
QVariantMap myQQuickView::chkLanguages() { return m_languages->chkLanguages(); }
QStringList myQQuickView::getGlobalStrings(const QString &langCode)
{
    // Entry 0 is the language file's font family, replaced by one that is installed. An empty
    // list, returned for an unknown code, passes through unchanged.
    QStringList strings = m_languages->getGlobalStrings(langCode);
    if (!strings.isEmpty())
        strings[0] = installedFamily(strings.at(0), Languages::localeForCode(langCode));
    return strings;
}

QStringList myQQuickView::builtInStrings() { return Languages::builtInStrings(); }

QString myQQuickView::localeLanguage()
{
    QStringList codes;
    // Iterating a QVariantMap visits its values, so the codes offered to the locale match are the
    // map's values, not its keys.
    for (const QVariant &code : m_languages->chkLanguages())
        codes.append(code.toString());
    return Languages::chooseForLocale(QLocale(), codes);
}

void myQQuickView::useLanguage(const QString &langCode)
{
    // The strings go to Translations without the family replacement; it never reads entry 0. An
    // empty list switches the messages back to English.
    m_translations->use(m_languages->getGlobalStrings(langCode), Languages::localeForCode(langCode));
}
QStringList myQQuickView::getProductLayoutStrings(const QString &langCode)
{
    return m_languages->getProductLayoutStrings(langCode);
}

QStringList myQQuickView::getMacroIniNames() { return m_macros->getMacroIniNames(); }
QVariant myQQuickView::createMacroIni() { return m_macros->createMacroIni(); }
QVariant myQQuickView::deleteMacroIni(const QVariant &name) { return m_macros->deleteMacroIni(name); }
QStringList myQQuickView::loadMacroIni(const QVariant &name) { return m_macros->loadMacroIni(name); }
QVariant myQQuickView::saveMacroIni(const QVariant &name, const QStringList &macros)
{
    return m_macros->saveMacroIni(name, macros);
}
QVariantList myQQuickView::loadMacroIniConfig(const QVariant &name) { return m_macros->loadMacroIniConfig(name); }
void myQQuickView::setMacroIniConfig(const QVariant &name, const QVariantList &config)
{
    m_macros->setMacroIniConfig(name, config);
}
void myQQuickView::loadMacroIniFromFile(const QVariant &name) { m_macros->loadMacroIniFromFile(name); }
void myQQuickView::saveMacroIniToFile(const QVariant &name) { m_macros->saveMacroIniToFile(name); }
QVariantList myQQuickView::macroIncode(const QStringList &macros)
{
    QVariantList bytes;
    // Bytes become plain ints so the scene receives numbers 0 to 255.
    for (uchar byte : m_macros->macroIncode(macros))
        bytes.append(int(byte));
    return bytes;
}
void myQQuickView::ui_11H_SetMacroKey(const QVariant &macroId, const QVariant &name)
{
    m_macros->ui_11H_SetMacroKey(macroId, name);
}
void myQQuickView::ui_13H_SetMacroKey(const QVariant &macroId, const QVariant &name)
{
    m_macros->ui_13H_SetMacroKey(macroId, name);
}

int myQQuickView::claimMacroSlot(const QVariant &name, int playCount, const QVariantList &codes)
{
    // A new MacroSlots is built for every claim and release, working on the shared profile store
    // and macro bridge.
    const int slot = MacroSlots(*m_profiles, *m_macros).claim(name.toString(), playCount, codes);
    // When every slot is taken, the user is warned and the "full" value is still returned to the
    // scene.
    if (slot == MacroSlots::full)
        m_dialogs.warning(tr("MACRO"), MacroSlots::fullMessage());
    return slot;
}

void myQQuickView::releaseMacroSlots(const QVariantList &codes) { MacroSlots(*m_profiles, *m_macros).release(codes); }
