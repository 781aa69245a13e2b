// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "device/HidBackend.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <random>

// A model of the device's firmware behind the HID seam: it enumerates with
// the catalogue's ids, descrambles command reports with its own device code,
// answers and stores what the commands carry, acknowledges on its
// notification interface, records every report, and injects faults on demand.
// It is written from the wire format alone and shares no code with the
// program's device layer.
class VirtualDevice final : public HidBackend {
public:
    enum class Model { Mouse, Keyboard };
    enum class ReportKind { FeatureSent, FeatureRead, Output, Input };

    struct Recorded {
        ReportKind kind;
        QByteArray wire;   // as it crossed the wire (report id first for reports sent to the device)
        QByteArray plain;  // feature reports descrambled; other reports as on the wire
    };

    static constexpr char dataPath[] = "virtual/data";
    static constexpr char notifyPath[] = "virtual/notify";
    static constexpr char defaultCode[] = "528417";

    explicit VirtualDevice(Model model = Model::Mouse);
    ~VirtualDevice() override;

    std::vector<HidInterfaceInfo> enumerate(unsigned short vendorId, unsigned short productId) override;
    std::unique_ptr<HidDevice> openPath(const std::string &path) override;
    bool permitted(const std::string &path) const override;

    Model model() const { return m_model; }
    int reportLength() const;

    // Device configuration and faults.
    void setDeviceCode(const QByteArray &code);
    void setScrambling(bool on);
    void setPlugged(bool plugged);
    bool plugged() const;
    void unplugAfterReports(int count);      // count further reports received, then unplug
    void unplugAtReport(int count);          // unplug as the count-th further report arrives
    void rejectNext(ReportKind kind, int after = 0);  // the next such report (after that many) fails
    void timeOutCommandReport(int after, int milliseconds);
    void stallAfterInputReports(int count);  // deliver this many more input reports, then none
    void setGarbageAnswers(bool on);
    // Answers that fail one check: command byte, checksum, or a feature
    // report shorter than nine bytes.
    enum class AnswerFault { None, WrongCommand, BadChecksum, ShortReport, ShortInput };
    // With a command code, only that get's answers are spoiled.
    void setAnswerFault(AnswerFault fault, int onlyCode = -1);
    void setPermissionDenied(bool denied);  // the interfaces exist but may not be opened
    // Appends every received report, with this process's id, to a file
    // shared by several processes, to show how their exchanges interleave.
    void setTraceFile(const QString &path);
    // Faults given as JSON, so a test can hand them to another process:
    // {"answerFault": "wrongCommand"|"badChecksum"|"shortReport"|"shortInput",
    //  "answerFaultCode": 131, "reportDelayMs": 5000, "unplugAfterReports": 6,
    //  "unplugAtReport": 2 (that report never arrives: the device went first),
    //  "reject": "featureSent"|"featureRead"|"output"|"input", "rejectAfter": 1,
    //  "timeOutAfter": 1, "timeOutMs": 2500, "permissionDenied": true}.
    // "rejectAfter" lets that many reports of the kind pass first;
    // "timeOutAfter" lets that many command reports pass, then the next
    // one takes timeOutMs and fails, as a USB time-out does.
    // False for text it does not understand.
    bool applyFaults(const QByteArray &json);
    void setReportDelay(int milliseconds);   // each received report takes this long

    // What the device received and holds.
    QList<Recorded> received() const;
    QList<QByteArray> commandReports() const;  // descrambled command reports, in order
    QList<QByteArray> dataReports() const;     // output reports, report id first
    void clearRecords();
    QByteArray values(unsigned char setCode, unsigned char index = 0) const;  // six payload bytes
    QByteArray block(unsigned char setCode, unsigned char index = 0) const;
    void setValues(unsigned char setCode, unsigned char index, const QByteArray &payload);
    void setBlock(unsigned char setCode, unsigned char index, const QByteArray &data);

    // The device's stored settings as a JSON file, so that separate runs
    // of a program can share one virtual device; the file also lists the
    // command and data reports received during this run (descrambled).
    bool saveState(const QString &path) const;
    bool loadState(const QString &path);

    // Called by the interface handles.
    enum class Interface { Data, Notify };
    int handleSendFeature(const unsigned char *data, std::size_t length);
    int handleGetFeature(unsigned char *data, std::size_t length);
    int handleWrite(const unsigned char *data, std::size_t length);
    int handleRead(Interface which, unsigned char *data, std::size_t length, int milliseconds);

private:
    struct Shape {
        int blockLength = 0;
        int indexByte = 0;  // request byte that selects the slot, 0 for none
    };
    using Key = std::pair<unsigned char, unsigned char>;

    bool isSet(unsigned char code) const;
    bool isGet(unsigned char code) const;
    Shape shapeOf(unsigned char code) const;
    void process(const std::array<unsigned char, 9> &plain);
    void acknowledge();
    void countReport();
    bool unplugsNow();
    void trace(const char *kind, const unsigned char *data, std::size_t length) const;
    bool takeRejection(ReportKind kind);
    void installDefaults();

    const Model m_model;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;

    std::array<unsigned char, 6> m_code{};
    bool m_scrambling = true;
    bool m_plugged = true;
    int m_unplugCountdown = -1;
    int m_inputsBeforeStall = -1;
    bool m_garbage = false;
    AnswerFault m_answerFault = AnswerFault::None;
    int m_answerFaultCode = -1;
    bool m_spoilInput = false;  // the pending block's input reports come short
    bool m_denied = false;
    QString m_traceFile;
    int m_delayMs = 0;
    std::map<ReportKind, int> m_rejections;
    std::map<ReportKind, int> m_rejectionSkips;
    int m_timeOutCountdown = -1;
    int m_unplugAt = -1;
    int m_timeOutMs = 0;
    std::mt19937 m_random{2177};

    std::map<Key, std::array<unsigned char, 6>> m_values;
    std::map<Key, QByteArray> m_blocks;
    std::array<unsigned char, 8> m_answer{};  // plain answer bytes 1..8

    Key m_pendingKey{};
    int m_pendingLength = 0;
    QByteArray m_pendingData;

    std::deque<QByteArray> m_inputQueue;
    std::deque<QByteArray> m_notifyQueue;
    QList<Recorded> m_records;
};
