// SPDX-License-Identifier: GPL-2.0-or-later
#include "MacroBridge.h"

#include "device/Hid_Thread.h"
#include "storage/MacroCodec.h"

#include <QStandardPaths>

#include <algorithm>
#include <array>

// currentDeviceId() is both handed to MacroCodec and compared with stored device ids, so the
// codec's ids must equal the HID thread's.
static_assert(MacroCodec::keyboardDeviceId == Hid_Thread::keyboardId
              && MacroCodec::mouseDeviceId == Hid_Thread::mouseId);

namespace {

// Builds a fixed-size slot image: zero-filled, then at most N bytes copied, so longer input is cut
// and shorter input padded with zeros.
template<int N>
std::array<uchar, N> slotBuffer(const QList<uchar> &bytes)
{
    std::array<uchar, N> buffer{};
    std::copy_n(bytes.cbegin(), std::min<qsizetype>(bytes.size(), N), buffer.begin());
    return buffer;
}

QString desktopFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

} // namespace

// A saved config is uploaded again only for the device it was saved for and a slot in range. A
// keyboard index is used as the slot directly, up to lastKeyboardSlot; a mouse index is shifted by
// one, so index 0 goes to slot 1. Comparing as qint64 keeps a negative storedDid from matching a
// large unsigned id.
std::optional<MacroBridge::Upload> MacroBridge::reuploadTarget(int index, int storedDid, uint currentId)
{
    if (index < 0 || qint64(storedDid) != qint64(currentId))
        return std::nullopt;
    if (currentId == Hid_Thread::keyboardId && index <= lastKeyboardSlot)
        return Upload{true, index};
    if (currentId == Hid_Thread::mouseId && index <= lastMouseIndex)
        return Upload{false, index + 1};
    return std::nullopt;
}

MacroBridge::MacroBridge(Hid_Thread &hid, Dialogs &dialogs, const QString &folder)
    : m_hid(hid), m_dialogs(dialogs), m_library(folder)
{
}

QStringList MacroBridge::getMacroIniNames() const { return m_library.names(); }

QVariant MacroBridge::createMacroIni() { return m_library.create(); }

QVariant MacroBridge::deleteMacroIni(const QVariant &name) { return m_library.remove(name.toString()); }

QStringList MacroBridge::loadMacroIni(const QVariant &name) const { return m_library.loadLines(name.toString()); }

// Returns false only when the lines cannot be saved. After a save, a macro whose config points at
// the connected device is sent to it again so the device copy follows the file; otherwise the save
// still reports true.
QVariant MacroBridge::saveMacroIni(const QVariant &name, const QStringList &macros)
{
    const QString macro = name.toString();
    if (!m_library.saveLines(macro, macros))
        return false;
    const std::optional<MacroLibrary::Config> config = m_library.config(macro);
    if (!config)
        return true;
    if (const std::optional<Upload> target = reuploadTarget(config->index, config->did, m_hid.currentDeviceId())) {
        if (target->keyboard)
            ui_11H_SetMacroKey(target->slot, macro);
        else
            ui_13H_SetMacroKey(target->slot, macro);
    }
    return true;
}

QVariantList MacroBridge::loadMacroIniConfig(const QVariant &name) const
{
    QVariantList config;
    for (int value : m_library.loadConfig(name.toString(), m_hid.currentDeviceId()))
        config << value;
    return config;
}

// Needs at least two entries; the first two are passed on and any further entries are ignored.
void MacroBridge::setMacroIniConfig(const QVariant &name, const QVariantList &config)
{
    if (config.size() < 2)
        return;
    m_library.setConfig(name.toString(), config.at(0), config.at(1), m_hid.currentDeviceId());
}

// An empty path returns false without a warning; a failed import shows the library's last error.
bool MacroBridge::loadMacroIniFromFile(const QVariant &name)
{
    const QString path = m_dialogs.openFileName(tr("Open File"), desktopFolder(), tr("Macro(*.mc)"));
    if (path.isEmpty())
        return false;
    if (m_library.importFrom(name.toString(), path))
        return true;
    m_dialogs.warning(tr("Load Macro"), m_library.lastError());
    return false;
}

// The existence check comes before the dialog, so no path is asked for a macro that is not there.
bool MacroBridge::saveMacroIniToFile(const QVariant &name)
{
    const QString macro = name.toString();
    if (!m_library.exists(macro))
        return false;
    const QString path = m_dialogs.saveFileName(tr("Save File"), desktopFolder(), tr("Macro(*.mc)"));
    if (path.isEmpty())
        return false;
    if (m_library.exportTo(macro, path))
        return true;
    m_dialogs.warning(tr("Save Macro"), m_library.lastError());
    return false;
}

QList<uchar> MacroBridge::macroIncode(const QStringList &macros) const
{
    return MacroCodec::macroIncode(macros, m_hid.currentDeviceId());
}

// Only warns; slotBuffer later drops the bytes past the slot.
void MacroBridge::warnIfCut(const QList<uchar> &bytes, int slotBytes)
{
    if (bytes.size() > slotBytes)
        m_dialogs.warning(tr("MACRO"), tr("Out of memory,\nsome command line has been cut."));
}

void MacroBridge::ui_11H_SetMacroKey(const QVariant &macroId, const QVariant &name)
{
    const QList<uchar> bytes = macroIncode(m_library.loadLines(name.toString()));
    warnIfCut(bytes, keyboardSlotBytes);
    std::array<uchar, keyboardSlotBytes> buffer = slotBuffer<keyboardSlotBytes>(bytes);
    m_hid.hid_11H_SetMacroKey(uchar(macroId.toInt()), buffer.data());
}

void MacroBridge::ui_13H_SetMacroKey(const QVariant &macroId, const QVariant &name)
{
    const QString macro = name.toString();
    QList<uchar> bytes = macroIncode(m_library.loadLines(macro));
    warnIfCut(bytes, mouseSlotBytes);
    const quint16 plays = m_library.playCount(macro);
    // The first two encoded bytes are overwritten with the play count, high byte first: 300 plays
    // give 1 and 44.
    bytes[0] = uchar(plays >> 8);
    bytes[1] = uchar(plays & 0xFF);
    std::array<uchar, mouseSlotBytes> buffer = slotBuffer<mouseSlotBytes>(bytes);
    m_hid.hid_13H_SetMacroKey(uchar(macroId.toInt()), buffer.data());
}
