// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The language files beside the program, "lang_" + code + ".ini". The code is
// six digits: a language and a country number of Qt 4's locale numbering,
// which later Qt versions changed, so the names come from tables of our own.
// A language file is outside the program's control: what is read from it is
// bounded, and a file over a bound fails its check.
class Languages {
public:
    // A complete file takes a few kilobytes; the bounds leave ample room for
    // long translations and comments.
    static constexpr qint64 maxFileBytes = 1024 * 1024;
    static constexpr int maxStrings = 1024;
    static constexpr int legendCount = 126;

    struct GeneralStrings {
        // A regular file within the bounds, read to its end.
        // A regular file within the bounds, read to its end.
        bool readable = false;
        QString family;
        QStringList strings;
        QString storedCheck;
        QString expectedCheck;
    };

    explicit Languages(const QString &folder = QStringLiteral("./modules/i18n"));

    // Display name -> code of every language file in the folder.
    QVariantMap chkLanguages() const;
    // [font family, string 1 .. string N], or empty when the file fails its
    // check value.
    QStringList getGlobalStrings(const QString &langCode) const;
    // [legend text size, legend 0 .. legend 125], always 127 elements.
    QStringList getProductLayoutStrings(const QString &langCode) const;

    QString filePath(const QString &langCode) const;

    // "ENGLISH", "CHINESE (Simp)", "GERMAN (GERMANY)" for a six-digit code.
    static QString displayName(const QString &langCode);
    // The check value of general strings whose lengths add up to totalLength.
    static QString checkValue(qint32 totalLength);
    // Reads the general strings of any language file; also serves the
    // translators' check tool.
    static GeneralStrings readGeneralStrings(const QString &path);

    // The scene's texts in English, [font family, string 1 .. string N]. A
    // language file may end early: what it lacks keeps these.
    static const QStringList &builtInStrings();
    // The six-digit code of a locale ("037074" for fr_FR, "031000" for a
    // locale without a country); empty for a language without a number.
    static QString codeForLocale(const QLocale &locale);
    // The locale a code stands for; the C locale for an unknown language.
    static QLocale localeForCode(const QString &langCode);
    // Of the given codes, the one for the locale's language and country,
    // else one for its language alone, else English; empty when none fits.
    static QString chooseForLocale(const QLocale &locale, const QStringList &langCodes);

private:
    QString m_folder;
};
