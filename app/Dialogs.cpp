/*
 * Shows a warning in Qt's modal message box, with no parent window.
 */
#include "Dialogs.h"

#include <QMessageBox>

void QtDialogs::warning(const QString &title, const QString &text)
{
    QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
}
