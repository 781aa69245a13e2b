#include "bridge/Translations.h"

#include "bridge/Languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>

Translations::Translations()
{
    QCoreApplication::installTranslator(&m_qt);
    QCoreApplication::installTranslator(this);
}

Translations::~Translations()
{
    QCoreApplication::removeTranslator(this);
    QCoreApplication::removeTranslator(&m_qt);
}

void Translations::use(const QStringList &strings, const QLocale &locale)
{
    m_strings = strings;
    // Removing and installing again makes Qt's widgets retranslate; a locale
    // without Qt translations (English) leaves Qt's texts as they are.
    QCoreApplication::removeTranslator(&m_qt);
    if (m_qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qt);
    QCoreApplication::removeTranslator(this);
    QCoreApplication::installTranslator(this);
}

QString Translations::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (qstrcmp(context, messageContext) != 0 || m_strings.isEmpty())
        return {};
    const QString source = QString::fromUtf8(sourceText);
    const QStringList &english = Languages::builtInStrings();
    for (qsizetype i = 1; i < english.size() && i < m_strings.size(); ++i) {
        const QString &entry = english.at(i);
        const qsizetype hole = entry.indexOf(QStringLiteral("%1"));
        if (hole < 0) {
            if (entry == source)
                return m_strings.at(i);
            continue;
        }
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(entry.left(hole)) + QStringLiteral("(.*)")
            + QRegularExpression::escape(entry.mid(hole + 2))));
        const QRegularExpressionMatch match = pattern.match(source);
        if (match.hasMatch())
            return QString(m_strings.at(i)).replace(QStringLiteral("%1"), match.captured(1));
    }
    return {};
}

QString Translations::message(const QString &english)
{
    QStringList paragraphs = english.split(QStringLiteral("\n\n"));
    for (QString &paragraph : paragraphs)
        paragraph = QCoreApplication::translate(messageContext, paragraph.toUtf8().constData());
    return paragraphs.join(QStringLiteral("\n\n"));
}
