// SPDX-License-Identifier: GPL-2.0-or-later
#include "MacroSlots.h"

#include "MacroBridge.h"
#include "storage/ProfileStore.h"

#include <QSettings>

namespace {
// Each profile stores its button codes under this prefix plus the entry number 0 to 15, one key
// per entry.
const QString keydefinePrefix = QStringLiteral("keydefine_J2/");
constexpr int matrixEntries = 16;
// A code counts as a macro code only when its first number equals this.
constexpr int macroType = 0x09;

// Every macro of the library with its stored slot (-1 for none).
QList<QPair<QString, int>> placedMacros(const MacroBridge &macros)
{
    QList<QPair<QString, int>> placed;
    // Each library name carries a four-character suffix, which is chopped off before its config is
    // read. A macro whose config has fewer than two entries is left out, while one stored with
    // slot -1 stays in the list.
    for (QString name : macros.getMacroIniNames()) {
        name.chop(4);
        const QVariantList config = macros.loadMacroIniConfig(name);
        if (config.size() >= 2)
            placed.append({name, config.at(0).toInt()});
    }
    return placed;
}
} // namespace

MacroSlots::MacroSlots(ProfileStore &profiles, MacroBridge &macros) : m_profiles(profiles), m_macros(macros) {}

// Accepts only four numbers with the macro type first and 0 last. The third number counts slots
// from 1, so {9, x, 3, 0} gives slot 2, and a third number of 0 or 13 gives -1.
int MacroSlots::slotOf(const QVariantList &code)
{
    if (code.size() != 4 || code.at(0).toInt() != macroType || code.at(3).toInt() != 0)
        return -1;
    const int slot = code.at(2).toInt() - 1;
    return slot >= 0 && slot < slotCount ? slot : -1;
}

QSet<int> MacroSlots::slotsOf(const QVariantList &codes)
{
    QSet<int> used;
    for (const QVariant &code : codes)
        if (const int slot = slotOf(code.toList()); slot >= 0)
            used.insert(slot);
    return used;
}

// The current profile is skipped because claim and release pass its pending codes, which may
// differ from what is stored.
QSet<int> MacroSlots::usedByOtherProfiles() const
{
    QSet<int> used;
    for (int profile = 0; profile < ProfileStore::profileCount; ++profile) {
        if (profile == m_profiles.currentProfile())
            continue;
        QSettings &stored = m_profiles.profile(profile);
        // The other program may have changed it since it was read.
        stored.sync();
        for (int entry = 0; entry < matrixEntries; ++entry)
            if (const int slot = slotOf(stored.value(keydefinePrefix + QString::number(entry)).toList()); slot >= 0)
                used.insert(slot);
    }
    return used;
}

int MacroSlots::claim(const QString &name, int playCount, const QVariantList &codes)
{
    const QVariantList config = m_macros.loadMacroIniConfig(name);
    if (config.size() < 2)
        return noMacro;
    const QList<QPair<QString, int>> placed = placedMacros(m_macros);
    const auto claimedByOther = [&](int slot) {
        for (const auto &[other, otherSlot] : placed)
            if (other != name && otherSlot == slot)
                return true;
        return false;
    };

    // The stored slot is kept when it is in range and no other macro records it. Otherwise the
    // lowest slot unused by the pending codes and the other profiles is taken, so with 0, 1 and 3
    // used the macro gets 2.
    int slot = config.at(0).toInt();
    // A slot another macro also claims may be playing that one; take a free one instead.
    if (slot < 0 || slot >= slotCount || claimedByOther(slot)) {
        const QSet<int> used = slotsOf(codes) + usedByOtherProfiles();
        slot = full;
        for (int candidate = 0; candidate < slotCount && slot == full; ++candidate)
            if (!used.contains(candidate))
                slot = candidate;
        if (slot == full)
            return full;
    }
    // Config entry 0 holds the slot and entry 1 the play count. The device numbers its slots from
    // 1, which slotOf undoes by subtracting 1.
    m_macros.setMacroIniConfig(name, {slot, playCount});
    m_macros.ui_13H_SetMacroKey(slot + 1, name);
    // No button refers to the slot, so another macro's claim on it is stale.
    for (const auto &[other, otherSlot] : placed)
        if (other != name && otherSlot == slot)
            m_macros.setMacroIniConfig(other, {-1, 1});
    return slot;
}

// Every placed macro whose slot neither the pending codes nor another profile uses is reset to
// {-1, 1}, which also drops its play count. Unplaced macros are skipped.
void MacroSlots::release(const QVariantList &codes)
{
    const QSet<int> used = slotsOf(codes) + usedByOtherProfiles();
    for (const auto &[name, slot] : placedMacros(m_macros))
        if (slot >= 0 && !used.contains(slot))
            m_macros.setMacroIniConfig(name, {-1, 1});
}

QString MacroSlots::fullMessage()
{
    return tr("All %1 macro slots of the mouse are in use by the ten profiles; "
              "take a macro off a button first.")
        .arg(slotCount);
}
