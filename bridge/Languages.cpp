// SPDX-License-Identifier: GPL-2.0-or-later
#include "bridge/Languages.h"

#include "device/DebugLog.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// One row of a lookup table: a Qt 4 locale number and its Qt 4 English name in Latin-1, compared
// with Qt 6's names only after passing through currentName.
struct NumberName {
    int number;
    const char *name;
};

// Qt 4's QLocale::Language numbers.
constexpr NumberName languageNames[] = {
    {5, "Afrikaans"}, {6, "Albanian"}, {7, "Amharic"}, {8, "Arabic"},
    {9, "Armenian"}, {12, "Azerbaijani"}, {14, "Basque"}, {15, "Bengali"},
    {20, "Bulgarian"}, {21, "Burmese"}, {22, "Belarusian"}, {23, "Khmer"},
    {24, "Catalan"}, {25, "Chinese"}, {27, "Croatian"}, {28, "Czech"},
    {29, "Danish"}, {30, "Dutch"}, {31, "English"}, {33, "Estonian"},
    {36, "Finnish"}, {37, "French"}, {40, "Galician"}, {41, "Georgian"},
    {42, "German"}, {43, "Greek"}, {46, "Gujarati"}, {47, "Hausa"},
    {48, "Hebrew"}, {49, "Hindi"}, {50, "Hungarian"}, {51, "Icelandic"},
    {52, "Indonesian"}, {57, "Irish"}, {58, "Italian"}, {59, "Japanese"},
    {60, "Javanese"}, {61, "Kannada"}, {63, "Kazakh"}, {66, "Korean"},
    {67, "Kurdish"}, {69, "Lao"}, {71, "Latvian"}, {73, "Lithuanian"},
    {74, "Macedonian"}, {76, "Malay"}, {77, "Malayalam"}, {80, "Marathi"},
    {82, "Mongolian"}, {84, "Nepali"}, {85, "Norwegian"}, {87, "Oriya"},
    {88, "Pashto"}, {89, "Persian"}, {90, "Polish"}, {91, "Portuguese"},
    {92, "Punjabi"}, {95, "Romanian"}, {96, "Russian"}, {100, "Serbian"},
    {106, "Sinhala"}, {108, "Slovak"}, {109, "Slovenian"}, {110, "Somali"},
    {111, "Spanish"}, {113, "Swahili"}, {114, "Swedish"}, {115, "Tagalog"},
    {117, "Tamil"}, {119, "Telugu"}, {120, "Thai"}, {125, "Turkish"},
    {129, "Ukrainian"}, {130, "Urdu"}, {131, "Uzbek"}, {132, "Vietnamese"},
    {134, "Welsh"}, {136, "Xhosa"}, {138, "Yoruba"}, {140, "Zulu"},
    {149, "Igbo"}, {166, "Filipino"},
};

// Qt 4's QLocale::Country numbers.
constexpr NumberName countryNames[] = {
    {3, "Algeria"}, {10, "Argentina"}, {13, "Australia"}, {14, "Austria"},
    {18, "Bangladesh"}, {20, "Belarus"}, {21, "Belgium"}, {26, "Bolivia"},
    {30, "Brazil"}, {33, "Bulgaria"}, {38, "Canada"}, {43, "Chile"},
    {44, "China"}, {47, "Colombia"}, {54, "Croatia"}, {57, "Czech Republic"},
    {58, "Denmark"}, {63, "Ecuador"}, {64, "Egypt"}, {68, "Estonia"},
    {69, "Ethiopia"}, {73, "Finland"}, {74, "France"}, {82, "Germany"},
    {83, "Ghana"}, {85, "Greece"}, {97, "Hong Kong"}, {98, "Hungary"},
    {99, "Iceland"}, {100, "India"}, {101, "Indonesia"}, {102, "Iran"},
    {103, "Iraq"}, {104, "Ireland"}, {105, "Israel"}, {106, "Italy"},
    {108, "Japan"}, {109, "Jordan"}, {110, "Kazakhstan"}, {111, "Kenya"},
    {114, "Republic of Korea"}, {115, "Kuwait"}, {118, "Latvia"}, {119, "Lebanon"},
    {124, "Lithuania"}, {125, "Luxembourg"}, {126, "Macau"}, {130, "Malaysia"},
    {139, "Mexico"}, {145, "Morocco"}, {147, "Myanmar"}, {150, "Nepal"},
    {151, "Netherlands"}, {154, "New Zealand"}, {157, "Nigeria"}, {161, "Norway"},
    {163, "Pakistan"}, {169, "Peru"}, {170, "Philippines"}, {172, "Poland"},
    {173, "Portugal"}, {175, "Qatar"}, {177, "Romania"}, {178, "Russian Federation"},
    {186, "Saudi Arabia"}, {190, "Singapore"}, {191, "Slovakia"}, {192, "Slovenia"},
    {195, "South Africa"}, {197, "Spain"}, {198, "Sri Lanka"}, {205, "Sweden"},
    {206, "Switzerland"}, {207, "Syria"}, {208, "Taiwan"}, {210, "Tanzania"},
    {211, "Thailand"}, {216, "Tunisia"}, {217, "Turkey"}, {222, "Ukraine"},
    {223, "United Arab Emirates"}, {224, "United Kingdom"}, {225, "United States"}, {227, "Uruguay"},
    {228, "Uzbekistan"}, {231, "Venezuela"}, {232, "Viet Nam"}, {243, "Serbia"},
};

// Checked at compile time: each number must be strictly greater than the one before it, so a
// duplicate number fails just as a row out of order does.
template <std::size_t N>
constexpr bool ascending(const NumberName (&table)[N])
{
    for (std::size_t i = 1; i < N; ++i) {
        if (table[i - 1].number >= table[i].number)
            return false;
    }
    return true;
}
// lookUp's std::lower_bound gives wrong answers on an unsorted table, so a row added in the wrong
// place stops the build instead.
static_assert(ascending(languageNames), "looked up by binary search");
static_assert(ascending(countryNames), "looked up by binary search");

// Binary search for a number; null when the table has no such row. For example 31 gives "English",
// while 32 lands on the row for 33 and, since the numbers differ, gives null.
template <std::size_t N>
const char *lookUp(const NumberName (&table)[N], int number)
{
    const auto found = std::lower_bound(std::begin(table), std::end(table), number,
                                        [](const NumberName &entry, int wanted) { return entry.number < wanted; });
    return found != std::end(table) && found->number == number ? found->name : nullptr;
}

// Qt 6's names where they differ from Qt 4's, which the tables keep.
constexpr std::pair<const char *, const char *> renamed[] = {
    {"Bengali", "Bangla"}, {"Norwegian", "Norwegian Bokmal"}, {"Oriya", "Odia"},
    {"Czech Republic", "Czechia"}, {"Republic of Korea", "South Korea"}, {"Macau", "Macao"},
    {"Russian Federation", "Russia"}, {"Viet Nam", "Vietnam"},
};

// Turns a table name into the spelling QLocale::languageToString or territoryToString returns,
// e.g. "Viet Nam" becomes "Vietnam"; a name not listed in renamed comes back unchanged.
QString currentName(const char *name)
{
    for (const auto &[old, now] : renamed) {
        if (qstrcmp(old, name) == 0)
            return QString::fromLatin1(now);
    }
    return QString::fromLatin1(name);
}

// 0 when no entry has the name.
template <std::size_t N>
int numberForName(const NumberName (&table)[N], const QString &qtName)
{
    // A linear scan, because the tables are sorted by number, not by name; the first matching row
    // wins.
    for (const NumberName &entry : table) {
        if (currentName(entry.name) == qtName)
            return entry.number;
    }
    return 0;
}

// A code is three digits of language number followed by three of country number; country 000 means
// no country.
constexpr int codeLength = 6;
// These two countries get a script tag in displayName rather than their name.
constexpr int countryChina = 44;
constexpr int countryTaiwan = 208;

// The INI group holding the product layout legends, read as this prefix plus "size" or a legend
// number.
constexpr QLatin1String layoutGroup("J1_133A2B7/");

// Exactly six ASCII digits; both public readers check this first, so filePath can only form lang_
// plus six digits plus .ini inside the folder.
bool isLanguageCode(const QString &code)
{
    return code.size() == codeLength
        && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A regular file within the size bound: a device, a pipe or a huge file
// would hang or exhaust the INI reader.
bool isBoundedFile(const QString &path)
{
    const QFileInfo info(path);
    // A missing path fails isFile, so its size is never consulted.
    return info.isFile() && info.size() <= Languages::maxFileBytes;
}

// "##1" stands for a comma and "##2" for a semicolon; any other marker ends
// the replacing.
QString withMarkersReplaced(QString legend)
{
    // Each pass searches again from the start, since a replacement shortens the string; every
    // replacement removes one "##", so the loop ends. "A##1B##2C" becomes "A,B;C", while "x##9##1"
    // is left whole because its first marker stops the loop.
    for (qsizetype at = legend.indexOf(u"##"); at >= 0; at = legend.indexOf(u"##")) {
        // A "##" at the very end has no digit after it and counts as an unknown marker.
        const QChar digit = at + 2 < legend.size() ? legend.at(at + 2) : QChar();
        if (digit == u'1')
            legend.replace(at, 3, u',');
        else if (digit == u'2')
            legend.replace(at, 3, u';');
        else
            break;
    }
    return legend;
}

} // namespace

// Only stores the folder; nothing is read until a method asks for it.
Languages::Languages(const QString &folder)
    : m_folder(folder)
{
}

// Lists lang_*.ini case-sensitively, in name order ignoring case, and keeps those whose code is
// exactly six digits. Because the map is keyed by display name, it comes back sorted by that name,
// and two files with the same display name leave the later file's code.
QVariantMap Languages::chkLanguages() const
{
    // Anchored and compiled once; the glob below would on its own also pass names such as
    // lang_12.ini or lang_abcdef.ini.
    static const QRegularExpression fileName(QStringLiteral("^lang_([0-9]{6})\\.ini$"));
    QVariantMap languages;
    const QStringList names = QDir(m_folder).entryList({QStringLiteral("lang_*.ini")},
                                                       QDir::Files | QDir::CaseSensitive,
                                                       QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = fileName.match(name);
        if (match.hasMatch())
            languages.insert(displayName(match.captured(1)), match.captured(1));
    }
    return languages;
}

// Returns the font family followed by strings 1 to N. A bad code, an unreadable or oversized file,
// too many strings, or a stored check that differs from the computed one each give an empty list.
QStringList Languages::getGlobalStrings(const QString &langCode) const
{
    if (!isLanguageCode(langCode))
        return {};
    const GeneralStrings file = readGeneralStrings(filePath(langCode));
    // A file without font/cs reads an empty stored check, which never equals checkValue's digits,
    // so it fails too.
    if (!file.readable || file.storedCheck != file.expectedCheck)
        return {};
    return QStringList {file.family} + file.strings;
}

// Always returns 1 + legendCount entries so positions stay fixed. When the code is bad or the file
// fails isBoundedFile, file stays null, every read gives an empty string, and each of the 126
// legends is logged as failing.
QStringList Languages::getProductLayoutStrings(const QString &langCode) const
{
    std::unique_ptr<QSettings> file;
    if (isLanguageCode(langCode) && isBoundedFile(filePath(langCode)))
        file = std::make_unique<QSettings>(filePath(langCode), QSettings::IniFormat);
    const auto read = [&file](const QString &key) { return file ? file->value(key).toString() : QString(); };

    // Entry 0 is the legend text size; legend n sits at index n + 1.
    QStringList legends {read(layoutGroup + QStringLiteral("size"))};
    for (int n = 0; n < legendCount; ++n) {
        const QString legend = read(layoutGroup + QString::number(n));
        if (legend.isEmpty())
            logDebugLine(QStringLiteral("Product Layout String Fail:") + QString::number(n));
        // Appended even when empty, so a missing legend does not shift the ones after it.
        legends.append(withMarkersReplaced(legend));
    }
    return legends;
}

// Joins the folder and the file name without checking the code; getGlobalStrings and
// getProductLayoutStrings check it with isLanguageCode before calling.
QString Languages::filePath(const QString &langCode) const
{
    return QDir(m_folder).filePath(QStringLiteral("lang_") + langCode + QStringLiteral(".ini"));
}

// Digits 1-3 pick the language and 4-6 the country; text that is not a number reads as 0. "042082"
// gives "GERMAN (GERMANY)", "025044" gives "CHINESE (Simp)", "999000" gives "LANGUAGE 999", and an
// unknown country 999 adds " (COUNTRY 999)".
QString Languages::displayName(const QString &langCode)
{
    const int language = langCode.left(3).toInt();
    const int country = langCode.mid(3, 3).toInt();
    const char *languageName = lookUp(languageNames, language);
    QString name = languageName ? QString::fromLatin1(languageName).toUpper()
                                : QStringLiteral("LANGUAGE %1").arg(language);
    // China and Taiwan are matched by country alone, whatever the language number.
    if (country == countryChina) {
        name += QStringLiteral(" (Simp)");
    } else if (country == countryTaiwan) {
        name += QStringLiteral(" (Trad)");
    } else if (country != 0) {
        const char *countryName = lookUp(countryNames, country);
        name += QStringLiteral(" (%1)").arg(countryName ? QString::fromLatin1(countryName).toUpper()
                                                        : QStringLiteral("COUNTRY %1").arg(country));
    }
    return name;
}

// Four byte values written in decimal one after another with no separator, so the text is four to
// twelve digits long. For totalLength 100: 174, 31, 7000 & 255 = 88, and 100 / 70 = 1, giving
// "17431881".
QString Languages::checkValue(qint32 totalLength)
{
    // 32-bit two's complement arithmetic, each result cut to its low byte.
    const quint32 length = quint32(totalLength);
    const quint32 parts[] = {
        (length + 74u) & 0xffu,
        (length - 69u) & 0xffu,
        (length * 70u) & 0xffu,
        quint32(totalLength / 70) & 0xffu,
    };
    QString text;
    for (quint32 part : parts)
        text += QString::number(part);
    return text;
}

// Reads font/family, font/cs, font/total and strings/1 to strings/total. readable stays false for
// a path that fails isBoundedFile or a total above maxStrings; in the second case family and
// storedCheck are already filled. A missing or non-numeric total reads as 0, giving no strings and
// the check value of length 0.
Languages::GeneralStrings Languages::readGeneralStrings(const QString &path)
{
    GeneralStrings result;
    if (!isBoundedFile(path))
        return result;
    const QSettings file(path, QSettings::IniFormat);
    result.family = file.value(QStringLiteral("font/family")).toString();
    result.storedCheck = file.value(QStringLiteral("font/cs")).toString();
    const int total = file.value(QStringLiteral("font/total")).toInt();
    if (total > maxStrings)
        return result;

    qint32 totalLength = 0;
    for (int i = 1; i <= total; ++i) {
        // A missing strings/i reads as an empty string, keeping its place and adding 0 to the
        // length.
        const QString text = file.value(QStringLiteral("strings/") + QString::number(i)).toString();
        // The file's size bound keeps the sum far from overflowing.
        totalLength += qint32(text.size());
        result.strings.append(text);
    }
    result.expectedCheck = checkValue(totalLength);
    result.readable = true;
    return result;
}

// Built once on the first call and kept for the program's lifetime, so the returned reference
// stays valid. Index 0 is the font family; texts such as "MACRO" repeat because entries are
// matched by position with a language file's strings.
const QStringList &Languages::builtInStrings()
{
    // Entries 114 on are the texts added after the first 113; the last
    // ones are the program's messages, matched by their English text.
    static const QStringList strings {
        QStringLiteral("Arial"), QStringLiteral("OPTIONS"), QStringLiteral("LOOP"), QStringLiteral("SPEED"),
        QStringLiteral("BRIGHTNESS"), QStringLiteral("DIRECTION"), QStringLiteral("PAINTING"),
        QStringLiteral("EFFECTS"), QStringLiteral("USER DEFINE 1"), QStringLiteral("USER DEFINE 2"),
        QStringLiteral("USER DEFINE 3"), QStringLiteral("USER DEFINE 4"), QStringLiteral("USER DEFINE 5"),
        QStringLiteral("STATIC"), QStringLiteral("BREATHING"), QStringLiteral("WAVE"),
        QStringLiteral("INDUCTION DARKEN"), QStringLiteral("MARQUEE"), QStringLiteral("RIPPLE"),
        QStringLiteral("INDUCTION BRIGHTEN"), QStringLiteral("NEON"), QStringLiteral("MARQUEE COLORFUL"),
        QStringLiteral("RAINING"), QStringLiteral("MARQUEE CIRCLE"), QStringLiteral("SPOTLIGHT"),
        QStringLiteral("ROTATION"), QStringLiteral("SKIN"), QStringLiteral("SOUND"), QStringLiteral("ANIMATED"),
        QStringLiteral("LANGUAGE"), QStringLiteral("BACKGROUND"), QStringLiteral("ON"), QStringLiteral("OFF"),
        QStringLiteral("TEXT"), QStringLiteral("SIZE"), QStringLiteral("COLOR"), QStringLiteral("BRIGHTNESS"),
        QStringLiteral("NORMAL"), QStringLiteral("LARGER"), QStringLiteral("SKIN 1"), QStringLiteral("SKIN 2"),
        QStringLiteral("SKIN 3"), QStringLiteral("SKIN 4"), QStringLiteral("SKIN 5"), QStringLiteral("MACRO"),
        QStringLiteral("ACTION"), QStringLiteral("KEYBOARD"), QStringLiteral("MOUSE"), QStringLiteral("MEDIA"),
        QStringLiteral("COMBO KEY"), QStringLiteral("MACRO"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
        QStringLiteral("MIDDLE"), QStringLiteral("B4"), QStringLiteral("B5"), QStringLiteral("NEXT TRACK"),
        QStringLiteral("PREVIOUS TRACK"), QStringLiteral("STOP"), QStringLiteral("PLAY / PAUSE"),
        QStringLiteral("MUTE"), QStringLiteral("VOLUME UP"), QStringLiteral("VOLUME DOWN"),
        QStringLiteral("MEDIA SELECT"), QStringLiteral("MAIL"), QStringLiteral("CALCULATOR"),
        QStringLiteral("MY COMPUTER"), QStringLiteral("WWW SEARCH"), QStringLiteral("WWW HOME"),
        QStringLiteral("WWW BACK"), QStringLiteral("WWW FORWARD"), QStringLiteral("WWW STOP"),
        QStringLiteral("WWW REFRESH"), QStringLiteral("WWW FAVORITES"), QStringLiteral("KEY"),
        QStringLiteral("MACRO"), QStringLiteral("COLOR"), QStringLiteral("RESET"), QStringLiteral("CANCEL"),
        QStringLiteral("GAMING MODE"), QStringLiteral("DELETE"), QStringLiteral("CUT"), QStringLiteral("PASTE"),
        QStringLiteral("COPY"), QStringLiteral("LOAD"), QStringLiteral("SAVE"), QStringLiteral("SENSOR"),
        QStringLiteral("LED POWER ON"), QStringLiteral("TWINKLING"), QStringLiteral("GLIDING"),
        QStringLiteral("FINGER MOVING"), QStringLiteral("VERTICAL FLIPPING"), QStringLiteral("YO-YO"),
        QStringLiteral("FIRE KEY"), QStringLiteral("TRIPLE CLICK"), QStringLiteral("DPI SWITCH"),
        QStringLiteral("NORMAL PLAY"), QStringLiteral("TIMES"), QStringLiteral("ALWAYS REPEAT"),
        QStringLiteral("REPEAT ON PRESSED"), QStringLiteral("POLLING RATE"), QStringLiteral("CURSOR SPEED"),
        QStringLiteral("VERTICAL SCROLL SPEED"), QStringLiteral("DOUBLE CLICK SPEED"),
        QStringLiteral("DPI LEVEL"), QStringLiteral("DPI INDICATOR LED"), QStringLiteral("DEFAULT"),
        QStringLiteral("APPLY"), QStringLiteral("SCROLL SWAP"), QStringLiteral("SCROLL UP"),
        QStringLiteral("SCROLL DOWN"), QStringLiteral("LED CONTROL"), QStringLiteral("ALL RESET"),
        QStringLiteral("ALL SAVE"), QStringLiteral("KEY %1"), QStringLiteral("DELAY"),
        QStringLiteral("KEY【 PRESS ANY 】"), QStringLiteral("KEY 【 %1 】"), QStringLiteral("[Down]"),
        QStringLiteral("[Up]"), QStringLiteral("[Delay]"), QStringLiteral("LOADING ......"),
        QStringLiteral("ms"), QStringLiteral("Can not detect %1 !"),
        QStringLiteral("Out of memory,\nsome command line has been cut."), QStringLiteral("Read File"),
        QStringLiteral("Cannot open file:\n%1"), QStringLiteral("Open File"), QStringLiteral("Save File"),
        QStringLiteral("Macro(*.mc)"), QStringLiteral("Profile(*.pf)"), QStringLiteral("Image Files(*.png)"),
        QStringLiteral("permission denied on %1: install the udev rule, see README"),
        QStringLiteral("All %1 macro slots of the mouse are in use by the ten profiles; take a macro off a button first."),
        QStringLiteral("Recording keys typed in this window"),
        QStringLiteral("Not available on this desktop"),
        QStringLiteral("Load Macro"),
        QStringLiteral("Save Macro"),
        QStringLiteral("Load Profile"),
        QStringLiteral("Save Profile"),
        QStringLiteral("Reset Profile"),
        QStringLiteral("Save Settings"),
        QStringLiteral("cannot read %1: %2"),
        QStringLiteral("cannot write %1: %2"),
        QStringLiteral("cannot save %1: %2"),
        QStringLiteral("%1 is not a profile: %2"),
        QStringLiteral("%1 is not a macro file: %2"),
        QStringLiteral("it holds binary data"),
        QStringLiteral("it holds no profile setting"),
        QStringLiteral("it has no macro configuration"),
        QStringLiteral("it holds more than %1 actions"),
        QStringLiteral("action %1 of %2 is missing"),
        QStringLiteral("is not a regular file"),
        QStringLiteral("is larger than %1 bytes"),
        QStringLiteral("another program keeps changing the profiles"),
        QStringLiteral("another program keeps changing the macros"),
        QStringLiteral("the write failed"),
        QStringLiteral("its folder does not exist"),
        QStringLiteral("the file is read-only"),
        QStringLiteral("the folder is read-only"),
    };
    return strings;
}

// Looks up the locale's Qt 6 names in the tables through currentName. A language with no row gives
// an empty code; a country with no row, or no country, gives 000. For pt_BR the result is
// "091030".
QString Languages::codeForLocale(const QLocale &locale)
{
    const int language = numberForName(languageNames, QLocale::languageToString(locale.language()));
    if (language == 0)
        return {};
    const int country = locale.territory() == QLocale::AnyTerritory
        ? 0
        : numberForName(countryNames, QLocale::territoryToString(locale.territory()));
    // Each number is zero-padded to three digits, e.g. Afrikaans with no country becomes "005000".
    return QStringLiteral("%1%2").arg(language, 3, 10, QLatin1Char('0')).arg(country, 3, 10, QLatin1Char('0'));
}

// Scans every QLocale language and territory for the one whose name matches the table's name after
// currentName; the last match wins. An unknown country leaves AnyTerritory, while an unknown
// language gives the C locale even when the country is known. "030151" gives Dutch in the
// Netherlands.
QLocale Languages::localeForCode(const QString &langCode)
{
    const char *languageName = lookUp(languageNames, langCode.left(3).toInt());
    const char *countryName = lookUp(countryNames, langCode.mid(3, 3).toInt());
    QLocale::Language language = QLocale::AnyLanguage;
    // A null name skips the whole scan through the loop condition.
    for (int l = QLocale::AnyLanguage + 1; languageName && l <= QLocale::LastLanguage; ++l) {
        if (QLocale::languageToString(QLocale::Language(l)) == currentName(languageName))
            language = QLocale::Language(l);
    }
    QLocale::Territory territory = QLocale::AnyTerritory;
    for (int t = QLocale::AnyTerritory + 1; countryName && t <= QLocale::LastTerritory; ++t) {
        if (QLocale::territoryToString(QLocale::Territory(t)) == currentName(countryName))
            territory = QLocale::Territory(t);
    }
    if (language == QLocale::AnyLanguage)
        return QLocale::c();
    return QLocale(language, territory);
}

// Tries, in order: the exact code; the bare language code ending in 000; the code for the
// language's usual territory with the locale's script; the first code of that language in the
// given order; English without a country. For pt_PT with {"091030", "091000"} the wanted "091173"
// is absent, so "091000" is chosen.
QString Languages::chooseForLocale(const QLocale &locale, const QStringList &langCodes)
{
    const QString wanted = codeForLocale(locale);
    if (langCodes.contains(wanted))
        return wanted;
    QStringList sameLanguage;
    for (const QString &code : langCodes) {
        if (!wanted.isEmpty() && code.left(3) == wanted.left(3))
            sameLanguage.append(code);
    }
    if (!sameLanguage.isEmpty()) {
        const QString bare = wanted.left(3) + QStringLiteral("000");
        if (sameLanguage.contains(bare))
            return bare;
        // The country the language is most used in with the locale's script:
        // Taiwan for Chinese in traditional characters, Brazil for Portuguese.
        const QString usual = codeForLocale(QLocale(locale.language(), locale.script(), QLocale::AnyTerritory));
        return sameLanguage.contains(usual) ? usual : sameLanguage.first();
    }
    // 031000 is English with no country, the last fallback; when the list lacks it the result is
    // empty.
    const QString english = QStringLiteral("031000");
    return langCodes.contains(english) ? english : QString();
}
