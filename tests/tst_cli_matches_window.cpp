// SPDX-License-Identifier: GPL-2.0-or-later
// The same choice made on a page of the window and with the command-line
// tool reaches the virtual mouse as the same reports.
#include "FakeDialogs.h"
#include "FakeSystemPointer.h"
#include "app/Widget.h"
#include "bridge/myQQuickView.h"
#include "emulator/VirtualDevice.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Nine-byte reports whose second byte is zero count as handshake. Both sides drop them, so only
// command and data reports are compared.
bool isHandshake(const QByteArray &report) { return report.size() == 9 && report.at(1) == 0; }

// Gives the window and the tool separate folders, each with the default profile, so neither sees
// the files the other saves.
bool copyDefaultProfile(const QString &folder)
{
    return QDir().mkpath(folder + QStringLiteral("/modules/setting"))
           && QFile::copy(QStringLiteral(VELKA_SOURCE_DIR "/resources/modules/setting/pD.bin"),
                          folder + QStringLiteral("/modules/setting/pD.bin"));
}

} // namespace

// Makes the same choice once through the window's QML pages and once through the tool, then
// compares the reports each sent to its own virtual mouse.
class CliMatchesWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_windowDir;
    std::unique_ptr<QTemporaryDir> m_toolDir;
    std::unique_ptr<VirtualDevice> m_device;
    FakeDialogs m_dialogs;
    FakeSystemPointer m_pointer;
    // cleanup destroys the window before the next init replaces the device and folders it was
    // built with.
    std::unique_ptr<Widget> m_window;

    // Evaluates script in the root QML context, scoped to the child named objectName, or to the
    // root when the name is empty. Errors are only logged, and the result is then an invalid
    // QVariant.
    QVariant on(const QString &objectName, const QString &script)
    {
        myQQuickView &view = m_window->view();
        QObject *scope = objectName.isEmpty() ? view.rootObject()
                                              : view.rootObject()->findChild<QObject *>(objectName);
        QQmlExpression expression(view.rootContext(), scope, script);
        const QVariant result = expression.evaluate();
        if (expression.hasError())
            qWarning() << expression.error().toString();
        return result;
    }

    QList<QByteArray> windowSent()
    {
        // Waits up to five seconds for the window to release the device lock so its last reports
        // are recorded. On timeout it returns an empty list, which fails the later size check.
        if (!QTest::qWaitFor([this] { return !m_window->hid().deviceLockTaken(); }, 5000))
            return {};
        QList<QByteArray> sent;
        // Only reports the window sent, as feature or output reports, are collected.
        for (const VirtualDevice::Recorded &record : m_device->received())
            if (record.kind == VirtualDevice::ReportKind::FeatureSent || record.kind == VirtualDevice::ReportKind::Output)
                if (!isHandshake(record.plain))
                    sent << record.plain;
        return sent;
    }

    QList<QByteArray> toolSent(const QStringList &arguments)
    {
        const QString program = m_toolDir->filePath(QStringLiteral("velka-r24-cli"));
        const QString state = m_toolDir->filePath(QStringLiteral("mouse.json"));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        process.setProcessEnvironment(environment);
        process.start(program, QStringList{QStringLiteral("--emulate=") + state} + arguments);
        // A failed or overlong run logs stderr and returns an empty list, which cannot equal the
        // window's non-empty list.
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            qWarning() << process.readAllStandardError();
            return {};
        }
        QFile file(state);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> sent;
        for (const QJsonValue &report :
             QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("received")).toArray()) {
            const QByteArray bytes = QByteArray::fromHex(report.toString().toLatin1());
            if (!isHandshake(bytes))
                sent << bytes;
        }
        return sent;
    }

private slots:
    void init()
    {
        m_windowDir = std::make_unique<QTemporaryDir>();
        m_toolDir = std::make_unique<QTemporaryDir>();
        QVERIFY(copyDefaultProfile(m_windowDir->path()));
        QVERIFY(copyDefaultProfile(m_toolDir->path()));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/velka-r24-cli"),
                            m_toolDir->filePath(QStringLiteral("velka-r24-cli"))));
        // The window starts with its own folder as the working directory.
        QVERIFY(QDir::setCurrent(m_windowDir->path()));
        m_device = std::make_unique<VirtualDevice>();
        m_window = std::make_unique<Widget>(AppServices{*m_device, m_dialogs, m_pointer});
        on({}, QStringLiteral("initUI()"));
        // Traffic from initUI() is discarded so that only the page's apply is compared.
        m_device->clearRecords();
    }

    void cleanup() { m_window.reset(); }

    void lightingEffect()
    {
        // Effect index 8 with slider indices 3 and 2 must give the same report as the tool's yo-yo
        // with brightness 3 and speed 2.
        on(QStringLiteral("_effect"), QStringLiteral("setCurIndex(8)"));
        on(QStringLiteral("brightnessControl"), QStringLiteral("slider.setCurIndex(3)"));
        on(QStringLiteral("speedControl"), QStringLiteral("slider.setCurIndex(2)"));
        on(QStringLiteral("pageColor"), QStringLiteral("pageApply()"));
        const QList<QByteArray> window = windowSent();
        QCOMPARE(window.size(), 1);
        QCOMPARE(toolSent({QStringLiteral("set"), QStringLiteral("lighting"), QStringLiteral("yo-yo"),
                           QStringLiteral("--brightness"), QStringLiteral("3"), QStringLiteral("--speed"),
                           QStringLiteral("2")}),
                 window);
    }

    void combinationOnButtonFour()
    {
        // Matrix index 3 selects button 4; the following menus pick the action and modifier that
        // the tool spells as combo L Ctrl+C.
        on(QStringLiteral("_menu_matrix"), QStringLiteral("choose(3)"));
        on(QStringLiteral("_menu1"), QStringLiteral("choose(3)"));
        on(QStringLiteral("menuModifier"), QStringLiteral("choose(1)"));
        on(QStringLiteral("comboKey1"), QStringLiteral("isArmed = true"));
        on({}, QStringLiteral("detectKeyboard(true, 6)"));
        QTest::qWait(50);  // the key reaches the page queued
        on(QStringLiteral("pageKeydefine"), QStringLiteral("pageApply()"));
        const QList<QByteArray> window = windowSent();
        // Six reports, the same count bindingWritesTheWholeMatrix expects from the tool for this
        // bind.
        QCOMPARE(window.size(), 6);
        QCOMPARE(toolSent({QStringLiteral("bind"), QStringLiteral("4"), QStringLiteral("combo"), QStringLiteral("L Ctrl+C")}),
                 window);
    }
};

QTEST_MAIN(CliMatchesWindowTest)
#include "tst_cli_matches_window.moc"
