// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "DeviceCatalogue.h"
#include "HidBackend.h"
#include "ProcessLock.h"
#include "Scrambling.h"
#include "WireCommands.h"

#include <QFuture>
#include <QMutex>
#include <QThread>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <memory>

class DeviceOwner;

// One catalogue entry as found among the attached HID interfaces. The device
// is attached exactly when both paths are non-empty.
struct DeviceRecord {
    qint32 did = 0;
    qint32 type = -1;
    QString dataPath;
    QString notifyPath;
    quint32 reportLength = 0;

    bool attached() const { return !dataPath.isEmpty() && !notifyPath.isEmpty(); }
};

// The device object: discovery, the report transport with its lock, the
// scrambling handshake, and one slot per device command. Its own thread is
// never started; background work runs on a pool of its own.
class Hid_Thread : public QThread {
    Q_OBJECT

public:
    static constexpr uint keyboardId = 0;
    static constexpr uint mouseId = 1;
    static constexpr uint servedId = mouseId;
    static constexpr int bulkBufferSize = 512;
    static constexpr int lockLooks = 255;
    static constexpr int lockPauseMs = 8;
    static constexpr int dataReportPauseMs = 8;
    static constexpr int ackPeriodMs = 64;
    static constexpr int notifyReadTimeoutMs = 500;
    // Bound on each input report of a bulk read, so a device that stops
    // mid-block cannot hold the caller forever.
    static constexpr int inputReportTimeoutMs = 1000;

    using Report = std::array<uchar, Wire::reportSize>;

    // Why a command did not reach the device, or its answer was not taken.
    enum class Failure {
        None,
        Busy,          // this process's previous exchange held the lock past the wait
        OtherProcess,  // another process held the device past the wait
        Device,        // a report was not accepted or not answered, or the device went
        Answer,        // the answer failed its checks (command code, checksum, length)
        Permission,    // the interface exists but may not be opened
    };
    struct Outcome {
        Failure failure = Failure::None;
        int code = -1;    // the failed command's code, -1 when none was under way
        QString path;     // the interface that could not be opened, for Permission
    };

    explicit Hid_Thread(HidBackend &backend, QObject *parent = nullptr);
    ~Hid_Thread() override;

    void setOwner(DeviceOwner *owner) { m_owner = owner; }

    void refreshDeviceList(const DeviceCatalogue &catalogue);
    QList<DeviceRecord> deviceList() const;
    uint currentDeviceId() const { return m_currentId.load(); }

    void setScramblingEnabled(bool enabled);
    Scrambling::Context scramblingContext() const;

    HidDevice *openDataHandle(uint did);
    HidDevice *openNotifyHandle(uint did);

    // Takes this process's lock, then the lock shared with the program's
    // other processes; each wait is bounded by lockLooks pauses.
    bool acquireDeviceLock();
    void releaseDeviceLock();
    bool deviceLockTaken() const { return m_lock.load(); }
    // Blocks until a set still sending has ended.
    void waitForSets();

    // The first failure since clearOutcome(); a set's failure is recorded
    // when its task ends.
    Outcome outcome() const;
    void clearOutcome();
    void stopListener();
    bool isListening() const { return m_listening.load(); }

    // Gets answer true when their outputs hold the device's answer; on any
    // failure the outputs keep the caller's values. Sets answer true when
    // the command was handed to the device (its result: outcome()).
public slots:
    void swichCurDevice(uint did);
    uchar hidCS(uchar *cmd);
    void chkDeviceIsEnCode();
    void USBDataEncryption(uchar *FIFOBuf, uchar *SecrecyCode);
    void USBDataDecipher(uchar *FIFOBuf, uchar *SecrecyCode);

    // Keyboard commands (the report-rate pair serves the mouse as well).
    bool hid_00H_GetSecrecyCode(uchar &byte1, uchar &byte2, uchar &byte3, uchar &byte4);
    bool hid_01H_SetReportRate(uchar rate);
    bool hid_02H_SetCurrentProfile(uchar profile);
    bool hid_03H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4);
    bool hid_04H_SetButtonSensitivity(uchar sens1, uchar sens2, uchar sens3, uchar sens4);
    bool hid_07H_SetControlIndicatorLight(uchar effect, uchar frequenty);
    bool hid_08H_SetLEDType(uchar option, uchar effect, uchar speed, uchar light, uchar color, uchar direction);
    bool hid_09H_SetKeyboardMode(uchar mode);
    bool hid_0DH_SetKeyMatrix(uchar *src512);
    bool hid_0EH_SetKeyOnOff(uchar *src21);
    bool hid_11H_SetMacroKey(uchar macroId, uchar *src192);
    bool hid_12H_SetUserPicture(uchar index, uchar option, uchar *src512);
    bool hid_13H_SetRecoveryData();
    bool hid_14H_SetColor(uchar index, uchar rValue, uchar gValue, uchar bValue);
    bool hid_80H_GetFWVersion(QString &version);
    bool hid_81H_GetReportRate(uchar &rate);
    bool hid_82H_GetCurrentProfile(uchar &profile);
    bool hid_83H_GetKeyboardoption(uchar &byte1, uchar &byte2, uchar &byte3, uchar &byte4);
    bool hid_84H_GetButtonSensitivity(uchar &sens1, uchar &sens2, uchar &sens3, uchar &sens4);
    bool hid_88H_GetLEDType(uchar &effect, uchar &speed, uchar &light, uchar &color, uchar &direction);
    bool hid_89H_GetKeyboardMode(uchar &mode);
    bool hid_8DH_GetKeyMatrix(uchar *src512);
    bool hid_8EH_GetKeyOnOff(uchar *src21);
    bool hid_91H_GetMacroKey(uchar macroId, uchar *src192);
    bool hid_92H_GetUserPicture(uchar index, uchar *src512);
    bool hid_94H_GetColor(uchar index, uchar &rValue, uchar &gValue, uchar &bValue);

    // Mouse commands.
    bool hid_03H_SetFunctionOption(uchar type, uchar rate, uchar option1, uchar option2);
    bool hid_0BH_SetCurrentDPIStage(uchar dpiStage);
    bool hid_0DH_SetRGBLedEffect(uchar effect, uchar option1, uchar option2);
    bool hid_10H_SetLED8StageColor(uchar type, uchar *src24);
    bool hid_11H_SetDPISet(uchar dpiStage, uchar *src8);
    bool hid_12H_SetKeyMatrix(uchar *src64);
    bool hid_13H_SetMacroKey(uchar macroId, uchar *src128);
    bool hid_83H_GetFunctionOption(uchar &type, uchar &option1, uchar &option2);
    bool hid_8BH_GetCurrentDPIStage(uchar &dpiStage);
    bool hid_8DH_GetRGBLedEffect(uchar &effect, uchar &option1, uchar &option2);
    bool hid_90H_GetLED8StageColor(uchar type, uchar *src24);
    bool hid_91H_GetDPISet(uchar &dpiMAXStage, uchar *src8);
    bool hid_92H_GetKeyMatrix(uchar *src64);
    bool hid_93H_GetMacroKey(uchar macroId, uchar *src128);

private:
    enum class Interface { Data, Notify };

    struct GetResult {
        bool ok = false;  // the exchange worked and the answer passed its checks
        Report answer{};
    };

    // Opens the data interface and sends the (scrambled) command report.
    bool sendCommandReport(uint did, const Scrambling::Context &code);
    bool writeExchange(const char *failure, int n, bool waitAck);
    Failure readExchange(uchar code, int n);
    void waitAcknowledgement();
    void listenNotify(uint did);
    void startListener(uint did);

    std::string interfacePath(uint did, Interface which) const;
    void forgetPath(uint did, Interface which, const std::string &failedPath);
    quint32 reportLength(uint did) const;
    HidDevice *openHandle(uint did, Interface which, std::unique_ptr<HidDevice> &slot);

    void fillCommand(uchar code, const Wire::Payload &payload);
    void noteFailure(Failure failure, int code, const QString &path = {});
    // The command's bulk data, when it has any, is its row's bulkLength bytes at block.
    bool startSet(const Wire::Command &command, const Wire::Payload &payload, const uchar *block = nullptr);
    GetResult runGet(const Wire::Command &command, const Wire::Payload &payload, uchar *block = nullptr);

    DeviceOwner *m_owner = nullptr;
    HidBackend &m_backend;

    mutable QMutex m_listMutex;
    QList<DeviceRecord> m_devices;
    std::atomic<uint> m_currentId{servedId};

    std::unique_ptr<HidDevice> m_dataHandle;
    std::unique_ptr<HidDevice> m_notifyHandle;

    std::atomic<bool> m_lock{false};
    ProcessLock m_processLock;
    mutable QMutex m_outcomeMutex;
    Outcome m_outcome;
    QString m_deniedPath;
    std::atomic<bool> m_listening{false};
    std::atomic<bool> m_ack{true};
    // The listener runs for as long as a device is attached; with the
    // application's shared pool it could take the only thread of a one-core
    // machine (or queue behind unrelated work), and no set would ever run.
    QThreadPool m_pool;
    QFuture<void> m_listener;
    QFuture<bool> m_writeTask;

    mutable QMutex m_codeMutex;
    Scrambling::Context m_secrecyCode{};

    Report m_command{};
    Report m_answer{};
    std::array<uchar, bulkBufferSize> m_bulk{};
};
