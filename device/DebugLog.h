// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QDebug>
#include <QString>

// Diagnostic lines go to Qt's message handler as debug messages: the text
// followed by one blank, unquoted.
inline void logDebugLine(const QString &text)
{
    qDebug().noquote().nospace() << text << ' ';
}
