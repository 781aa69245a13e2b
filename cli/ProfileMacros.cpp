// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProfileMacros.h"

#include "bridge/MacroBridge.h"
#include "bridge/MacroSlots.h"
#include "storage/ProfileStore.h"
#include "storage/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace ProfileMacros {

namespace {

// The number of key-definition entries in a profile; every scan of a profile's button codes walks
// all sixteen of them.
constexpr int buttonEntries = 16;
// Folder prefix of macro files, used both for archive members and under the modules folder, so a
// macro named N is the file macro/N.bin in each.
const QString macroFolder = QStringLiteral("macro/");
// Keys inside a macro file: index holds the slot the macro takes, or -1 when it has none; commit
// rewrites index, repeat and did.
const QString indexKey = QStringLiteral("config/index");
const QString repeatKey = QStringLiteral("config/repeat");
const QString didKey = QStringLiteral("config/did");

// The settings key of one button entry, e.g. entry 3 gives keydefine_J2/3.
QString codeKey(int entry) { return QStringLiteral("keydefine_J2/%1").arg(entry); }

// Collects the slots that the store's sixteen button codes play, as MacroSlots::slotOf reads them;
// codes that play no macro give a negative slot and are skipped.
QSet<int> slotsOfStore(QSettings &stored)
{
    // QSettings::sync writes pending changes and reloads what other programs wrote, so the scan
    // sees the file as it is now.
    stored.sync();
    QSet<int> used;
    for (int entry = 0; entry < buttonEntries; ++entry)
        if (const int slot = MacroSlots::slotOf(stored.value(codeKey(entry)).toList()); slot >= 0)
            used.insert(slot);
    return used;
}

// Library macro names without their four-character file ending, e.g. "Macro. 001.bin" becomes
// "Macro. 001".
QStringList libraryNames(const MacroBridge &macros)
{
    QStringList names;
    for (QString name : macros.getMacroIniNames()) {
        name.chop(4);
        names << name;
    }
    return names;
}

} // namespace

// Exports the profile through the store into a scratch copy, reads it back with a size bound, and
// adds every library macro whose slot the profile's buttons play; the result is written as one
// profile-kind archive.
QString exportTo(ProfileStore &profiles, MacroBridge &macros, const QString &modulesFolder, int profile,
                 const QString &path)
{
    // The scratch folder and the copy in it are removed when scratch goes out of scope, after the
    // content has been read into memory.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QLatin1String(Backup::profileMember));
    if (!scratch.isValid() || !profiles.exportProfile(profile, copy))
        return profiles.lastError().isEmpty() ? QStringLiteral("cannot make a temporary copy of the profile")
                                              : profiles.lastError();
    QByteArray content;
    QString why;
    if (!SafeFiles::readBounded(copy, SafeFiles::settingsBytes, content, why))
        return QStringLiteral("cannot read %1: it %2").arg(copy, why);
    QList<Backup::Member> members{{QLatin1String(Backup::profileMember), content}};
    const QSet<int> played = slotsOfStore(profiles.profile(profile));
    // A macro without a slot reads as -1, which played never holds, so only macros on this
    // profile's buttons are archived.
    for (const QString &name : libraryNames(macros)) {
        if (!played.contains(macros.loadMacroIniConfig(name).value(0, -1).toInt()))
            continue;
        const QString file = QDir(modulesFolder).filePath(macroFolder + name + QStringLiteral(".bin"));
        if (!SafeFiles::readBounded(file, SafeFiles::settingsBytes, content, why))
            return QStringLiteral("cannot read %1: it %2").arg(file, why);
        members << Backup::Member{macroFolder + name + QStringLiteral(".bin"), content};
    }
    return Backup::write(path, members, Backup::Kind::Profile);
}

// Reads the archive, then plans a library name and a slot for each macro in it, and rewrites the
// profile's button codes in memory where slots had to move. No library or profile file is changed
// here.
QString Import::prepare(const QString &path, int profile)
{
    m_profile = profile;
    m_planned.clear();
    QList<Backup::Member> members;
    const QString error = Backup::read(path, members, Backup::Kind::Profile);
    if (!error.isEmpty())
        return error;
    // Each archived slot maps to the macro's index in m_planned, so a duplicate slot is caught and
    // slots can be assigned after planning.
    std::map<int, int> macroOfSlot;  // archived slot to its index in m_planned
    for (const Backup::Member &member : members) {
        if (member.name == QLatin1String(Backup::profileMember)) {
            m_profileContent = member.content;
            continue;
        }
        Macro macro;
        // A member named macro/Macro. 001.bin gives "Macro. 001".
        macro.archived = member.name.mid(macroFolder.size()).chopped(4);
        macro.content = member.content;
        const int slot = SafeFiles::parseIni(member.content).value(indexKey, -1).toInt();
        // A slot outside 0-11 leaves the macro unplaced. A second macro for the same slot refuses
        // the whole archive, and the message shows the slot 1-based.
        if (slot >= 0 && slot < MacroSlots::slotCount && !macroOfSlot.emplace(slot, int(m_planned.size())).second)
            return QStringLiteral("%1 holds two macros for slot %2").arg(path).arg(slot + 1);
        m_planned << macro;
    }

    // The slots the archived profile's own buttons play.
    const QSettings::SettingsMap profileMap = SafeFiles::parseIni(m_profileContent);
    QSet<int> played;
    for (int entry = 0; entry < buttonEntries; ++entry)
        if (const int slot = MacroSlots::slotOf(profileMap.value(codeKey(entry)).toList()); slot >= 0)
            played.insert(slot);
    // Slots held by the other nine profiles; the target profile's own current slots are not
    // counted, since it is replaced.
    QSet<int> taken;
    for (int other = 0; other < ProfileStore::profileCount; ++other)
        if (other != profile)
            taken += slotsOfStore(m_profiles.profile(other));

    // A slot the other profiles leave free is kept; the rest move to free ones.
    std::map<int, int> moved;
    QList<int> homeless;
    for (int slot = 0; slot < MacroSlots::slotCount; ++slot) {
        if (!played.contains(slot))
            continue;
        // A played slot moves only when another profile uses it and the archive brings a macro for
        // it. Otherwise the slot is reserved as it stands, so no later move can land on it.
        if (taken.contains(slot) && macroOfSlot.count(slot))
            homeless << slot;
        else
            taken.insert(slot);
    }
    // Each homeless slot takes the lowest slot nobody holds. For example, with slots 0, 1 and 3
    // taken and played slot 3 homeless, the macro moves to slot 2.
    for (const int slot : homeless) {
        int free = 0;
        while (free < MacroSlots::slotCount && taken.contains(free))
            ++free;
        if (free == MacroSlots::slotCount)
            return QStringLiteral("the mouse's %1 macro slots cannot hold this profile's macros beside those "
                                  "of the other profiles")
                .arg(MacroSlots::slotCount);
        taken.insert(free);
        moved[slot] = free;
    }
    // Archived macros whose slot no button plays keep slot -1 and join the library without a slot.
    for (const auto &[slot, index] : macroOfSlot)
        if (played.contains(slot))
            m_planned[index].slot = moved.count(slot) ? moved[slot] : slot;

    QSet<QString> names;
    for (const QString &name : libraryNames(m_macros))
        names.insert(name);
    // Names are unique against the library and against each other: a clash with "Jump" tries "Jump
    // (2)", then "Jump (3)", and so on, and each chosen name is reserved at once.
    for (Macro &macro : m_planned) {
        macro.name = macro.archived;
        for (int n = 2; names.contains(macro.name); ++n)
            macro.name = QStringLiteral("%1 (%2)").arg(macro.archived).arg(n);
        names.insert(macro.name);
    }

    // When no slot moved, the archived profile is imported exactly as it was read.
    if (moved.empty())
        return {};
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QLatin1String(Backup::profileMember));
    QString why;
    if (!scratch.isValid() || !SafeFiles::writeReplacing(copy, m_profileContent, why))
        return QStringLiteral("cannot make a temporary copy of the profile: %1").arg(why);
    {
        QSettings edited(copy, QSettings::IniFormat);
        for (int entry = 0; entry < buttonEntries; ++entry) {
            // The code is read as strings from the edited copy, while the slot is judged from the
            // original map, whose values still name the archived slots.
            QStringList code = edited.value(codeKey(entry)).toStringList();
            const int slot = MacroSlots::slotOf(profileMap.value(codeKey(entry)).toList());
            if (slot >= 0 && moved.count(slot)) {
                // The third number of a macro code is the slot, 1-based, so a macro moved to slot
                // 2 is written as "3".
                code[2] = QString::number(moved[slot] + 1);
                edited.setValue(codeKey(entry), code);
            }
        }
        // The QSettings object lives in its own block so that it is flushed and closed before the
        // file is read back below.
        edited.sync();
        if (edited.status() != QSettings::NoError)
            return QStringLiteral("cannot make a temporary copy of the profile");
    }
    if (!SafeFiles::readBounded(copy, SafeFiles::settingsBytes, m_profileContent, why))
        return QStringLiteral("cannot read %1: it %2").arg(copy, why);
    return {};
}

// Placing any macro means the mouse must be sent that slot's content after commit.
bool Import::placesMacros() const
{
    return std::any_of(m_planned.begin(), m_planned.end(), [](const Macro &macro) { return macro.slot >= 0; });
}

// Writes every planned macro and releases the slots that library macros claim, all in one
// Backup::replace. It then imports the profile, and if the import fails it puts the macro files
// back.
QString Import::commit(uint deviceId)
{
    QList<Backup::Member> added, previous;
    QSet<int> placed;
    for (const Macro &macro : m_planned) {
        QSettings::SettingsMap map = SafeFiles::parseIni(macro.content);
        // An unplaced macro is written with index -1. Every added macro records the id of the
        // device it was placed for.
        map.insert(indexKey, macro.slot);
        map.insert(didKey, deviceId);
        added << Backup::Member{macroFolder + macro.name + QStringLiteral(".bin"), SafeFiles::escapedIni(map)};
        if (macro.slot >= 0)
            placed.insert(macro.slot);
    }
    // A library macro still claiming a slot taken here would later be played or uploaded in its place.
    const QDir modules(m_modules);
    // This runs before the new files exist, so it sees only the library as it was: macros whose
    // slot an imported macro now takes.
    for (const QString &name : libraryNames(m_macros)) {
        if (!placed.contains(m_macros.loadMacroIniConfig(name).value(0, -1).toInt()))
            continue;
        const QString member = macroFolder + name + QStringLiteral(".bin");
        QByteArray content;
        QString why;
        if (!SafeFiles::readBounded(modules.filePath(member), SafeFiles::settingsBytes, content, why))
            return QStringLiteral("cannot read %1: it %2").arg(modules.filePath(member), why);
        previous << Backup::Member{member, content};
        QSettings::SettingsMap map = SafeFiles::parseIni(content);
        // The displaced macro loses its slot and its repeat value returns to 1; its old content is
        // kept in previous for a rollback.
        map.insert(indexKey, -1);
        map.insert(repeatKey, 1);
        added << Backup::Member{member, SafeFiles::escapedIni(map)};
    }
    // added holds the new and rewritten macro files and previous the content they replace; on an
    // error here, the profile has not been touched.
    QString error = Backup::replace(m_modules, added, previous);
    if (!error.isEmpty())
        return error;

    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QLatin1String(Backup::profileMember));
    QString why;
    if (!scratch.isValid() || !SafeFiles::writeReplacing(copy, m_profileContent, why))
        error = QStringLiteral("cannot make a temporary copy of the profile: %1").arg(why);
    else if (!m_profiles.importProfile(m_profile, copy))
        error = m_profiles.lastError();
    // The second call swaps the two lists, so the macro files written above are put back when the
    // profile could not be imported.
    if (!error.isEmpty())
        Backup::replace(m_modules, previous, added);
    return error;
}

} // namespace ProfileMacros
