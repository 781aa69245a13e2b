// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// The folder the program works in ("./modules/..." is relative to it): its
// own folder when that can be written, as in a build tree; otherwise a
// per-user folder whose modules/ holds the user's own setting/ and macro/
// folders (seeded with the installed default profile) and links to the
// installed read-only files.
struct WorkingFolder {
    QString path;
    bool perUser = false;
};

WorkingFolder chooseWorkingFolder(const QString &programFolder, const QString &userDataFolder);
WorkingFolder chooseWorkingFolder(const QString &programFolder, const QString &userDataFolder,
                                  bool programFolderWritable);

// The per-user folder: the XDG data home's "velka-r24".
QString defaultUserDataFolder();
