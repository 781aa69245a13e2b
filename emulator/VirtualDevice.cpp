// SPDX-License-Identifier: GPL-2.0-or-later
#include "VirtualDevice.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <map>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

using uchar = unsigned char;

// Describes one emulated model. enumerate matches the vendor and product ids and reports each
// interface's usage page and usage. reportLength sets the size of the bulk pieces this device
// queues on the data interface and accepts from it.
struct Identity {
    unsigned short vid, pid, dataPage, dataUsage, notifyPage, notifyUsage;
    int reportLength;
};

// The mouse moves bulk data in 32-byte pieces.
constexpr Identity mouseIdentity{0x04d9, 0xa09f, 0xff00, 0xff00, 0xff01, 0xff01, 32};
// The keyboard moves bulk data in 64-byte pieces.
constexpr Identity keyboardIdentity{0x04d9, 0x8008, 0xff01, 0x0001, 0xff02, 0x0001, 64};

// The firmware's view of its commands: block length and slot-selecting byte.
struct CommandShape {
    // The plain command code as it arrives in byte 1 of the report.
    uchar code;
    // Bytes of bulk data that follow the command. For a set they are collected from output
    // reports; for a get they are queued as input reports. 0 means none.
    int blockLength;
    // The position in the plain 9-byte report, counting the report id as byte 0, of the byte that
    // selects a slot. 0 means the command has a single slot, stored under index 0. For example,
    // the mouse's 0x10 reads plain[2], the table number.
    int indexByte;
};

// The mouse's sets include 0x01, the report rate it shares with the keyboard. Each get below is
// its set's code with bit 0x80 added, and a get reads the state stored under code & 0x7F. The two
// tables must therefore stay paired code for code, with the same block length and index byte.
constexpr CommandShape mouseSets[] = {
    {0x01, 0, 0}, {0x03, 0, 0}, {0x0B, 0, 0}, {0x0D, 0, 0},
    {0x10, 24, 2}, {0x11, 8, 0}, {0x12, 64, 2}, {0x13, 128, 2},
};
constexpr CommandShape mouseGets[] = {
    {0x81, 0, 0}, {0x83, 0, 0}, {0x8B, 0, 0}, {0x8D, 0, 0},
    {0x90, 24, 2}, {0x91, 8, 0}, {0x92, 64, 2}, {0x93, 128, 2},
};
// Code 0x00 appears in neither keyboard table, and 0x80 has no set partner. process handles both
// codes before it consults these tables.
constexpr CommandShape keyboardSets[] = {
    {0x01, 0, 0}, {0x02, 0, 0}, {0x03, 0, 0}, {0x04, 0, 0}, {0x07, 0, 0}, {0x08, 0, 0}, {0x09, 0, 0},
    {0x0D, 512, 0}, {0x0E, 21, 0}, {0x11, 192, 3}, {0x12, 512, 3}, {0x13, 0, 0}, {0x14, 0, 3},
};
constexpr CommandShape keyboardGets[] = {
    {0x80, 0, 0}, {0x81, 0, 0}, {0x82, 0, 0}, {0x83, 0, 0}, {0x84, 0, 0}, {0x88, 0, 0}, {0x89, 0, 0},
    {0x8D, 512, 0}, {0x8E, 21, 0}, {0x91, 192, 3}, {0x92, 512, 3}, {0x94, 0, 3},
};

// A linear search. A null result means the model does not know the code, and isSet, isGet and
// shapeOf all treat it that way.
template <std::size_t N>
const CommandShape *find(const CommandShape (&table)[N], uchar code)
{
    for (const CommandShape &shape : table)
        if (shape.code == code)
            return &shape;
    return nullptr;
}

// The firmware's scrambling, byte by byte over the 8 bytes after the report id.
constexpr uchar mask[8] = {'T', 'a', 'V', 'm', 'p', 'L', 'i', 'q'};

// Exchanges the two nibbles, so 0x12 becomes 0x21.
uchar halvesExchanged(uchar x) { return uchar(((x & 0x0F) << 4) | ((x & 0xF0) >> 4)); }

// The four swaps touch disjoint pairs, so applying swapPairs twice restores the bytes. That is why
// both scramble and descramble can call it.
void swapPairs(uchar *b)
{
    std::swap(b[0], b[5]);
    std::swap(b[1], b[4]);
    std::swap(b[2], b[7]);
    std::swap(b[3], b[6]);
}

// b points at the 8 bytes after the report id. The steps are: swap the pairs, XOR bytes 1 to 6
// with the six code bytes, rotate the whole 8-byte block left by 3 bits, then add each
// nibble-swapped mask byte modulo 256. deviceDescramble undoes these steps in reverse order.
void deviceScramble(uchar *b, const std::array<uchar, 6> &code)
{
    swapPairs(b);
    // Bytes 0 and 7 are not XORed with the code.
    for (int i = 1; i <= 6; ++i)
        b[i] ^= code[i - 1];
    uchar rotated[8];
    // Each byte keeps its low five bits shifted up and takes the top three bits of the next byte,
    // wrapping from byte 7 to byte 0. For example, b[0]=0x01 and b[1]=0xE0 give rotated[0]=0x0F.
    for (int i = 0; i < 8; ++i)
        rotated[i] = uchar((b[i] << 3) | (b[(i + 1) % 8] >> 5));
    for (int i = 0; i < 8; ++i)
        b[i] = uchar(rotated[i] + halvesExchanged(mask[i]));
}

// The inverse of deviceScramble, so descrambling a scrambled block with the same code returns the
// original bytes.
void deviceDescramble(uchar *b, const std::array<uchar, 6> &code)
{
    uchar shifted[8];
    for (int i = 0; i < 8; ++i)
        shifted[i] = uchar(b[i] - halvesExchanged(mask[i]));
    // This rotates right by 3 bits. The index (i + 7) % 8 is the previous byte, wrapping from 0 to
    // 7, and it supplies the low three bits.
    for (int i = 0; i < 8; ++i)
        b[i] = uchar((shifted[i] >> 3) | (shifted[(i + 7) % 8] << 5));
    for (int i = 1; i <= 6; ++i)
        b[i] ^= code[i - 1];
    swapPairs(b);
}

// The checksum is the bitwise NOT of the low byte of the sum. For bytes 0x01 and 0x02 the sum is
// 3, giving 0xFC. Commands are checked over plain[1..7], and answers are summed over
// m_answer[0..6].
uchar notOfSum(const uchar *b, int count)
{
    unsigned sum = 0;
    for (int i = 0; i < count; ++i)
        sum += b[i];
    return uchar(~sum & 0xFF);
}

// One open interface of a VirtualDevice. It holds a reference, so the device must outlive the
// handle. Feature reports and writes work only on the data interface and return -1 on the notify
// interface. Reads take from whichever interface's queue the handle was opened for.
class VirtualHandle final : public HidDevice {
public:
    VirtualHandle(VirtualDevice &device, VirtualDevice::Interface which) : m_device(device), m_which(which) {}
    int setNonblocking(bool nonblocking) override
    {
        // Affects read() only. A nonblocking read polls with a 0 ms wait instead of waiting
        // without limit.
        m_nonblocking = nonblocking;
        return 0;
    }
    int sendFeatureReport(const unsigned char *data, std::size_t length) override
    {
        return m_which == VirtualDevice::Interface::Data ? m_device.handleSendFeature(data, length) : -1;
    }
    int getFeatureReport(unsigned char *data, std::size_t length) override
    {
        return m_which == VirtualDevice::Interface::Data ? m_device.handleGetFeature(data, length) : -1;
    }
    int write(const unsigned char *data, std::size_t length) override
    {
        return m_which == VirtualDevice::Interface::Data ? m_device.handleWrite(data, length) : -1;
    }
    int read(unsigned char *data, std::size_t length) override
    {
        // A timeout of -1 makes handleRead wait until a report arrives or the device is unplugged.
        return m_device.handleRead(m_which, data, length, m_nonblocking ? 0 : -1);
    }
    int readTimeout(unsigned char *data, std::size_t length, int milliseconds) override
    {
        return m_device.handleRead(m_which, data, length, milliseconds);
    }

private:
    VirtualDevice &m_device;
    VirtualDevice::Interface m_which;
    bool m_nonblocking = false;
};

} // namespace

// The code is set before the defaults are installed, so scrambling works from the first report.
// Only the mouse gets seeded state; a keyboard's gets answer zeros until something is set.
VirtualDevice::VirtualDevice(Model model) : m_model(model)
{
    setDeviceCode(defaultCode);
    installDefaults();
}

VirtualDevice::~VirtualDevice() = default;

// The size of each queued input report and the length, plus the report id, that handleWrite
// expects for a bulk piece.
int VirtualDevice::reportLength() const
{
    return m_model == Model::Mouse ? mouseIdentity.reportLength : keyboardIdentity.reportLength;
}

// State is keyed by (set code, index). The six payload bytes go in m_values and the bulk data in
// m_blocks, exactly as process stores them from sets.
void VirtualDevice::installDefaults()
{
    if (m_model != Model::Mouse)
        return;
    // A mouse fresh from the factory: sensor type 0 at 1000 Hz, four DPI
    // stages with the second one current, the wave effect, and the default
    // button matrix.
    m_values[{0x03, 0}] = {0x00, 0x01, 0x00, 0x00, 0, 0};
    // Byte 0 of 0x01 matches byte 1 of 0x03, the same pairing process keeps in step when either is
    // set.
    m_values[{0x01, 0}] = {0x01, 0, 0, 0, 0, 0};
    m_values[{0x0B, 0}] = {0x02, 0, 0, 0, 0, 0};
    m_values[{0x0D, 0}] = {0x05, 0xFF, 0x06, 0, 0, 0};
    m_values[{0x11, 0}] = {0x08, 0x08, 0, 0, 0, 0};
    // Eight bytes, the block length of 0x11.
    m_blocks[{0x11, 0}] = QByteArray::fromHex("0204060880808080");
    // Twenty-four bytes, the block length of 0x10. The same palette serves table 0 and table 1.
    const QByteArray colours = QByteArray::fromHex("ff00000000ff00ff00ff00ffffff0000ffffffffff000000");
    m_blocks[{0x10, 0}] = colours;
    m_blocks[{0x10, 1}] = colours;
    // Stored under index 1 because 0x12 and 0x92 select the table by plain[2], and the button
    // table is number 1. The three lines together make 64 bytes, the block length of 0x12.
    m_blocks[{0x12, 1}] = QByteArray::fromHex("0100f0000100f1000100f2000100f4000100f30007000300"
                                              "0b000000070003000500030003008a010300230203009401"
                                              "00000000000000000400010004000200");
}

// Returns both interfaces only while the device is plugged in and both ids match; otherwise it
// returns an empty list.
std::vector<HidInterfaceInfo> VirtualDevice::enumerate(unsigned short vendorId, unsigned short productId)
{
    std::lock_guard lock(m_mutex);
    const Identity &id = m_model == Model::Mouse ? mouseIdentity : keyboardIdentity;
    if (!m_plugged || vendorId != id.vid || productId != id.pid)
        return {};
    return {{dataPath, id.dataPage, id.dataUsage}, {notifyPath, id.notifyPage, id.notifyUsage}};
}

// Returns null while the device is unplugged or access is denied, and for any path other than the
// two that enumerate lists.
std::unique_ptr<HidDevice> VirtualDevice::openPath(const std::string &path)
{
    std::lock_guard lock(m_mutex);
    if (!m_plugged || m_denied)
        return nullptr;
    if (path == dataPath)
        return std::make_unique<VirtualHandle>(*this, Interface::Data);
    if (path == notifyPath)
        return std::make_unique<VirtualHandle>(*this, Interface::Notify);
    return nullptr;
}

// Zero-fills first, so a shorter code leaves trailing zero bytes. A longer code is cut to the size
// of m_code.
void VirtualDevice::setDeviceCode(const QByteArray &code)
{
    std::lock_guard lock(m_mutex);
    m_code.fill(0);
    for (std::size_t i = 0; i < m_code.size() && i < std::size_t(code.size()); ++i)
        m_code[i] = uchar(code.at(qsizetype(i)));
}

void VirtualDevice::setScrambling(bool on)
{
    std::lock_guard lock(m_mutex);
    m_scrambling = on;
}

// The notify happens after the lock is released. Readers blocked in handleRead wake and, on an
// unplug, return -1.
void VirtualDevice::setPlugged(bool plugged)
{
    {
        std::lock_guard lock(m_mutex);
        m_plugged = plugged;
    }
    m_arrived.notify_all();
}

bool VirtualDevice::plugged() const
{
    std::lock_guard lock(m_mutex);
    return m_plugged;
}

// Counts command reports and output reports that succeed, through countReport. The report that
// reaches zero still succeeds and unplugs the device afterwards, so with 2 the second report
// returns normally and the third fails. A count of 0 or less does nothing.
void VirtualDevice::unplugAfterReports(int count)
{
    std::lock_guard lock(m_mutex);
    m_unplugCountdown = count;
}

// Adds one pending rejection and replaces the skip count for that kind. With after = 2, two
// reports of that kind pass and the third is refused with -1.
void VirtualDevice::rejectNext(ReportKind kind, int after)
{
    std::lock_guard lock(m_mutex);
    ++m_rejections[kind];
    m_rejectionSkips[kind] = after;
}

// The first after command reports pass. The next one sleeps for milliseconds and fails, and then
// the countdown is spent.
void VirtualDevice::timeOutCommandReport(int after, int milliseconds)
{
    std::lock_guard lock(m_mutex);
    m_timeOutCountdown = after;
    m_timeOutMs = milliseconds;
}

// Data-interface reads deliver count more reports. After that they wait or time out while reports
// stay queued, until the device is unplugged.
void VirtualDevice::stallAfterInputReports(int count)
{
    std::lock_guard lock(m_mutex);
    m_inputsBeforeStall = count;
}

// Random answer bytes still get a correct checksum, because process computes the checksum after
// filling them.
void VirtualDevice::setGarbageAnswers(bool on)
{
    std::lock_guard lock(m_mutex);
    m_garbage = on;
}

bool VirtualDevice::permitted(const std::string &) const
{
    std::lock_guard lock(m_mutex);
    return !m_denied;
}

// A negative onlyCode applies the fault to every get; otherwise only the get with that code is
// affected.
void VirtualDevice::setAnswerFault(AnswerFault fault, int onlyCode)
{
    std::lock_guard lock(m_mutex);
    m_answerFault = fault;
    m_answerFaultCode = onlyCode;
}

void VirtualDevice::setPermissionDenied(bool denied)
{
    std::lock_guard lock(m_mutex);
    m_denied = denied;
}

void VirtualDevice::setTraceFile(const QString &path)
{
    std::lock_guard lock(m_mutex);
    m_traceFile = path;
}

void VirtualDevice::trace(const char *kind, const unsigned char *data, std::size_t length) const
{
    if (m_traceFile.isEmpty())
        return;
    const QByteArray line = QByteArray::number(qint64(::getpid())) + ' ' + kind + ' '
                            + QByteArray(reinterpret_cast<const char *>(data), qsizetype(length)).toHex() + '\n';
    // One write() on an O_APPEND file lands whole, whichever process writes.
    const int fd = ::open(QFile::encodeName(m_traceFile).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), std::size_t(line.size()));
    ::close(fd);
}

// Applies each top-level key as it is met, so an unknown key, or a known key with a value of the
// wrong type or name, returns false after earlier keys have already taken effect. The companion
// keys answerFaultCode, rejectAfter and timeOutMs are read only alongside their main key,
// defaulting to -1, 0 and 2500. Valid JSON that is not an object applies nothing and returns true.
bool VirtualDevice::applyFaults(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonObject faults = QJsonDocument::fromJson(json, &error).object();
    if (error.error != QJsonParseError::NoError)
        return false;
    static const std::map<QString, AnswerFault> answerFaults = {
        {QStringLiteral("wrongCommand"), AnswerFault::WrongCommand},
        {QStringLiteral("badChecksum"), AnswerFault::BadChecksum},
        {QStringLiteral("shortReport"), AnswerFault::ShortReport},
        {QStringLiteral("shortInput"), AnswerFault::ShortInput}};
    static const std::map<QString, ReportKind> kinds = {
        {QStringLiteral("featureSent"), ReportKind::FeatureSent}, {QStringLiteral("featureRead"), ReportKind::FeatureRead},
        {QStringLiteral("output"), ReportKind::Output}, {QStringLiteral("input"), ReportKind::Input}};
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("answerFault") && answerFaults.count(it->toString()))
            setAnswerFault(answerFaults.at(it->toString()), faults.value(QStringLiteral("answerFaultCode")).toInt(-1));
        else if (key == QLatin1String("reportDelayMs") && it->isDouble())
            setReportDelay(it->toInt());
        else if (key == QLatin1String("unplugAfterReports") && it->isDouble())
            unplugAfterReports(it->toInt());
        else if (key == QLatin1String("unplugAtReport") && it->isDouble())
            unplugAtReport(it->toInt());
        else if (key == QLatin1String("reject") && kinds.count(it->toString()))
            rejectNext(kinds.at(it->toString()), faults.value(QStringLiteral("rejectAfter")).toInt());
        else if (key == QLatin1String("timeOutAfter") && it->isDouble())
            timeOutCommandReport(it->toInt(), faults.value(QStringLiteral("timeOutMs")).toInt(2500));
        else if (key == QLatin1String("permissionDenied") && it->isBool())
            setPermissionDenied(it->toBool());
        else if (key != QLatin1String("answerFaultCode") && key != QLatin1String("rejectAfter")
                 && key != QLatin1String("timeOutMs"))
            return false;
    }
    return true;
}

// Every command report sleeps this long outside the lock before it is handled.
void VirtualDevice::setReportDelay(int milliseconds)
{
    std::lock_guard lock(m_mutex);
    m_delayMs = milliseconds;
}

QList<VirtualDevice::Recorded> VirtualDevice::received() const
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

// Command reports in their plain form, after descrambling.
QList<QByteArray> VirtualDevice::commandReports() const
{
    QList<QByteArray> reports;
    for (const Recorded &r : received())
        if (r.kind == ReportKind::FeatureSent)
            reports.append(r.plain);
    return reports;
}

// Output reports exactly as written, report id included.
QList<QByteArray> VirtualDevice::dataReports() const
{
    QList<QByteArray> reports;
    for (const Recorded &r : received())
        if (r.kind == ReportKind::Output)
            reports.append(r.wire);
    return reports;
}

void VirtualDevice::clearRecords()
{
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

// Six zero bytes when nothing is stored under the key.
QByteArray VirtualDevice::values(unsigned char setCode, unsigned char index) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find({setCode, index});
    return it == m_values.end() ? QByteArray(6, '\0')
                                : QByteArray(reinterpret_cast<const char *>(it->second.data()), 6);
}

QByteArray VirtualDevice::block(unsigned char setCode, unsigned char index) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_blocks.find({setCode, index});
    return it == m_blocks.end() ? QByteArray() : it->second;
}

// A payload shorter than six bytes is padded with zeros; a longer one is cut to six.
void VirtualDevice::setValues(unsigned char setCode, unsigned char index, const QByteArray &payload)
{
    std::lock_guard lock(m_mutex);
    std::array<uchar, 6> stored{};
    std::copy_n(payload.constData(), std::min<qsizetype>(payload.size(), 6), stored.begin());
    m_values[{setCode, index}] = stored;
}

void VirtualDevice::setBlock(unsigned char setCode, unsigned char index, const QByteArray &data)
{
    std::lock_guard lock(m_mutex);
    m_blocks[{setCode, index}] = data;
}

bool VirtualDevice::isSet(unsigned char code) const
{
    return m_model == Model::Mouse ? find(mouseSets, code) != nullptr : find(keyboardSets, code) != nullptr;
}

bool VirtualDevice::isGet(unsigned char code) const
{
    return m_model == Model::Mouse ? find(mouseGets, code) != nullptr : find(keyboardGets, code) != nullptr;
}

// Bit 0x80 selects the get table.
VirtualDevice::Shape VirtualDevice::shapeOf(unsigned char code) const
{
    const CommandShape *shape = m_model == Model::Mouse
                                    ? (code & 0x80 ? find(mouseGets, code) : find(mouseSets, code))
                                    : (code & 0x80 ? find(keyboardGets, code) : find(keyboardSets, code));
    return shape ? Shape{shape->blockLength, shape->indexByte} : Shape{};
}

// Called with the lock held. Skips are used up only while a rejection is pending, and only then
// does one rejection get consumed.
bool VirtualDevice::takeRejection(ReportKind kind)
{
    auto it = m_rejections.find(kind);
    if (it == m_rejections.end() || it->second == 0)
        return false;
    if (m_rejectionSkips[kind] > 0) {
        --m_rejectionSkips[kind];
        return false;
    }
    --it->second;
    return true;
}

// Unlike unplugAfterReports, the report that reaches zero fails itself. With 3, two command or
// output reports pass and the third unplugs the device and returns -1. Timed-out command reports
// return before this check and are not counted.
void VirtualDevice::unplugAtReport(int count)
{
    std::lock_guard lock(m_mutex);
    m_unplugAt = count;
}

// Also returns true while the device is already unplugged, so every later report fails until
// setPlugged(true).
bool VirtualDevice::unplugsNow()
{
    if (m_unplugAt > 0 && --m_unplugAt == 0)
        m_plugged = false;
    return !m_plugged;
}

void VirtualDevice::countReport()
{
    // Setting the countdown to -1 disarms it once it fires. Callers wake readers only after they
    // unlock.
    if (m_unplugCountdown > 0 && --m_unplugCountdown == 0) {
        m_plugged = false;
        m_unplugCountdown = -1;
    }
}

// Queues the same four bytes as Wire::acknowledgement on the notify interface. Only the newest 16
// are kept, so unread acknowledgements cannot grow the queue without limit.
void VirtualDevice::acknowledge()
{
    m_notifyQueue.push_back(QByteArray::fromHex("04040000"));
    while (m_notifyQueue.size() > 16)
        m_notifyQueue.pop_front();
}

// The delay and timeout are handled outside the lock so reads can go on meanwhile. A report is
// refused with -1 unless it is exactly 9 bytes with report id 0. A report with a bad checksum is
// still recorded and returns 9, but it gets no answer and no acknowledgement.
int VirtualDevice::handleSendFeature(const unsigned char *data, std::size_t length)
{
    int delay;
    bool timeOut = false;
    {
        std::lock_guard lock(m_mutex);
        delay = m_delayMs;
        // Post-decrement: with a countdown of 1, the first report takes it to 0 and passes, and
        // the second times out and leaves it at -1.
        if (m_timeOutCountdown >= 0 && m_timeOutCountdown-- == 0) {
            timeOut = true;
            delay = m_timeOutMs;
        }
    }
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    if (timeOut)
        return -1;

    std::unique_lock lock(m_mutex);
    if (unplugsNow() || length != 9 || data[0] != 0x00 || takeRejection(ReportKind::FeatureSent))
        return -1;
    std::array<uchar, 9> plain{};
    std::copy_n(data, 9, plain.begin());
    // Descrambles bytes 1 to 8, leaving the report id untouched.
    if (m_scrambling)
        deviceDescramble(&plain[1], m_code);
    m_records.append({ReportKind::FeatureSent, QByteArray(reinterpret_cast<const char *>(data), 9),
                      QByteArray(reinterpret_cast<const char *>(plain.data()), 9)});
    trace("command", plain.data(), plain.size());
    process(plain);
    countReport();
    lock.unlock();
    m_arrived.notify_all();
    return 9;
}

// Resetting the answer and the pending length first means any new command abandons a bulk transfer
// that has not finished.
void VirtualDevice::process(const std::array<uchar, 9> &plain)
{
    m_answer.fill(0);
    m_pendingLength = 0;
    if (notOfSum(&plain[1], 7) != plain[8])
        return;  // a corrupted command is dropped

    const uchar code = plain[1];
    m_answer[0] = code;
    const Shape shape = shapeOf(code);
    const uchar index = shape.indexByte ? plain[shape.indexByte] : 0;

    // Both models echo the four drawn bytes into answer bytes 1 to 4.
    if (code == 0x00) {
        std::copy_n(&plain[2], 4, &m_answer[1]);
    } else if (m_model == Model::Keyboard && code == 0x80) {
        m_answer[1] = 0x01;
        m_answer[2] = 0x0A;
    } else if (isSet(code)) {
        std::array<uchar, 6> payload{};
        std::copy_n(&plain[2], 6, payload.begin());
        m_values[{code, index}] = payload;
        // The mouse keeps the report rate in two places: the 0x01 byte and byte 1 of 0x03. Each
        // set copies its value into the other, so 0x83 reflects a rate set through 0x01.
        if (m_model == Model::Mouse && code == 0x01)
            m_values[{0x03, 0}][1] = payload[0];
        if (m_model == Model::Mouse && code == 0x03)
            m_values[{0x01, 0}][0] = payload[1];
        // Arms bulk collection. handleWrite fills m_pendingData under this key.
        if (shape.blockLength > 0) {
            m_pendingKey = {code, index};
            m_pendingLength = shape.blockLength;
            m_pendingData.clear();
        }
    } else if (isGet(code)) {
        // A get reads what its set stored under code & 0x7F with the same index.
        const Key key{uchar(code & 0x7F), index};
        const auto stored = m_values.find(key);
        if (stored != m_values.end())
            std::copy_n(stored->second.begin(), 6, &m_answer[1]);
        if (shape.blockLength > 0) {
            // The bulk is split into pieces of min(blockLength, reportLength) and appended behind
            // whatever is still queued. The mouse's 0x90 makes one 32-byte report carrying 24 data
            // bytes and 8 zeros, and the keyboard's 0x8D makes eight 64-byte reports.
            const int chunk = std::min(shape.blockLength, reportLength());
            QByteArray data = m_blocks.count(key) ? m_blocks[key] : QByteArray();
            // A missing or short block is padded with zeros; a longer one is cut to blockLength.
            data = data.leftJustified(shape.blockLength, '\0', true);
            for (int offset = 0; offset < shape.blockLength; offset += chunk)
                m_inputQueue.push_back(data.mid(offset, chunk).leftJustified(reportLength(), '\0'));
        }
    }
    if (m_garbage)
        for (uchar &b : m_answer)
            b = uchar(m_random());
    m_answer[7] = notOfSum(m_answer.data(), 7);
    m_spoilInput = false;
    // Only gets are affected by these faults. WrongCommand flips the low bit of the code, so 0x8B
    // becomes 0x8A, and recomputes the checksum so that only the code is wrong. ShortInput takes
    // effect in handleRead.
    if (isGet(code) && (m_answerFaultCode < 0 || m_answerFaultCode == code)) {
        if (m_answerFault == AnswerFault::WrongCommand) {
            m_answer[0] = uchar(code ^ 0x01);
            m_answer[7] = notOfSum(m_answer.data(), 7);
        } else if (m_answerFault == AnswerFault::BadChecksum) {
            m_answer[7] = uchar(~m_answer[7]);
        } else if (m_answerFault == AnswerFault::ShortInput) {
            m_spoilInput = true;
        }
    }
    // Every command whose checksum passes is acknowledged, whatever its code.
    acknowledge();
}

// Hands back the last answer without consuming it, so repeated reads return the same frame. It
// checks m_plugged directly, so reads never count toward unplugAtReport. Only the copy is
// scrambled; m_answer stays plain for the record. The ShortReport fault returns 5 even though all
// 9 bytes are filled.
int VirtualDevice::handleGetFeature(unsigned char *data, std::size_t length)
{
    std::lock_guard lock(m_mutex);
    if (!m_plugged || length < 9 || data[0] != 0x00 || takeRejection(ReportKind::FeatureRead))
        return -1;
    const bool shortReport = m_answerFault == AnswerFault::ShortReport
                             && (m_answerFaultCode < 0 || m_answerFaultCode == m_answer[0]);
    std::array<uchar, 8> wire = m_answer;
    if (m_scrambling)
        deviceScramble(wire.data(), m_code);
    data[0] = 0x00;
    std::copy(wire.begin(), wire.end(), data + 1);
    m_records.append({ReportKind::FeatureRead, QByteArray(reinterpret_cast<const char *>(data), 9),
                      QByteArray(1, '\0') + QByteArray(reinterpret_cast<const char *>(m_answer.data()), 8)});
    return shortReport ? 5 : 9;
}

// Only a report of exactly reportLength plus the report id counts as a bulk piece; any other
// length is recorded and ignored. Each piece adds min(total, reportLength) bytes, and left() trims
// the excess of the last piece. The mouse's 0x13 takes four 33-byte writes. Once the block is
// complete it is stored, and a second acknowledgement follows the one for the command.
int VirtualDevice::handleWrite(const unsigned char *data, std::size_t length)
{
    std::unique_lock lock(m_mutex);
    if (unplugsNow() || takeRejection(ReportKind::Output))
        return -1;
    const QByteArray wire(reinterpret_cast<const char *>(data), qsizetype(length));
    m_records.append({ReportKind::Output, wire, wire});
    trace("data", data, length);
    if (m_pendingLength > 0 && length == std::size_t(reportLength()) + 1) {
        const int chunk = std::min(m_pendingLength, reportLength());
        m_pendingData.append(wire.mid(1, chunk));
        if (m_pendingData.size() >= m_pendingLength) {
            m_blocks[m_pendingKey] = m_pendingData.left(m_pendingLength);
            m_pendingLength = 0;
            acknowledge();
        }
    }
    countReport();
    lock.unlock();
    m_arrived.notify_all();
    return int(length);
}

// Returns -1 while the device is unplugged and 0 when the wait ends with nothing ready. A 0 ms
// wait is a single check. Only data-interface reads are recorded, can be rejected or stalled, or
// cut to 4 bytes by ShortInput; the notify interface just hands out acknowledgements.
int VirtualDevice::handleRead(Interface which, unsigned char *data, std::size_t length, int milliseconds)
{
    std::unique_lock lock(m_mutex);
    auto &queue = which == Interface::Data ? m_inputQueue : m_notifyQueue;
    const auto ready = [&] {
        const bool stalled = which == Interface::Data && m_inputsBeforeStall == 0;
        return !m_plugged || (!queue.empty() && !stalled);
    };
    if (milliseconds < 0)
        m_arrived.wait(lock, ready);
    else
        m_arrived.wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
    if (!m_plugged)
        return -1;
    if (!ready())
        return 0;
    if (which == Interface::Data && takeRejection(ReportKind::Input))
        return -1;
    const QByteArray report = queue.front();
    queue.pop_front();
    if (which == Interface::Data) {
        if (m_inputsBeforeStall > 0)
            --m_inputsBeforeStall;
        m_records.append({ReportKind::Input, report, report});
    }
    std::size_t count = std::min<std::size_t>(length, std::size_t(report.size()));
    if (which == Interface::Data && m_spoilInput)
        count = std::min<std::size_t>(count, 4);
    std::copy_n(report.constData(), count, data);
    return int(count);
}

namespace {
// Two lowercase hex digits each, so {0x10, 1} becomes "10:01". parseKey reads this form back.
QString keyName(const std::pair<uchar, uchar> &key)
{
    return QStringLiteral("%1:%2").arg(key.first, 2, 16, QLatin1Char('0')).arg(key.second, 2, 16, QLatin1Char('0'));
}

// Accepts hex parts of any width up to 0xFF. Text with no colon or more than one colon is
// rejected.
bool parseKey(const QString &text, std::pair<uchar, uchar> &key)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    bool codeOk = false, indexOk = false;
    if (parts.size() != 2)
        return false;
    const uint code = parts[0].toUInt(&codeOk, 16), index = parts[1].toUInt(&indexOk, 16);
    if (!codeOk || !indexOk || code > 0xFF || index > 0xFF)
        return false;
    key = {uchar(code), uchar(index)};
    return true;
}
} // namespace

// Takes a snapshot under the lock and writes it after releasing it. Only command and output
// reports are kept, in plain form. loadState does not read them back. QSaveFile replaces the file
// only when the whole write and the commit succeed.
bool VirtualDevice::saveState(const QString &path) const
{
    QJsonObject values, blocks;
    QJsonArray received;
    {
        std::lock_guard lock(m_mutex);
        for (const Recorded &record : m_records)
            if (record.kind == ReportKind::FeatureSent || record.kind == ReportKind::Output)
                received.append(QString::fromLatin1(record.plain.toHex()));
        for (const auto &[key, payload] : m_values)
            values.insert(keyName(key),
                          QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(payload.data()), 6).toHex()));
        for (const auto &[key, data] : m_blocks)
            blocks.insert(keyName(key), QString::fromLatin1(data.toHex()));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("values"), values},
                                                      {QStringLiteral("blocks"), blocks},
                                                      {QStringLiteral("received"), received}})
                                .toJson();
    return file.write(json) == json.size() && file.commit();
}

// Reads at most 4 MiB. Every entry is checked before anything is replaced, so a bad key, a value
// that is not exactly six bytes, or a block over 512 bytes returns false and leaves the state as
// it was. A document without "values" or "blocks" clears that map. The records are left untouched.
bool VirtualDevice::loadState(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(4 * 1024 * 1024), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    std::map<Key, std::array<uchar, 6>> values;
    std::map<Key, QByteArray> blocks;
    const QJsonObject storedValues = document.object().value(QStringLiteral("values")).toObject();
    for (auto it = storedValues.begin(); it != storedValues.end(); ++it) {
        Key key;
        const QByteArray payload = QByteArray::fromHex(it.value().toString().toLatin1());
        if (!parseKey(it.key(), key) || payload.size() != 6)
            return false;
        std::copy_n(payload.constData(), 6, values[key].begin());
    }
    const QJsonObject storedBlocks = document.object().value(QStringLiteral("blocks")).toObject();
    for (auto it = storedBlocks.begin(); it != storedBlocks.end(); ++it) {
        Key key;
        const QByteArray data = QByteArray::fromHex(it.value().toString().toLatin1());
        if (!parseKey(it.key(), key) || data.size() > 512)
            return false;
        blocks[key] = data;
    }
    std::lock_guard lock(m_mutex);
    m_values = std::move(values);
    m_blocks = std::move(blocks);
    return true;
}
