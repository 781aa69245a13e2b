// SPDX-License-Identifier: GPL-2.0-or-later
#include "Widget.h"

#include "Ui_Controler.h"
#include "bridge/Dialogs.h"
#include "bridge/myQQuickView.h"
#include "device/DebugLog.h"
#include "device/DeviceCatalogue.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QSettings>

Widget::Widget(const AppServices &services, QWidget *parent)
    : QWidget(parent), m_hid(services.hid), m_controller(new Ui_Controler), m_dialogs(services.dialogs)
{
    // Registers this window as the owner before the view is built, so the device object can ask it
    // for device codes, warnings and closing.
    m_hid.setOwner(this);
    m_controller->setup(this, m_hid, services.dialogs, services.pointer);

    // Single-shot, and onDevicesChanged restarts it. Changes at 0, 500 and 1500 ms therefore lead
    // to one check at 3548 ms.
    m_checkTimer.setInterval(deviceCheckDelayMs);
    m_checkTimer.setSingleShot(true);
    connect(&m_checkTimer, &QTimer::timeout, this, &Widget::checkDevice);
    // The first check runs at once, so the device list is filled before the scene is started.
    checkDevice();
    installCapture();
}

Widget::~Widget()
{
    // Stopped here, while the view and the capture are still alive, rather than left to the
    // members' destructors.
    m_hid.stopListener();
    m_capture.remove();
}

void Widget::installCapture()
{
    // Events reach the scene queued, in the order they arrived, so capture
    // never waits for the scene.
    connect(&m_capture, &InputCapture::keyEvent, this, [this](bool pressed, int keyCode) {
        if (QObject *root = view().rootObject())
            QMetaObject::invokeMethod(root, "detectKeyboard", Qt::QueuedConnection, Q_ARG(QVariant, pressed),
                                      Q_ARG(QVariant, keyCode));
    });
    connect(&m_capture, &InputCapture::buttonEvent, this, [this](bool pressed, int button, int x, int y) {
        if (QObject *root = view().rootObject())
            QMetaObject::invokeMethod(root, "detectMouse", Qt::QueuedConnection, Q_ARG(QVariant, pressed),
                                      Q_ARG(QVariant, button), Q_ARG(QVariant, x), Q_ARG(QVariant, y));
    });
    // install's result tells the view whether recordings can cover the whole desktop.
    view().setRecordsWholeDesktop(m_capture.install());
}

myQQuickView &Widget::view() { return *m_controller->view(); }

void Widget::startUI()
{
    // The scene stays locked from here until the posted StartupEvent reaches customEvent.
    m_controller->setBusy(1);
    view().initUI();
    // Posted rather than called, so the shown window handles its pending events before runUI
    // begins.
    QCoreApplication::postEvent(this, new StartupEvent);
}

void Widget::customEvent(QEvent *event)
{
    const auto *startup = dynamic_cast<StartupEvent *>(event);
    // Any other user event, or a StartupEvent with a different tag, is ignored.
    if (event->type() != StartupEvent::eventType || !startup || startup->tag() != StartupEvent::startupTag)
        return;
    m_controller->setBusy(0);
    view().runUI();
}

void Widget::onDevicesChanged() { m_checkTimer.start(); }

void Widget::checkDevice()
{
    // The order matters: the device list is refreshed from the catalogue, scrambling is set, the
    // current device is chosen again, then the view syncs, and only after that are listeners told.
    const CatalogueFile catalogue = loadDeviceCatalogue();
    m_hid.refreshDeviceList(catalogue.entries);
    m_hid.setScramblingEnabled(catalogue.isEncode);
    m_hid.swichCurDevice(m_hid.currentDeviceId());
    view().syncFW();
    emit deviceChecked();
}

QString Widget::deviceCode(uint did) const
{
    // The key joins the prefix and the id: id 3 reads "common/sCode3". An absent key gives
    // defaultDeviceCode.
    return m_controller->view()->apConfigSettings()
        .value(QStringLiteral("common/sCode") + QString::number(did), defaultDeviceCode)
        .toString();
}

void Widget::showWarning(const QString &title, const QString &text, const QString &informative)
{
    if (!informative.isEmpty())
        logDebugLine(informative);
    // Informative text is logged and then appended after a blank line; without it only the text is
    // shown.
    m_dialogs.warning(title, informative.isEmpty() ? text : text + QStringLiteral("\n\n") + informative);
}

// Queued, so the window closes after the caller has returned rather than inside its call.
void Widget::requestClose() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }
