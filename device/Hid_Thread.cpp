// SPDX-License-Identifier: GPL-2.0-or-later
#include "Hid_Thread.h"

#include "DebugLog.h"
#include "DeviceOwner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <random>

// Every command table's largest bulk block must fit the bulk buffer, because startSet and runGet
// copy bulkLength bytes into and out of it without checking.
static_assert(Wire::largestBulk(Wire::mouseCommands) <= Hid_Thread::bulkBufferSize
              && Wire::largestBulk(Wire::keyboardCommands) <= Hid_Thread::bulkBufferSize);

namespace {

// Releases the device lock when an exchange ends, on every path.
class LockRelease {
public:
    explicit LockRelease(Hid_Thread &hid) : m_hid(hid) {}
    // Clears both the cross-process lock and the in-process flag, so a failed or finished exchange
    // never leaves the device held.
    ~LockRelease() { m_hid.releaseDeviceLock(); }
    LockRelease(const LockRelease &) = delete;
    LockRelease &operator=(const LockRelease &) = delete;

private:
    Hid_Thread &m_hid;
};

QString permissionText(const QString &path)
{
    return QStringLiteral("permission denied on %1: install the udev rule, see README").arg(path);
}

} // namespace

Hid_Thread::Hid_Thread(HidBackend &backend, QObject *parent) : QThread(parent), m_backend(backend)
{
    // Gets run on the caller's thread, so only the notification listener and one set task need
    // pool threads.
    m_pool.setMaxThreadCount(2);  // the listener and one set at a time
}

Hid_Thread::~Hid_Thread()
{
    // Stopping the listener first means its loop no longer touches the notify handle while the
    // object is torn down.
    stopListener();
    // A set issued just before closing may still be sending; its task uses
    // the buffers and handles destroyed with this object.
    m_writeTask.waitForFinished();
}

// Only the entry at servedId is looked up on the bus; every other entry keeps empty paths. A
// record gets paths only once both the data and the notification interface have matched, and a
// later matching node overwrites an earlier one. The list is built unlocked and swapped in under
// m_listMutex, so readers see either the old or the new list.
void Hid_Thread::refreshDeviceList(const DeviceCatalogue &catalogue)
{
    QList<DeviceRecord> devices;
    for (qsizetype i = 0; i < catalogue.size(); ++i) {
        const DeviceEntry &entry = catalogue.at(i);
        DeviceRecord record{qint32(i), entry.type, {}, {}, entry.reportLength};
        if (uint(i) == servedId) {
            QString dataPath, notifyPath;
            for (const HidInterfaceInfo &node : m_backend.enumerate(entry.vid, entry.pid)) {
                if (node.usagePage == entry.usagePage && node.usage == entry.usage)
                    dataPath = QString::fromLocal8Bit(node.path.c_str());
                if (node.usagePage == entry.usagePage2 && node.usage == entry.usage2)
                    notifyPath = QString::fromLocal8Bit(node.path.c_str());
                if (!dataPath.isEmpty() && !notifyPath.isEmpty())
                    record = {qint32(i), entry.type, dataPath, notifyPath, entry.reportLength};
            }
        }
        devices.append(record);
    }
    QMutexLocker locker(&m_listMutex);
    m_devices = devices;
}

// Returns a copy, so callers can hold it while the list is rebuilt.
QList<DeviceRecord> Hid_Thread::deviceList() const
{
    QMutexLocker locker(&m_listMutex);
    return m_devices;
}

// Only the switch byte changes; the code bytes stored by chkDeviceIsEnCode stay.
void Hid_Thread::setScramblingEnabled(bool enabled)
{
    QMutexLocker locker(&m_codeMutex);
    m_secrecyCode[Scrambling::switchIndex] = enabled ? 1 : 0;
}

Scrambling::Context Hid_Thread::scramblingContext() const
{
    QMutexLocker locker(&m_codeMutex);
    // A copy, so one exchange scrambles and descrambles with the same context even if it changes
    // meanwhile.
    return m_secrecyCode;
}

// An empty path means the id is unknown or the interface was not found or was forgotten; callers
// treat it as absent.
std::string Hid_Thread::interfacePath(uint did, Interface which) const
{
    QMutexLocker locker(&m_listMutex);
    if (did >= uint(m_devices.size()))
        return {};
    const DeviceRecord &record = m_devices.at(did);
    return (which == Interface::Data ? record.dataPath : record.notifyPath).toLocal8Bit().toStdString();
}

// Clearing the path makes later opens of this interface fail at once until the list is rebuilt.
void Hid_Thread::forgetPath(uint did, Interface which, const std::string &failedPath)
{
    QMutexLocker locker(&m_listMutex);
    if (did >= uint(m_devices.size()))
        return;
    QString &path = which == Interface::Data ? m_devices[did].dataPath : m_devices[did].notifyPath;
    // The list may have been rebuilt meanwhile; only forget the path that failed.
    if (path.toLocal8Bit().toStdString() == failedPath)
        path.clear();
}

quint32 Hid_Thread::reportLength(uint did) const
{
    QMutexLocker locker(&m_listMutex);
    // A length of 0 for an unknown id makes both exchanges fail before any data report.
    return did < uint(m_devices.size()) ? m_devices.at(did).reportLength : 0;
}

// Any handle already in the slot is closed before the new open, so each call yields a fresh handle
// and callers must not keep an older pointer.
HidDevice *Hid_Thread::openHandle(uint did, Interface which, std::unique_ptr<HidDevice> &slot)
{
    const std::string path = interfacePath(did, which);
    if (path.empty())
        return nullptr;
    slot.reset();
    slot = m_backend.openPath(path);
    // A path that will not open is forgotten. When the backend says this user may not open it, the
    // path is also kept in m_deniedPath for the warning chkDeviceIsEnCode shows, and recorded as a
    // permission failure.
    if (!slot) {
        forgetPath(did, which, path);
        if (!m_backend.permitted(path)) {
            const QString shown = QString::fromLocal8Bit(path.c_str());
            {
                QMutexLocker locker(&m_outcomeMutex);
                m_deniedPath = shown;
            }
            logDebugLine(permissionText(shown));
            noteFailure(Failure::Permission, -1, shown);
        }
        return nullptr;
    }
    // Reads and writes block; timeouts come only from readTimeout.
    slot->setNonblocking(false);
    return slot.get();
}

HidDevice *Hid_Thread::openDataHandle(uint did) { return openHandle(did, Interface::Data, m_dataHandle); }

HidDevice *Hid_Thread::openNotifyHandle(uint did) { return openHandle(did, Interface::Notify, m_notifyHandle); }

void Hid_Thread::swichCurDevice(uint did)
{
    // The listener restarts only on a change of device, while the scrambling handshake runs on
    // every call.
    if (did != m_currentId.load()) {
        m_currentId.store(did);
        startListener(did);
    }
    chkDeviceIsEnCode();
}

void Hid_Thread::startListener(uint did)
{
    // Stopping first keeps at most one listener running, which the two-thread pool relies on.
    stopListener();
    m_listening.store(true);
    m_listener = QtConcurrent::run(&m_pool, [this, did] { listenNotify(did); });
}

void Hid_Thread::stopListener()
{
    // exchange lets only the caller that flips the flag wait; once the listener has cleared it
    // itself after a lost device, no wait happens.
    if (m_listening.exchange(false))
        m_listener.waitForFinished();
}

void Hid_Thread::listenNotify(uint did)
{
    if (interfacePath(did, Interface::Notify).empty())
        return;
    while (m_listening.load()) {
        // The handle is reopened for every read and the read times out, so the loop sees a stop
        // request within about notifyReadTimeoutMs.
        HidDevice *handle = openNotifyHandle(did);
        if (!handle) {
            logDebugLine(QStringLiteral("Device removed"));
            m_listening.store(false);
            return;
        }
        std::array<uchar, Wire::acknowledgement.size()> report{};
        const int got = handle->readTimeout(report.data(), report.size(), notifyReadTimeoutMs);
        // Only a full report equal byte for byte to the acknowledgement sets the flag; anything
        // else, including a timeout, is ignored.
        if (got == int(report.size()) && report == Wire::acknowledgement)
            m_ack.store(true);
        m_notifyHandle.reset();
    }
}

// Thin wrappers that hand the buffers to Scrambling unchanged.
uchar Hid_Thread::hidCS(uchar *cmd) { return Scrambling::checksum(cmd); }

void Hid_Thread::USBDataEncryption(uchar *FIFOBuf, uchar *SecrecyCode) { Scrambling::scramble(FIFOBuf, SecrecyCode); }

void Hid_Thread::USBDataDecipher(uchar *FIFOBuf, uchar *SecrecyCode) { Scrambling::descramble(FIFOBuf, SecrecyCode); }

bool Hid_Thread::acquireDeviceLock()
{
    // The in-process flag is tried lockLooks times, pausing lockPauseMs and handling events after
    // each failed try; with lockLooks of 3 that is three tries and three pauses before a Busy
    // failure.
    for (int looks = lockLooks;;) {
        bool expected = false;
        if (m_lock.compare_exchange_strong(expected, true))
            break;
        QThread::msleep(lockPauseMs);
        QCoreApplication::processEvents();
        if (--looks == 0) {
            noteFailure(Failure::Busy, -1);
            return false;
        }
    }
    // With the flag held, the cross-process lock is keyed by the current device's data path; a
    // device without one needs only the flag.
    const QString path = QString::fromLocal8Bit(interfacePath(m_currentId.load(), Interface::Data).c_str());
    if (path.isEmpty())
        return true;
    for (int looks = lockLooks;;) {
        if (m_processLock.tryAcquire(path))
            return true;
        QThread::msleep(lockPauseMs);
        QCoreApplication::processEvents();
        if (--looks == 0) {
            m_processLock.release();
            // On timeout the flag is given back so later commands in this process are not blocked.
            m_lock.store(false);
            noteFailure(Failure::OtherProcess, -1);
            return false;
        }
    }
}

void Hid_Thread::releaseDeviceLock()
{
    m_processLock.release();
    m_lock.store(false);
}

void Hid_Thread::waitForSets() { m_writeTask.waitForFinished(); }

Hid_Thread::Outcome Hid_Thread::outcome() const
{
    QMutexLocker locker(&m_outcomeMutex);
    return m_outcome;
}

void Hid_Thread::clearOutcome()
{
    QMutexLocker locker(&m_outcomeMutex);
    m_outcome = {};
}

// Only the first failure since clearOutcome is kept; a later call only supplies a code the first
// lacked. Busy with -1 from acquireDeviceLock followed by Busy with 0x21 from startSet leaves Busy
// with 0x21.
void Hid_Thread::noteFailure(Failure failure, int code, const QString &path)
{
    QMutexLocker locker(&m_outcomeMutex);
    if (m_outcome.failure == Failure::None)
        m_outcome = {failure, code, path};
    else if (m_outcome.code < 0)
        m_outcome.code = code;
}

// The listener sets m_ack on an acknowledgement. If one arrived within the first ackPeriodMs the
// wait ends; otherwise the flag is set and a second period is slept, so the call lasts one or two
// periods and never reports failure.
void Hid_Thread::waitAcknowledgement()
{
    m_ack.store(false);
    QThread::msleep(ackPeriodMs);
    if (m_ack.load())
        return;
    m_ack.store(true);
    QThread::msleep(ackPeriodMs);
}

bool Hid_Thread::sendCommandReport(uint did, const Scrambling::Context &code)
{
    // The first open only confirms the path exists; when the switch byte is 1, scrambling then
    // rewrites m_command from byte 1 in place, so each send needs a freshly filled command.
    if (!openDataHandle(did))
        return false;
    if (code[Scrambling::switchIndex] == 1)
        Scrambling::scramble(&m_command[1], code.data());
    // Reopening closes the first handle and yields the one used for the send; a failed send closes
    // it.
    HidDevice *handle = openDataHandle(did);
    if (!handle || handle->sendFeatureReport(m_command.data(), m_command.size()) < 0) {
        m_dataHandle.reset();
        return false;
    }
    return true;
}

bool Hid_Thread::writeExchange(const char *failure, int n, bool waitAck)
{
    const LockRelease release(*this);
    // The code is read before the send, which may scramble the command buffer in place.
    const uchar code = m_command[Wire::codeByte];
    const auto failed = [this, failure, code] {
        m_dataHandle.reset();
        logDebugLine(QString::fromLatin1(failure));
        noteFailure(Failure::Device, code);
        return false;
    };
    const uint did = m_currentId.load();
    if (!sendCommandReport(did, scramblingContext()))
        return failed();
    HidDevice *handle = nullptr;
    if (waitAck)
        waitAcknowledgement();
    // Commands without bulk data end after the command report and the optional acknowledgement
    // wait.
    if (n == 0) {
        m_dataHandle.reset();
        return true;
    }

    const int length = int(reportLength(did));
    if (length == 0)
        return failed();
    // Bulk data goes out in reports of length+1 bytes: byte 0 is the report id and the rest
    // carries up to chunk data bytes, zero padded. With n 128 and length 64, two reports of 65
    // bytes are written; with n 20, one report carrying 20 bytes. Bulk bytes are never scrambled,
    // only the command report.
    const int chunk = std::min(n, length);
    std::vector<uchar> report(std::size_t(length) + 1, 0);
    for (int offset = 0; offset < n; offset += chunk) {
        report[0] = Wire::reportId;
        std::copy_n(m_bulk.begin() + offset, chunk, report.begin() + 1);
        // Each report gets a fresh handle, and a pause of dataReportPauseMs follows each write.
        handle = openDataHandle(did);
        if (!handle || handle->write(report.data(), report.size()) < 0)
            return failed();
        QThread::msleep(dataReportPauseMs);
    }
    if (waitAck)
        waitAcknowledgement();
    m_dataHandle.reset();
    return true;
}

// Runs on the caller's thread and reports its result as a Failure value, None on success; every
// return goes through failed, which closes the data handle, and the lock is released on leaving.
Hid_Thread::Failure Hid_Thread::readExchange(uchar code, int n)
{
    const LockRelease release(*this);
    const auto failed = [this](Failure failure) {
        m_dataHandle.reset();
        return failure;
    };
    const uint did = m_currentId.load();
    const Scrambling::Context scrambling = scramblingContext();
    if (!sendCommandReport(did, scrambling))
        return failed(Failure::Device);
    HidDevice *handle = openDataHandle(did);
    // A negative result is a transport fault, a short answer a protocol fault.
    const int answered = handle ? handle->getFeatureReport(m_answer.data(), m_answer.size()) : -1;
    if (answered < 0)
        return failed(Failure::Device);
    if (answered < int(m_answer.size()))
        return failed(Failure::Answer);
    // The answer is descrambled with the same context snapshot that scrambled the command.
    if (scrambling[Scrambling::switchIndex] == 1)
        Scrambling::descramble(&m_answer[1], scrambling.data());
    // A garbled or foreign answer must never be taken as data: it would be
    // written back by the next read-modify-write.
    if (m_answer[Wire::codeByte] != code || m_answer[Wire::checksumByte] != Scrambling::checksum(&m_answer[Wire::codeByte]))
        return failed(Failure::Answer);
    // With no bulk expected, a validated answer is the whole result.
    if (n == 0)
        return failed(Failure::None);

    const int length = int(reportLength(did));
    if (length == 0)
        return failed(Failure::Device);
    const int chunk = std::min(n, length);
    std::vector<uchar> report(std::size_t(length) + 1);
    for (int offset = 0; offset < n; offset += chunk) {
        std::fill(report.begin(), report.end(), 0);
        handle = openDataHandle(did);
        if (!handle)
            return failed(Failure::Device);
        // Input reports are copied from byte 0 with no report id removed, unlike outgoing data
        // reports; a read shorter than chunk is a protocol fault, while nothing or an error is a
        // transport fault.
        const int got = handle->readTimeout(report.data(), report.size(), inputReportTimeoutMs);
        if (got <= 0)
            return failed(Failure::Device);
        if (got < chunk)
            return failed(Failure::Answer);
        std::copy_n(report.begin(), chunk, m_bulk.begin() + offset);
    }
    return failed(Failure::None);
}

void Hid_Thread::fillCommand(uchar code, const Wire::Payload &payload)
{
    m_command[0] = Wire::reportId;
    m_command[Wire::codeByte] = code;
    std::copy(payload.begin(), payload.end(), m_command.begin() + Wire::payloadByte);
    // The checksum is computed last, from codeByte on, once code and payload are in place;
    // readExchange checks answers the same way.
    m_command[Wire::checksumByte] = Scrambling::checksum(&m_command[Wire::codeByte]);
}

// The lock is taken here on the caller's thread and released by the write task when it ends. true
// only means the set was started; a device failure shows up later in outcome().
bool Hid_Thread::startSet(const Wire::Command &command, const Wire::Payload &payload, const uchar *block)
{
    if (!acquireDeviceLock()) {
        logDebugLine(QString::fromLatin1(command.failure));
        noteFailure(Failure::Busy, command.code);
        return false;
    }
    fillCommand(command.code, payload);
    const int n = int(command.bulkLength);
    // The block is copied before the task starts, so the caller may reuse it once this returns.
    if (n > 0)
        std::copy_n(block, n, m_bulk.begin());
    // Fire and forget: the task releases the lock and records a failure.
    // The future is kept so that destruction and waitForSets() can wait.
    m_writeTask = QtConcurrent::run(&m_pool, &Hid_Thread::writeExchange, this, command.failure, n,
                                    command.ack == Wire::Ack::Wait);
    return true;
}

// Runs the whole exchange synchronously on the caller's thread. On any failure the
// default-constructed result is returned and the block is left untouched; otherwise the validated
// answer and n bulk bytes are copied out.
Hid_Thread::GetResult Hid_Thread::runGet(const Wire::Command &command, const Wire::Payload &payload, uchar *block)
{
    GetResult result;
    if (!acquireDeviceLock()) {
        logDebugLine(QString::fromLatin1(command.failure));
        noteFailure(Failure::Busy, command.code);
        return result;
    }
    fillCommand(command.code, payload);
    m_answer = {};
    const int n = int(command.bulkLength);
    // Nothing between the exchange's end and the copy-out lets another
    // command take the lock: no events are processed here.
    const Failure failed = readExchange(command.code, n);
    if (failed != Failure::None) {
        logDebugLine(QString::fromLatin1(command.failure));
        noteFailure(failed, command.code);
        return result;
    }
    result.ok = true;
    result.answer = m_answer;
    if (n > 0)
        std::copy_n(m_bulk.begin(), n, block);
    return result;
}

void Hid_Thread::chkDeviceIsEnCode()
{
    // The handshake runs only while scrambling is on.
    if (scramblingContext()[Scrambling::switchIndex] != 1)
        return;

    const uint did = m_currentId.load();
    // A stored code is used only for ids up to mouseId and only when it has exactly codeLength
    // characters; each character becomes one byte, and characters above 0xFF become 0. Otherwise
    // the bytes already in the context are kept.
    const QString code = (did <= mouseId && m_owner) ? m_owner->deviceCode(did) : QString();
    if (code.size() == Scrambling::codeLength) {
        QMutexLocker locker(&m_codeMutex);
        for (int i = 0; i < Scrambling::codeLength; ++i) {
            const char16_t unit = code.at(i).unicode();
            m_secrecyCode[Scrambling::codeFirst + i] = unit <= 0xFF ? uchar(unit) : 0;
        }
    }

    // Four bytes are drawn from a generator seeded with the current second, so checks within the
    // same second send the same bytes. The device must return them unchanged for the handshake to
    // pass.
    std::mt19937 generator(std::mt19937::result_type(QDateTime::currentSecsSinceEpoch()));
    uchar drawn[4];
    for (uchar &value : drawn)
        value = uchar(generator() & 0xFF);
    uchar answered[4] = {drawn[0], drawn[1], drawn[2], drawn[3]};
    {
        QMutexLocker locker(&m_outcomeMutex);
        // Cleared so that only a permission failure during this handshake adds the extra line to
        // the warning.
        m_deniedPath.clear();
    }
    if (hid_00H_GetSecrecyCode(answered[0], answered[1], answered[2], answered[3])
        && std::equal(std::begin(drawn), std::end(drawn), std::begin(answered)))
        return;

    // A failed handshake warns the user and asks the owner to close the program; without an owner
    // it has no effect.
    if (m_owner) {
        QString denied;
        {
            QMutexLocker locker(&m_outcomeMutex);
            denied = m_deniedPath;
        }
        const QString product = QStringLiteral("VELKA R24");
        m_owner->showWarning(tr("VELKA R24"), QStringLiteral("Can not detect %1 !").arg(product),
                             denied.isEmpty() ? QString() : permissionText(denied));
        m_owner->requestClose();
    }
}
