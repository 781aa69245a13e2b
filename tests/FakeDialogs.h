// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "bridge/Dialogs.h"

#include <QStringList>

// Answers the program's dialogs from prepared values and remembers what was asked.
class FakeDialogs : public Dialogs {
public:
    QStringList warnings;   // "title|text"
    QStringList asked;      // "open|caption|folder|filter" or "save|…"
    QString openAnswer;     // returned by the next open-file dialogs (empty: cancelled)
    QString saveAnswer;

    void warning(const QString &title, const QString &text) override { warnings << title + '|' + text; }
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override
    {
        asked << QStringLiteral("open|%1|%2|%3").arg(caption, folder, filter);
        return openAnswer;
    }
    QString saveFileName(const QString &caption, const QString &folder, const QString &filter) override
    {
        asked << QStringLiteral("save|%1|%2|%3").arg(caption, folder, filter);
        return saveAnswer;
    }
};
