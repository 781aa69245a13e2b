// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// The program's modal conversations with the user (warning boxes and file
// choosers), behind one seam so that tests and the command-line tool can
// answer them without a person.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A warning box with a single OK button and no parent.
    virtual void warning(const QString &title, const QString &text) = 0;
    // Empty text when the user cancels.
    virtual QString openFileName(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &folder, const QString &filter) = 0;
};
