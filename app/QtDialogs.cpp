// SPDX-License-Identifier: GPL-2.0-or-later
#include "QtDialogs.h"

#include "bridge/Translations.h"

#include <QFileDialog>
#include <QMessageBox>

// Texts arrive in English and are shown in the chosen language.

void QtDialogs::warning(const QString &title, const QString &text)
{
    // Both the title and the text pass through the translation lookup, so callers hand over
    // English; the box has no parent, as the seam promises.
    QMessageBox::warning(nullptr, Translations::message(title), Translations::message(text), QMessageBox::Ok);
}

QString QtDialogs::openFileName(const QString &caption, const QString &folder, const QString &filter)
{
    // The parent is the widget given to setParent; until then, or once that widget is destroyed,
    // the QPointer yields null and the dialog has no parent. The filter is translated along with
    // the caption.
    return QFileDialog::getOpenFileName(m_parent, Translations::message(caption), folder,
                                        Translations::message(filter));
}

QString QtDialogs::saveFileName(const QString &caption, const QString &folder, const QString &filter)
{
    // Returns an empty string when the user cancels, as the seam requires.
    return QFileDialog::getSaveFileName(m_parent, Translations::message(caption), folder,
                                        Translations::message(filter));
}
