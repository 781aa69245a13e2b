// SPDX-License-Identifier: GPL-2.0-or-later
#include "CliSession.h"

#include "device/HidapiBackend.h"
#include "emulator/VirtualDevice.h"
#include "storage/WorkingFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {
// The tool keeps its own idea of the current profile between runs, in a
// section of the application settings the window does not read.
const QString currentProfileKey = QStringLiteral("cli/currentProfile");
} // namespace

// Each warning goes to standard error as one line: the text's newlines become blanks, so a
// multi-line message cannot split across lines.
void CliDialogs::warning(const QString &title, const QString &text)
{
    std::fprintf(stderr, "velka-r24-cli: %s: %s\n", qUtf8Printable(title),
                 qUtf8Printable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
}

// The working folder becomes the process's current directory before any store is built, so
// relative paths used afterwards resolve against it.
CliSession::CliSession(const Options &options) : m_options(options)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    m_workingFolder = chooseWorkingFolder(programFolder, defaultUserDataFolder()).path;
    QDir::setCurrent(m_workingFolder);

    // With emulate set, the virtual mouse is configured from the environment and the optional
    // state file, then ownership moves into m_backend.
    if (options.emulate) {
        auto device = std::make_unique<VirtualDevice>();
        // Tests hand faults and a shared trace of the wire to the tool's
        // virtual mouse through the environment.
        device->setTraceFile(qEnvironmentVariable("VELKA_R24_EMULATOR_TRACE"));
        if (qEnvironmentVariableIsSet("VELKA_R24_EMULATOR_FAULTS"))
            device->applyFaults(qgetenv("VELKA_R24_EMULATOR_FAULTS"));
        // The state file is loaded only when it is named and already exists; otherwise the virtual
        // device keeps its own initial state.
        if (!options.stateFile.isEmpty() && QFileInfo::exists(options.stateFile))
            device->loadState(options.stateFile);
        m_backend = std::move(device);
    } else {
        m_backend = std::make_unique<HidapiBackend>();
    }
    m_profiles = std::make_unique<ProfileStore>();
    // The remembered profile comes back from the tool's own settings key, or 0 when the key is
    // absent.
    m_profiles->setCurrentProfile(m_profiles->apConfig().value(currentProfileKey, 0).toInt());
    // Hid_Thread works on the backend by reference, so the backend must outlive it. The header
    // declares m_backend before m_hid, so m_backend is destroyed after it.
    m_hid = std::make_unique<Hid_Thread>(*m_backend);
    // Registers this session as the device's owner, so it can ask for deviceCode and call
    // showWarning or requestClose during a handshake.
    m_hid->setOwner(this);
    m_settings = std::make_unique<DeviceSettings>(*m_hid, *m_profiles);
    m_macros = std::make_unique<MacroBridge>(*m_hid, m_dialogs);
    m_pointer = std::make_unique<PointerSettings>(*m_profiles, m_system);
}

// Pending set commands drain first, then Hid_Thread is destroyed before the virtual state is
// saved, so the saved state holds every command sent. The cast holds because, with emulate set,
// the constructor put a VirtualDevice into m_backend.
CliSession::~CliSession()
{
    finishCommands();
    m_hid.reset();
    if (m_options.emulate && !m_options.stateFile.isEmpty())
        static_cast<VirtualDevice &>(*m_backend).saveState(m_options.stateFile);
}

// The outcome is cleared so deviceFailure speaks only of this attempt. The catalogue is kept for
// servedEntry. m_handshakeFailed is reset before the switch, because requestClose sets it while
// the handshake runs.
bool CliSession::connect()
{
    m_hid->clearOutcome();
    m_catalogue = loadDeviceCatalogue();
    m_hid->refreshDeviceList(m_catalogue.entries);
    m_hid->setScramblingEnabled(m_catalogue.isEncode);
    m_handshakeFailed = false;
    m_hid->swichCurDevice(m_hid->currentDeviceId());
    return attached() && !m_handshakeFailed;
}

// An id outside the device list counts as not attached instead of indexing past it.
bool CliSession::attached() const
{
    const QList<DeviceRecord> devices = m_hid->deviceList();
    const uint id = m_hid->currentDeviceId();
    return id < uint(devices.size()) && devices.at(id).attached();
}

// Uses the catalogue that connect loaded, or reads it afresh when none was loaded. Returns an
// empty DeviceEntry when servedId lies outside it.
DeviceEntry CliSession::servedEntry() const
{
    const CatalogueFile catalogue = m_catalogue.entries.isEmpty() ? loadDeviceCatalogue() : m_catalogue;
    return Hid_Thread::servedId < uint(catalogue.entries.size()) ? catalogue.entries.at(Hid_Thread::servedId)
                                                                  : DeviceEntry{};
}

void CliSession::finishCommands()
{
    if (m_hid)
        m_hid->waitForSets();
}

QString CliSession::deviceFailure() const
{
    const Hid_Thread::Outcome outcome = m_hid->outcome();
    // The command code shows as two upper-case hex digits, e.g. code 0x5 gives " (command 05H)". A
    // negative code leaves the parenthesis out.
    const QString command = outcome.code >= 0
                                ? QStringLiteral(" (command %1H)")
                                      .arg(QStringLiteral("%1").arg(outcome.code, 2, 16, QLatin1Char('0')).toUpper())
                                : QString();
    switch (outcome.failure) {
    case Hid_Thread::Failure::None:
        return {};
    case Hid_Thread::Failure::Busy:
        return QStringLiteral("the mouse did not finish the previous command in time%1; later commands were not sent")
            .arg(command);
    case Hid_Thread::Failure::OtherProcess:
        return QStringLiteral("device busy: another program is talking to the mouse");
    case Hid_Thread::Failure::Device:
        return QStringLiteral("the mouse did not take the command%1: it stopped answering, refused a report or was "
                              "unplugged")
            .arg(command);
    case Hid_Thread::Failure::Answer:
        return QStringLiteral("the mouse's answer failed its checks%1; nothing was taken from it").arg(command);
    case Hid_Thread::Failure::Permission:
        return QStringLiteral("permission denied on %1: install the udev rule, see README").arg(outcome.path);
    }
    return {};
}

// Stores what the profile store reports afterwards rather than the argument, so the remembered
// value is the one actually taken.
void CliSession::setCurrentProfile(int profile)
{
    m_settings->ui_02H_SetCurrentProfile(profile);
    m_profiles->apConfig().setValue(currentProfileKey, m_profiles->currentProfile());
}

// Each device id has its own key, e.g. did 2 reads "common/sCode2". A fixed default string is used
// when the key is unset.
QString CliSession::deviceCode(uint did) const
{
    return m_profiles->apConfig()
        .value(QStringLiteral("common/sCode") + QString::number(did), QStringLiteral("528417"))
        .toString();
}

// The tool words a failed handshake itself, from the device's outcome.
void CliSession::showWarning(const QString &, const QString &, const QString &) {}
