#pragma once

#include "device/DeviceOwner.h"
#include "device/Hid_Thread.h"

#include <QTimer>
#include <QWidget>

class Dialogs;
class HidBackend;

// The top-level window: owns the device object and the device-check timer,
// and checks the device again shortly after the attached devices change.
class Widget : public QWidget, public DeviceOwner {
    Q_OBJECT

public:
    static constexpr int deviceCheckDelayMs = 2048;
    static inline const QString productName = QStringLiteral("VELKA R24");
    static inline const QString apConfigPath = QStringLiteral("./modules/setting/apConfig.bin");
    static inline const QString defaultDeviceCode = QStringLiteral("528417");

    Widget(HidBackend &backend, Dialogs &dialogs, QWidget *parent = nullptr);
    ~Widget() override;

    static Widget *instance();

    Hid_Thread &hid() { return m_hid; }
    const QTimer &deviceCheckTimer() const { return m_checkTimer; }

    // A device arrived or left: check again once the burst has settled.
    void onDevicesChanged();

    QString deviceCode(uint did) const override;
    void showWarning(const QString &title, const QString &text) override;
    void requestClose() override;

public slots:
    void checkDevice();

signals:
    void deviceChecked();

private:
    QTimer m_checkTimer;
    Hid_Thread m_hid;
    Dialogs &m_dialogs;
};
