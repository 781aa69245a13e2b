// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>

// One device the program can serve, as the built-in catalogue describes it.
struct DeviceEntry {
    qint32 type = -1;          // 0 keyboard, 1 mouse
    quint16 vid = 0;
    quint16 pid = 0;
    quint16 usagePage = 0;     // data interface
    quint16 usage = 0;
    quint16 usagePage2 = 0;    // notification interface
    quint16 usage2 = 0;
    QString lib;
    QString modelName;
    quint32 reportLength = 0;  // data bytes in one data report
};

// Position in the list is the device id.
using DeviceCatalogue = QList<DeviceEntry>;

struct CatalogueFile {
    DeviceCatalogue entries;
    bool isEncode = false;     // scrambling switch
};

inline const QString builtInCataloguePath = QStringLiteral(":/DevInfo.ini");

CatalogueFile loadDeviceCatalogue(const QString &path = builtInCataloguePath);
