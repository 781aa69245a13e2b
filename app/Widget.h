// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "device/DeviceOwner.h"
#include "capture/InputCapture.h"
#include "device/Hid_Thread.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <memory>

class Dialogs;
class HidBackend;
class SystemPointer;
class Ui_Controler;
class myQQuickView;

// The outside things the window works with; tests pass their own.
struct AppServices {
    HidBackend &hid;
    Dialogs &dialogs;
    SystemPointer &pointer;
};

// Posted once the window is shown; the scene's opening starts when it arrives.
class StartupEvent : public QEvent {
public:
    static constexpr QEvent::Type eventType = QEvent::User;
    static constexpr quint32 startupTag = 2177;

    explicit StartupEvent(quint32 tag = startupTag) : QEvent(eventType), m_tag(tag) {}
    quint32 tag() const { return m_tag; }

private:
    quint32 m_tag;
};

// The top-level window: owns the device object, the window controller and
// the device-check timer, and checks the device again shortly after the
// attached devices change.
class Widget : public QWidget, public DeviceOwner {
    Q_OBJECT

public:
    static constexpr int deviceCheckDelayMs = 2048;
    static inline const QString defaultDeviceCode = QStringLiteral("528417");

    explicit Widget(const AppServices &services, QWidget *parent = nullptr);
    ~Widget() override;

    Hid_Thread &hid() { return m_hid; }
    Ui_Controler &controller() { return *m_controller; }
    myQQuickView &view();

    // Locks the scene, asks it to prepare itself, and posts the start-up event.
    void startUI();
    // A device arrived or left: check again once the burst has settled.
    void onDevicesChanged();

    QString deviceCode(uint did) const override;
    void showWarning(const QString &title, const QString &text, const QString &informative) override;
    void requestClose() override;

public slots:
    void checkDevice();

signals:
    void deviceChecked();

protected:
    void customEvent(QEvent *event) override;

private:
    void installCapture();

private:
    struct DeleteLater {
        void operator()(QObject *object) const { object->deleteLater(); }
    };

    QTimer m_checkTimer;
    Hid_Thread m_hid;
    std::unique_ptr<Ui_Controler, DeleteLater> m_controller;
    Dialogs &m_dialogs;
    InputCapture m_capture;
};
