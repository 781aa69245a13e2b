#include "Widget.h"

#include "bridge/Dialogs.h"
#include "device/DeviceCatalogue.h"

#include <QSettings>

namespace {
Widget *theWidget = nullptr;
}

Widget::Widget(HidBackend &backend, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent), m_hid(backend), m_dialogs(dialogs)
{
    theWidget = this;
    m_hid.setOwner(this);
    setWindowTitle(productName);
    resize(1000, 600);

    m_checkTimer.setInterval(deviceCheckDelayMs);
    m_checkTimer.setSingleShot(true);
    connect(&m_checkTimer, &QTimer::timeout, this, &Widget::checkDevice);
    checkDevice();
}

Widget::~Widget()
{
    m_hid.stopListener();
}

Widget *Widget::instance() { return theWidget; }

void Widget::onDevicesChanged() { m_checkTimer.start(); }

void Widget::checkDevice()
{
    const CatalogueFile catalogue = loadDeviceCatalogue();
    m_hid.refreshDeviceList(catalogue.entries);
    m_hid.setScramblingEnabled(catalogue.isEncode);
    m_hid.swichCurDevice(m_hid.currentDeviceId());
    emit deviceChecked();
}

QString Widget::deviceCode(uint did) const
{
    const QSettings apConfig(apConfigPath, QSettings::IniFormat);
    return apConfig.value(QStringLiteral("common/sCode") + QString::number(did), defaultDeviceCode).toString();
}

void Widget::showWarning(const QString &title, const QString &text) { m_dialogs.warning(title, text); }

void Widget::requestClose() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }
