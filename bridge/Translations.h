// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QLocale>
#include <QStringList>
#include <QTranslator>

// The program's own messages and Qt's dialog texts in the chosen language,
// installed on the application while an instance lives. A message whose
// English text is one of the built-in strings shows the same entry of the
// language file; "%1", "%2" in an entry stand for any text, itself translated
// where it is a message of its own.
class Translations final : public QTranslator {
public:
    static constexpr const char *messageContext = "velka-r24";

    Translations();
    ~Translations() override;

    // strings: [family, string 1 .. string N] of a language that passed its
    // check, or empty for English; locale picks Qt's own translations.
    void use(const QStringList &strings, const QLocale &locale);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return m_strings.isEmpty(); }

    // A message with each of its paragraphs (parts between blank lines)
    // translated through the installed translators.
    static QString message(const QString &english);

private:
    QString translated(const QString &source) const;

    QStringList m_strings;
    QTranslator m_qt;
};
