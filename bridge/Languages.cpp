#include "bridge/Languages.h"

#include "device/DebugLog.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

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

template <std::size_t N>
constexpr bool ascending(const NumberName (&table)[N])
{
    for (std::size_t i = 1; i < N; ++i) {
        if (table[i - 1].number >= table[i].number)
            return false;
    }
    return true;
}
static_assert(ascending(languageNames), "looked up by binary search");
static_assert(ascending(countryNames), "looked up by binary search");

template <std::size_t N>
const char *lookUp(const NumberName (&table)[N], int number)
{
    const auto found = std::lower_bound(std::begin(table), std::end(table), number,
                                        [](const NumberName &entry, int wanted) { return entry.number < wanted; });
    return found != std::end(table) && found->number == number ? found->name : nullptr;
}

constexpr int codeLength = 6;
constexpr int countryChina = 44;
constexpr int countryTaiwan = 208;

constexpr QLatin1String layoutGroup("J1_133A2B7/");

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
    return info.isFile() && info.size() <= Languages::maxFileBytes;
}

// "##1" stands for a comma and "##2" for a semicolon; any other marker ends
// the replacing.
QString withMarkersReplaced(QString legend)
{
    for (qsizetype at = legend.indexOf(u"##"); at >= 0; at = legend.indexOf(u"##")) {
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

Languages::Languages(const QString &folder)
    : m_folder(folder)
{
}

QVariantMap Languages::chkLanguages() const
{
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

QStringList Languages::getGlobalStrings(const QString &langCode) const
{
    if (!isLanguageCode(langCode))
        return {};
    const GeneralStrings file = readGeneralStrings(filePath(langCode));
    if (!file.readable || file.storedCheck != file.expectedCheck)
        return {};
    return QStringList {file.family} + file.strings;
}

QStringList Languages::getProductLayoutStrings(const QString &langCode) const
{
    std::unique_ptr<QSettings> file;
    if (isLanguageCode(langCode) && isBoundedFile(filePath(langCode)))
        file = std::make_unique<QSettings>(filePath(langCode), QSettings::IniFormat);
    const auto read = [&file](const QString &key) { return file ? file->value(key).toString() : QString(); };

    QStringList legends {read(layoutGroup + QStringLiteral("size"))};
    for (int n = 0; n < legendCount; ++n) {
        const QString legend = read(layoutGroup + QString::number(n));
        if (legend.isEmpty())
            logDebugLine(QStringLiteral("Product Layout String Fail:") + QString::number(n));
        legends.append(withMarkersReplaced(legend));
    }
    return legends;
}

QString Languages::filePath(const QString &langCode) const
{
    return QDir(m_folder).filePath(QStringLiteral("lang_") + langCode + QStringLiteral(".ini"));
}

QString Languages::displayName(const QString &langCode)
{
    const int language = langCode.left(3).toInt();
    const int country = langCode.mid(3, 3).toInt();
    const char *languageName = lookUp(languageNames, language);
    QString name = languageName ? QString::fromLatin1(languageName).toUpper()
                                : QStringLiteral("LANGUAGE %1").arg(language);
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
        const QString text = file.value(QStringLiteral("strings/") + QString::number(i)).toString();
        // The file's size bound keeps the sum far from overflowing.
        totalLength += qint32(text.size());
        result.strings.append(text);
    }
    result.expectedCheck = checkValue(totalLength);
    result.readable = true;
    return result;
}
