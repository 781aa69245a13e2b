// SPDX-License-Identifier: GPL-2.0-or-later
#include "DeviceCatalogue.h"

#include <QSettings>

namespace {

// Missing keys read as 0, text that is not hex also gives 0, and larger values keep only their low
// 16 bits, so "12345" becomes 0x2345.
quint16 hex16(const QSettings &ini, const QString &key)
{
    return quint16(ini.value(key, 0).toString().toUInt(nullptr, 16) & 0xFFFF);
}

} // namespace

CatalogueFile loadDeviceCatalogue(const QString &path)
{
    const QSettings ini(path, QSettings::IniFormat);
    CatalogueFile file;
    // Sections 0/ through total-1/ are read in order, so each entry's position matches its id; a
    // missing total yields an empty list.
    for (int i = 0; i < ini.value(QStringLiteral("common/total"), 0).toInt(); ++i) {
        const QString section = QString::number(i) + QLatin1Char('/');
        DeviceEntry entry;
        // The default -1 survives the hex parse, so an entry without a type keeps -1.
        entry.type = ini.value(section + QLatin1String("type"), -1).toString().toInt(nullptr, 16);
        entry.vid = hex16(ini, section + QLatin1String("vid"));
        entry.pid = hex16(ini, section + QLatin1String("pid"));
        entry.usagePage = hex16(ini, section + QLatin1String("usagePage"));
        entry.usage = hex16(ini, section + QLatin1String("usage"));
        entry.usagePage2 = hex16(ini, section + QLatin1String("usagePage2"));
        entry.usage2 = hex16(ini, section + QLatin1String("usage2"));
        entry.lib = ini.value(section + QLatin1String("lib")).toString();
        entry.modelName = ini.value(section + QLatin1String("modelName")).toString();
        // Unlike the ids and usages, the report length is decimal.
        entry.reportLength = ini.value(section + QLatin1String("reportLength"), 0).toString().toUInt(nullptr, 10);
        file.entries.append(entry);
    }
    file.isEncode = ini.value(QStringLiteral("common/isEncode"), false).toBool();
    return file;
}
