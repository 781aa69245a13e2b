// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QVariantList>

class MacroBridge;
class ProfileStore;

// The mouse keeps one set of twelve macro slots for all ten profiles. A slot
// is taken while a button of any profile refers to it; the profile being
// edited counts with the codes it is about to get, the others with what they
// have stored. The button page and the command-line tool both place and
// free macros through here.
class MacroSlots {
    Q_DECLARE_TR_FUNCTIONS(MacroSlots)

public:
    static constexpr int slotCount = 12;
    static constexpr int full = -1;
    static constexpr int noMacro = -2;

    MacroSlots(ProfileStore &profiles, MacroBridge &macros);

    // The slot (0-11) a four-number button code plays, or -1.
    static int slotOf(const QVariantList &code);
    // The slots the given codes refer to.
    static QSet<int> slotsOf(const QVariantList &codes);
    // The slots the stored buttons of every profile except the current one use.
    QSet<int> usedByOtherProfiles() const;

    // Gives macro `name` a slot for a button of the current profile, whose
    // sixteen codes are `codes` with that button left out, stores the play
    // count, and uploads the macro into the slot. Returns the slot, `full`
    // when all twelve are in use (nothing changed) or `noMacro`.
    int claim(const QString &name, int playCount, const QVariantList &codes);
    // Macros whose slot no button refers to any more give it up.
    void release(const QVariantList &codes);

    static QString fullMessage();

private:
    ProfileStore &m_profiles;
    MacroBridge &m_macros;
};
