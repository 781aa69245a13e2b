#include "Hid_Thread.h"

#include "DebugLog.h"
#include "DeviceOwner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <random>

namespace {

// Releases the device lock when an exchange ends, on every path.
class LockRelease {
public:
    explicit LockRelease(std::atomic<bool> &lock) : m_lock(lock) {}
    ~LockRelease() { m_lock.store(false); }
    LockRelease(const LockRelease &) = delete;
    LockRelease &operator=(const LockRelease &) = delete;

private:
    std::atomic<bool> &m_lock;
};

} // namespace

Hid_Thread::Hid_Thread(HidBackend &backend, QObject *parent) : QThread(parent), m_backend(backend) {}

Hid_Thread::~Hid_Thread()
{
    stopListener();
    // A set issued just before closing may still be sending; its task uses
    // the buffers and handles destroyed with this object.
    m_writeTask.waitForFinished();
}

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

QList<DeviceRecord> Hid_Thread::deviceList() const
{
    QMutexLocker locker(&m_listMutex);
    return m_devices;
}

void Hid_Thread::setScramblingEnabled(bool enabled)
{
    QMutexLocker locker(&m_codeMutex);
    m_secrecyCode[Scrambling::switchIndex] = enabled ? 1 : 0;
}

Scrambling::Context Hid_Thread::scramblingContext() const
{
    QMutexLocker locker(&m_codeMutex);
    return m_secrecyCode;
}

std::string Hid_Thread::interfacePath(uint did, Interface which) const
{
    QMutexLocker locker(&m_listMutex);
    if (did >= uint(m_devices.size()))
        return {};
    const DeviceRecord &record = m_devices.at(did);
    return (which == Interface::Data ? record.dataPath : record.notifyPath).toLocal8Bit().toStdString();
}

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
    return did < uint(m_devices.size()) ? m_devices.at(did).reportLength : 0;
}

HidDevice *Hid_Thread::openHandle(uint did, Interface which, std::unique_ptr<HidDevice> &slot)
{
    const std::string path = interfacePath(did, which);
    if (path.empty())
        return nullptr;
    slot.reset();
    slot = m_backend.openPath(path);
    if (!slot) {
        forgetPath(did, which, path);
        return nullptr;
    }
    slot->setNonblocking(false);
    return slot.get();
}

HidDevice *Hid_Thread::openDataHandle(uint did) { return openHandle(did, Interface::Data, m_dataHandle); }

HidDevice *Hid_Thread::openNotifyHandle(uint did) { return openHandle(did, Interface::Notify, m_notifyHandle); }

void Hid_Thread::swichCurDevice(uint did)
{
    if (did != m_currentId.load()) {
        m_currentId.store(did);
        startListener(did);
    }
    chkDeviceIsEnCode();
}

void Hid_Thread::startListener(uint did)
{
    stopListener();
    m_listening.store(true);
    m_listener = QtConcurrent::run([this, did] { listenNotify(did); });
}

void Hid_Thread::stopListener()
{
    if (m_listening.exchange(false))
        m_listener.waitForFinished();
}

void Hid_Thread::listenNotify(uint did)
{
    if (interfacePath(did, Interface::Notify).empty())
        return;
    while (m_listening.load()) {
        HidDevice *handle = openNotifyHandle(did);
        if (!handle) {
            logDebugLine(QStringLiteral("Device removed"));
            m_listening.store(false);
            return;
        }
        uchar report[4] = {};
        const int got = handle->readTimeout(report, sizeof report, notifyReadTimeoutMs);
        if (got == 4 && report[0] == 0x04 && report[1] == 0x04 && report[2] == 0 && report[3] == 0)
            m_ack.store(true);
        m_notifyHandle.reset();
    }
}

uchar Hid_Thread::hidCS(uchar *cmd) { return Scrambling::checksum(cmd); }

void Hid_Thread::USBDataEncryption(uchar *FIFOBuf, uchar *SecrecyCode) { Scrambling::scramble(FIFOBuf, SecrecyCode); }

void Hid_Thread::USBDataDecipher(uchar *FIFOBuf, uchar *SecrecyCode) { Scrambling::descramble(FIFOBuf, SecrecyCode); }

bool Hid_Thread::acquireDeviceLock()
{
    for (int looks = lockLooks;;) {
        bool expected = false;
        if (m_lock.compare_exchange_strong(expected, true))
            return true;
        QThread::msleep(lockPauseMs);
        QCoreApplication::processEvents();
        if (--looks == 0)
            return false;
    }
}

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
    if (!openDataHandle(did))
        return false;
    if (code[Scrambling::switchIndex] == 1)
        Scrambling::scramble(&m_command[1], code.data());
    HidDevice *handle = openDataHandle(did);
    if (!handle || handle->sendFeatureReport(m_command.data(), m_command.size()) < 0) {
        m_dataHandle.reset();
        return false;
    }
    return true;
}

bool Hid_Thread::writeExchange(int n, bool waitAck)
{
    const LockRelease release(m_lock);
    const uint did = m_currentId.load();
    if (!sendCommandReport(did, scramblingContext()))
        return false;
    HidDevice *handle = nullptr;
    if (waitAck)
        waitAcknowledgement();
    if (n == 0) {
        m_dataHandle.reset();
        return true;
    }

    const int length = int(reportLength(did));
    if (length == 0) {
        m_dataHandle.reset();
        return false;
    }
    const int chunk = std::min(n, length);
    std::vector<uchar> report(std::size_t(length) + 1, 0);
    for (int offset = 0; offset < n; offset += chunk) {
        report[0] = 0x00;
        std::copy_n(m_bulk.begin() + offset, chunk, report.begin() + 1);
        handle = openDataHandle(did);
        if (!handle || handle->write(report.data(), report.size()) < 0) {
            m_dataHandle.reset();
            return false;
        }
        QThread::msleep(dataReportPauseMs);
    }
    if (waitAck)
        waitAcknowledgement();
    m_dataHandle.reset();
    return true;
}

bool Hid_Thread::readExchange(int n)
{
    const LockRelease release(m_lock);
    const uint did = m_currentId.load();
    const Scrambling::Context code = scramblingContext();
    if (!sendCommandReport(did, code))
        return false;
    HidDevice *handle = openDataHandle(did);
    if (!handle || handle->getFeatureReport(m_answer.data(), m_answer.size()) < 0) {
        m_dataHandle.reset();
        return false;
    }
    if (n == 0) {
        m_dataHandle.reset();
        if (code[Scrambling::switchIndex] == 1)
            Scrambling::descramble(&m_answer[1], code.data());
        return true;
    }

    const int length = int(reportLength(did));
    if (length == 0) {
        m_dataHandle.reset();
        return false;
    }
    const int chunk = std::min(n, length);
    std::vector<uchar> report(std::size_t(length) + 1);
    for (int offset = 0; offset < n; offset += chunk) {
        std::fill(report.begin(), report.end(), 0);
        handle = openDataHandle(did);
        if (!handle || handle->readTimeout(report.data(), report.size(), inputReportTimeoutMs) <= 0) {
            m_dataHandle.reset();
            return false;
        }
        std::copy_n(report.begin(), chunk, m_bulk.begin() + offset);
    }
    m_dataHandle.reset();
    return true;
}

void Hid_Thread::fillCommand(uchar code, const Payload &payload)
{
    m_command[0] = 0x00;
    m_command[1] = code;
    std::copy(payload.begin(), payload.end(), m_command.begin() + 2);
    m_command[8] = Scrambling::checksum(&m_command[1]);
}

void Hid_Thread::startSet(const char *failure, uchar code, const Payload &payload, bool waitAck, const uchar *block,
                          int n)
{
    if (!acquireDeviceLock()) {
        logDebugLine(QString::fromLatin1(failure));
        return;
    }
    fillCommand(code, payload);
    if (n > 0)
        std::copy_n(block, n, m_bulk.begin());
    // Fire and forget: the task releases the lock. The future is kept only so
    // that destruction can wait for a task still running.
    m_writeTask = QtConcurrent::run(&Hid_Thread::writeExchange, this, n, waitAck);
}

Hid_Thread::GetResult Hid_Thread::runGet(const char *failure, uchar code, const Payload &payload,
                                         const Report &preset, uchar *block, int n)
{
    GetResult result;
    if (!acquireDeviceLock()) {
        logDebugLine(QString::fromLatin1(failure));
        return result;
    }
    result.locked = true;
    fillCommand(code, payload);
    m_answer = preset;
    if (n > 0)
        std::copy_n(block, n, m_bulk.begin());
    // Nothing between the exchange's end and the copy-out lets another
    // command take the lock: no events are processed here.
    result.exchanged = readExchange(n);
    result.answer = m_answer;
    if (n > 0)
        std::copy_n(m_bulk.begin(), n, block);
    return result;
}

Hid_Thread::Report Hid_Thread::presetWith(uchar code, int firstPosition, std::initializer_list<uchar> values)
{
    Report preset{};
    preset[1] = code;
    std::copy(values.begin(), values.end(), preset.begin() + firstPosition);
    return preset;
}

void Hid_Thread::chkDeviceIsEnCode()
{
    if (scramblingContext()[Scrambling::switchIndex] != 1)
        return;

    const uint did = m_currentId.load();
    const QString code = (did <= mouseId && m_owner) ? m_owner->deviceCode(did) : QString();
    if (code.size() == Scrambling::codeLength) {
        QMutexLocker locker(&m_codeMutex);
        for (int i = 0; i < Scrambling::codeLength; ++i) {
            const char16_t unit = code.at(i).unicode();
            m_secrecyCode[Scrambling::codeFirst + i] = unit <= 0xFF ? uchar(unit) : 0;
        }
    }

    std::mt19937 generator(std::mt19937::result_type(QDateTime::currentSecsSinceEpoch()));
    uchar drawn[4];
    for (uchar &value : drawn)
        value = uchar(generator() & 0xFF);
    uchar answered[4] = {drawn[0], drawn[1], drawn[2], drawn[3]};
    hid_00H_GetSecrecyCode(answered[0], answered[1], answered[2], answered[3]);
    if (std::equal(std::begin(drawn), std::end(drawn), std::begin(answered)))
        return;

    if (m_owner) {
        const QString product = QStringLiteral("VELKA R24");
        m_owner->showWarning(tr("VELKA R24"), QStringLiteral("Can not detect %1 !").arg(product));
        m_owner->requestClose();
    }
}
