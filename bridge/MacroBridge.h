// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "bridge/Dialogs.h"
#include "device/WireCommands.h"
#include "storage/MacroLibrary.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <optional>

class Hid_Thread;

// The scene's macro slots: the library on disk, the byte encoding for the
// current device, and the uploads into the keyboard's and the mouse's slots.
class MacroBridge {
    Q_DECLARE_TR_FUNCTIONS(MacroBridge)

public:
    static constexpr int keyboardSlotBytes = int(Wire::bulkLength(Wire::Keyboard::SetMacro));
    static constexpr int mouseSlotBytes = int(Wire::bulkLength(Wire::Mouse::SetMacro));
    static constexpr int lastKeyboardSlot = 34;
    // The front end numbers the mouse's slots 1 to 12 from 0.
    static constexpr int lastMouseIndex = 11;

    struct Upload {
        bool keyboard = false;
        int slot = 0;  // the device's own slot number
    };
    // Where saveMacroIni uploads an edited macro again: only into a slot of
    // the device it was placed for, so another device's slot is never overwritten.
    static std::optional<Upload> reuploadTarget(int index, int storedDid, uint currentId);

    MacroBridge(Hid_Thread &hid, Dialogs &dialogs, const QString &folder = QStringLiteral("./modules/macro"));

    QStringList getMacroIniNames() const;
    QVariant createMacroIni();
    QVariant deleteMacroIni(const QVariant &name);
    QStringList loadMacroIni(const QVariant &name) const;
    QVariant saveMacroIni(const QVariant &name, const QStringList &macros);
    QVariantList loadMacroIniConfig(const QVariant &name) const;
    void setMacroIniConfig(const QVariant &name, const QVariantList &config);
    // False when cancelled or refused; a refusal is told through a warning
    // naming the file and the reason.
    bool loadMacroIniFromFile(const QVariant &name);
    bool saveMacroIniToFile(const QVariant &name);

    QList<uchar> macroIncode(const QStringList &macros) const;
    void ui_11H_SetMacroKey(const QVariant &macroId, const QVariant &name);
    void ui_13H_SetMacroKey(const QVariant &macroId, const QVariant &name);

private:
    void warnIfCut(const QList<uchar> &bytes, int slotBytes);

    Hid_Thread &m_hid;
    Dialogs &m_dialogs;
    MacroLibrary m_library;
};
