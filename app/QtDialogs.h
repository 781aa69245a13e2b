// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "bridge/Dialogs.h"

#include <QPointer>
#include <QWidget>

// Dialogs through Qt's message boxes and static file dialogs; file dialogs
// are parented to the view once it exists.
class QtDialogs final : public Dialogs {
public:
    void setParent(QWidget *parent) { m_parent = parent; }

    void warning(const QString &title, const QString &text) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &folder, const QString &filter) override;

private:
    QPointer<QWidget> m_parent;
};
