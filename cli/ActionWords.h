// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// Button actions in words, both ways: "key A", "combo L Ctrl+C",
// "mouse left", "media mute", "fire left 10ms x3", "dpi-switch",
// "led-toggle", "scroll up", and macros with their play mode. The codes
// come from device/MouseTables, the key names from device/KeyTable.
struct ActionChoice {
    QVariantList code;      // four numbers; empty for a macro
    QString macroName;      // set for a macro assignment
    int playMode = 0;       // 0 normal, 1 repeat, 2 while held
    int playCount = 1;
};

// macroName(slot) gives the library name of the macro in a device slot.
QString describeAction(const QVariantList &code, const std::function<QString(int slot)> &macroName,
                       int macroPlayCount = -1);

// An empty error means success.
QString parseAction(const QStringList &words, ActionChoice &choice);
