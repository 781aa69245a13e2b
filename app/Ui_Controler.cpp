// SPDX-License-Identifier: GPL-2.0-or-later
#include "Ui_Controler.h"

#include "bridge/myQQuickView.h"
#include "device/Hid_Thread.h"
#include "capture/RecordingRules.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QWindow>

// The scene's QML module is a static library; naming its type registration
// keeps the linker from dropping it.
void qml_register_types_modules();

void Ui_Controler::setup(QWidget *window, Hid_Thread &device, Dialogs &dialogs, SystemPointer &pointer)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("Widget"));
    m_window = window;
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    window->setWindowOpacity(1.0);
    window->setAttribute(Qt::WA_TranslucentBackground);
    // By name only: a rule for every widget would reach the dialogs the
    // window parents and draw their text on nothing.
    window->setStyleSheet(QStringLiteral("#%1, #ui_View { background: transparent; }").arg(window->objectName()));

    volatile auto registration = &qml_register_types_modules;
    Q_UNUSED(registration)
    m_view = new myQQuickView(device, dialogs, pointer, window);
    m_view->setObjectName(QStringLiteral("ui_View"));
    m_view->setResizeMode(QQuickWidget::SizeViewToRootObject);
    m_view->setClearColor(Qt::transparent);
    m_view->setAttribute(Qt::WA_AlwaysStackOnTop);
    // Without a focus policy the view never takes the keyboard focus and the
    // scene gets no keys.
    m_view->setFocusPolicy(Qt::StrongFocus);
    window->setFocusProxy(m_view);
    // The scene does not reach its context objects while it is being created.
    m_view->setSource(QUrl(myQQuickView::sceneUrl));
    QQmlContext *context = m_view->rootContext();
    context->setContextProperty(QStringLiteral("ui_View"), m_view);
    context->setContextProperty(QStringLiteral("hid"), &device);
    context->setContextProperty(QStringLiteral("ui_Ctl"), this);

    window->resize(m_view->size());
    window->setWindowTitle(QStringLiteral("VELKA R24"));
}

void Ui_Controler::onMinimize()
{
    if (m_window)
        m_window->close();
}

void Ui_Controler::onXChanged(int x)
{
    if (m_window)
        m_window->move(m_window->x() + x, m_window->y());
}

void Ui_Controler::onYChanged(int y)
{
    if (m_window)
        m_window->move(m_window->x(), m_window->y() + y);
}

bool Ui_Controler::startSystemMove()
{
    QWindow *handle = m_window ? m_window->windowHandle() : nullptr;
    return handle && m_systemMove(handle);
}

int Ui_Controler::keyUsage(int nativeScanCode, int qtKey) const
{
    return usageOfTypedKey(quint32(qMax(nativeScanCode, 0)), qtKey);
}

void Ui_Controler::setBusy(int busyTime)
{
    if (m_view && m_view->rootObject())
        QMetaObject::invokeMethod(m_view->rootObject(), "setProtectUI", Qt::DirectConnection,
                                  Q_ARG(QVariant, QVariant(busyTime)));
}

void Ui_Controler::setBusy() { setBusy(0); }
