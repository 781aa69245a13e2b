#include "DeviceMonitor.h"
#include "QtDialogs.h"
#include "Widget.h"
#include "device/HidapiBackend.h"
#include "emulator/VirtualDevice.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velka-r24"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Configuration program for the VELKA R24 gaming mouse."));
    parser.addHelpOption();
    const QCommandLineOption emulate(QStringLiteral("emulate"),
                                     QStringLiteral("Use the built-in virtual mouse instead of a real device."));
    parser.addOption(emulate);
    parser.process(app);

    // Every data path of the program is relative to its own folder.
    const QString programPath = QCoreApplication::applicationFilePath();
    QDir::setCurrent(programPath.left(programPath.lastIndexOf(QLatin1Char('/'))));

    std::unique_ptr<HidBackend> backend;
    if (parser.isSet(emulate))
        backend = std::make_unique<VirtualDevice>();
    else
        backend = std::make_unique<HidapiBackend>();
    QtDialogs dialogs;

    Widget window(*backend, dialogs);
    DeviceMonitor monitor;
    QObject::connect(&monitor, &DeviceMonitor::devicesChanged, &window, &Widget::onDevicesChanged);
    window.showNormal();
    return app.exec();
}
