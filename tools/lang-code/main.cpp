// SPDX-License-Identifier: GPL-2.0-or-later
// Prints the code a language file for a locale is named with, and the name
// the window lists it under: "lang-code fr_FR" prints "037074 FRENCH (FRANCE)".

#include "bridge/Languages.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.isEmpty() || arguments.first().startsWith(u'-')) {
        err << "usage: lang-code LOCALE...   (for example fr, fr_FR, pt_BR, zh_TW)\n"
               "Prints the six-digit code of the language file for each locale and its listed name.\n";
        return 2;
    }
    int status = 0;
    for (const QString &name : arguments) {
        // QLocale takes an unknown name for the C locale; a name that does
        // not come back with its own language was not understood.
        const QLocale locale(name);
        const QString language = name.section(u'_', 0, 0).section(u'-', 0, 0).toLower();
        const QString code = Languages::codeForLocale(locale);
        if (locale.language() == QLocale::C || code.isEmpty()
            || QLocale::languageToCode(locale.language()) != language) {
            err << name << ": no language code for this locale\n";
            status = 1;
            continue;
        }
        // "fr" alone means the language without a country.
        const bool withCountry = name.contains(u'_') || name.contains(u'-');
        const QString fileCode = withCountry ? code : code.left(3) + QStringLiteral("000");
        out << fileCode << ' ' << Languages::displayName(fileCode) << '\n';
    }
    return status;
}
