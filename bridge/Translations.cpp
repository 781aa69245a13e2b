// SPDX-License-Identifier: GPL-2.0-or-later
#include "bridge/Translations.h"

#include "bridge/Languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>

// Qt searches the most recently installed translator first, so installing Qt's own translator
// before this one lets the program's messages be answered here before Qt's translator is asked.
Translations::Translations()
{
    QCoreApplication::installTranslator(&m_qt);
    QCoreApplication::installTranslator(this);
}

// Removal runs in the reverse order of installation.
Translations::~Translations()
{
    QCoreApplication::removeTranslator(this);
    QCoreApplication::removeTranslator(&m_qt);
}

void Translations::use(const QStringList &strings, const QLocale &locale)
{
    // The strings are replaced before this translator is installed again, so the language-change
    // pass that the reinstall triggers already finds the new texts.
    m_strings = strings;
    // Removing and installing again makes Qt's widgets retranslate; a locale
    // without Qt translations (English) leaves Qt's texts as they are.
    QCoreApplication::removeTranslator(&m_qt);
    if (m_qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qt);
    // Qt's translator is taken out for every call and comes back only when the locale's qtbase
    // file loads, so switching back to English also drops the previous language's Qt texts.
    QCoreApplication::removeTranslator(this);
    QCoreApplication::installTranslator(this);
}

// Only this program's context is answered, and only while a language is in use. An empty result
// sends Qt on to the next translator, or to the English source.
QString Translations::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (qstrcmp(context, messageContext) != 0 || m_strings.isEmpty())
        return {};
    return translated(QString::fromUtf8(sourceText));
}

QString Translations::translated(const QString &source) const
{
    // Index 0 of both lists is the font family, so matching starts at 1. A language file shorter
    // than the built-in list leaves the later messages untranslated.
    static const QRegularExpression hole(QStringLiteral("%([1-9])"));
    const QStringList &english = Languages::builtInStrings();
    for (qsizetype i = 1; i < english.size() && i < m_strings.size(); ++i) {
        const QString &entry = english.at(i);
        if (!entry.contains(hole)) {
            if (entry == source)
                return m_strings.at(i);
            continue;
        }
        // Each literal stretch is escaped and each hole becomes a greedy group. "cannot read %1:
        // %2" turns into an anchored pattern with holes numbered [1, 2]. "cannot read a.pf: gone"
        // then captures "a.pf" and "gone".
        QString pattern;
        QList<int> numbers;
        qsizetype done = 0;
        for (const QRegularExpressionMatch &match : hole.globalMatch(entry)) {
            pattern += QRegularExpression::escape(entry.mid(done, match.capturedStart() - done))
                + QStringLiteral("(.*)");
            numbers.append(match.captured(1).toInt());
            done = match.capturedEnd();
        }
        pattern += QRegularExpression::escape(entry.mid(done));
        const QRegularExpressionMatch match
            = QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(source);
        if (!match.hasMatch())
            continue;
        // What fills a hole may be a message of its own, such as the reason
        // after "cannot read %1: %2"; a file name stays as it is.
        QString text = m_strings.at(i);
        QString filled;
        // The translated entry may order its holes differently: each "%n" is looked up by number
        // among the English holes. A "%n" the English entry lacks is copied as text.
        for (qsizetype at = 0; at < text.size(); ++at) {
            const int number = at + 1 < text.size() && text.at(at) == QLatin1Char('%')
                ? text.at(at + 1).digitValue()
                : -1;
            const qsizetype index = numbers.indexOf(number);
            if (index < 0) {
                filled += text.at(at);
                continue;
            }
            const QString part = match.captured(int(index) + 1);
            // A captured part is first looked up as a message of its own through the same
            // matching. If it has no translation it is kept unchanged.
            const QString partTranslated = part.isEmpty() ? QString() : translated(part);
            filled += partTranslated.isEmpty() ? part : partTranslated;
            ++at;
        }
        return filled;
    }
    return {};
}

QString Translations::message(const QString &english)
{
    // Each paragraph is looked up as a separate entry, so a message built from several built-in
    // paragraphs still translates piece by piece.
    QStringList paragraphs = english.split(QStringLiteral("\n\n"));
    for (QString &paragraph : paragraphs)
        paragraph = QCoreApplication::translate(messageContext, paragraph.toUtf8().constData());
    return paragraphs.join(QStringLiteral("\n\n"));
}
