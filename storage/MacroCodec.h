// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QHash>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

// Macro action lines ("value" followed by a ten-character command) and their
// byte form in a device's macro slot.
namespace MacroCodec {

inline constexpr int commandLength = 10;
inline constexpr QLatin1String downCommand("    [Down]");
inline constexpr QLatin1String upCommand("      [Up]");
inline constexpr QLatin1String delayCommand("   [Delay]");
static_assert(downCommand.size() == commandLength && upCommand.size() == commandLength
              && delayCommand.size() == commandLength);

// The encoding's two dialects follow the catalogue positions of the two families.
inline constexpr uint keyboardDeviceId = 0;
inline constexpr uint mouseDeviceId = 1;

// Key name as written in action lines -> one-byte key code (the 132 rows of
// device/KeyTable).
const QHash<QString, uchar> &macroKeyCodes();
// The name of a key code; empty when no name maps to it.
QString macroKeyName(uchar code);

// Header 0x00 0x01, key and pause records in the dialect of deviceId, end marker 0x00 0x00.
QList<uchar> macroIncode(const QStringList &lines, uint deviceId);

} // namespace MacroCodec
