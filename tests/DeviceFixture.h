// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "device/DeviceCatalogue.h"
#include "device/DeviceOwner.h"
#include "device/Hid_Thread.h"
#include "emulator/VirtualDevice.h"

#include <QByteArray>
#include <QMutex>
#include <QStringList>
#include <QTest>

#include <memory>

// Records what the device object asks of its window.
class FakeOwner : public DeviceOwner {
public:
    QString code = QStringLiteral("528417");
    QStringList warnings;  // "title|text"
    int closeRequests = 0;

    QString deviceCode(unsigned int) const override { return code; }
    QStringList informative;
    void showWarning(const QString &title, const QString &text, const QString &note) override
    {
        warnings << title + '|' + text;
        informative << note;
    }
    void requestClose() override { ++closeRequests; }
};

inline DeviceEntry catalogueEntry(VirtualDevice::Model model)
{
    DeviceEntry entry;
    if (model == VirtualDevice::Model::Mouse) {
        entry = {1, 0x04d9, 0xa09f, 0xff00, 0xff00, 0xff01, 0xff01, "unknown", "J2-MOUSE", 32};
    } else {
        entry = {0, 0x04d9, 0x8008, 0xff01, 0x0001, 0xff02, 0x0001, "unknown", "J1-KEYBOARD", 64};
    }
    return entry;
}

// A device object talking to a virtual device that sits in the served
// position of the catalogue (so the keyboard model can be framed as well).
struct DeviceFixture {
    explicit DeviceFixture(VirtualDevice::Model model = VirtualDevice::Model::Mouse, bool scrambling = true)
        : device(model), hid(std::make_unique<Hid_Thread>(device))
    {
        device.setScrambling(scrambling);
        hid->setOwner(&owner);
        catalogue = {catalogueEntry(VirtualDevice::Model::Keyboard), catalogueEntry(model)};
        hid->refreshDeviceList(catalogue);
        hid->setScramblingEnabled(scrambling);
        hid->swichCurDevice(Hid_Thread::servedId);
        device.clearRecords();
    }

    // Sets finish on a pool thread; their end frees the device lock.
    bool waitIdle(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([this] { return !hid->deviceLockTaken(); }, timeoutMs);
    }

    VirtualDevice device;
    FakeOwner owner;
    DeviceCatalogue catalogue;
    std::unique_ptr<Hid_Thread> hid;
};

inline QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Collects the program's debug lines while alive; lines may come from pool threads.
class DebugCapture {
public:
    DebugCapture()
    {
        QMutexLocker locker(&s_mutex);
        s_lines.clear();
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            QMutexLocker locker(&s_mutex);
            if (type == QtDebugMsg)
                s_lines << text;
        });
    }
    ~DebugCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const
    {
        QMutexLocker locker(&s_mutex);
        return s_lines;
    }

private:
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};
