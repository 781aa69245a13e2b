// SPDX-License-Identifier: GPL-2.0-or-later
#include "DeviceMonitor.h"
#include "QtDialogs.h"
#include "Widget.h"
#include "bridge/GSettingsPointer.h"
#include "bridge/Sounds.h"
#include "bridge/myQQuickView.h"
#include "device/HidapiBackend.h"
#include "emulator/VirtualDevice.h"
#include "storage/WorkingFolder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QIcon>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstdio>
#include <memory>

namespace {

// Drawn at build time from the scalable icon and compiled in, so the window
// has its icon without an SVG image plugin and before it is installed.
QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    Sounds::preferGStreamerBackend();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velka-r24"));
    // Lets the desktop match the window to its entry and icon when installed.
    QGuiApplication::setDesktopFileName(QStringLiteral("net.velka_r24.Configurator"));
    QApplication::setApplicationVersion(QStringLiteral(VELKA_VERSION));
    QApplication::setWindowIcon(programIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Configuration program for the VELKA R24 gaming mouse."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption emulate(QStringLiteral("emulate"),
                                     QStringLiteral("Use the built-in virtual mouse instead of a real device."));
    parser.addOption(emulate);
    const QCommandLineOption opengl(QStringLiteral("opengl"),
                                    QStringLiteral("Draw the window with OpenGL instead of the software renderer "
                                                   "(also when VELKA_R24_OPENGL=1)."));
    parser.addOption(opengl);
    parser.process(app);

    // The scene is flat 2-D and mostly still: drawn in software it starts
    // sooner and uses far less memory than through OpenGL, which on machines
    // without a GPU is itself a software rasteriser. Chosen before any view exists.
    const bool useOpenGL = parser.isSet(opengl) || qEnvironmentVariableIntValue("VELKA_R24_OPENGL") == 1;
    QQuickWindow::setGraphicsApi(useOpenGL ? QSGRendererInterface::OpenGL : QSGRendererInterface::Software);

    // Every data path of the program is relative to its own folder, or to a
    // per-user folder when the program is installed read-only.
    const QString programPath = QCoreApplication::applicationFilePath();
    const QString programFolder = programPath.left(programPath.lastIndexOf(QLatin1Char('/')));
    QDir::setCurrent(chooseWorkingFolder(programFolder, defaultUserDataFolder()).path);

    std::unique_ptr<HidBackend> backend;
    if (parser.isSet(emulate))
        backend = std::make_unique<VirtualDevice>();
    else
        backend = std::make_unique<HidapiBackend>();
    QtDialogs dialogs;
    GSettingsPointer pointer;

    int exitCode = 0;
    {
        Widget window({*backend, dialogs, pointer});
        dialogs.setParent(&window.view());
        DeviceMonitor monitor;
        QObject::connect(&monitor, &DeviceMonitor::devicesChanged, &window, &Widget::onDevicesChanged);
        // For the benchmark: one line per frame drawn, stamped in ms since the epoch.
        if (qEnvironmentVariableIntValue("VELKA_R24_FRAME_LOG") == 1)
            QObject::connect(window.view().quickWindow(), &QQuickWindow::afterRendering, [] {
                fprintf(stderr, "frame %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            });
        window.showNormal();
        window.startUI();
        exitCode = QApplication::exec();
    }
    // The window controller goes with deleteLater; let that happen before the end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}
