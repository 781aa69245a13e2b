// SPDX-License-Identifier: GPL-2.0-or-later
// The program finds its files beside itself, whatever folder it is started from.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class EntryPointTest : public QObject {
    Q_OBJECT

private slots:
    void worksInItsOwnFolder()
    {
        QTemporaryDir programDir, elsewhere;
        const QString program = programDir.filePath(QStringLiteral("velka-r24"));
        // The built program is copied into a fresh folder that holds only the shipped default
        // profile under modules/setting.
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/velka-r24"), program));
        QVERIFY(QDir().mkpath(programDir.filePath(QStringLiteral("modules/setting"))));
        QVERIFY(QFile::copy(QStringLiteral(VELKA_SOURCE_DIR "/resources/modules/setting/pD.bin"),
                            programDir.filePath(QStringLiteral("modules/setting/pD.bin"))));

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Offscreen needs no display, and the in-memory GSettings backend leaves the desktop's own
        // settings untouched.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        process.setProcessEnvironment(environment);
        // Started from another folder, so any files looked up relative to the working directory
        // would land in elsewhere.
        process.setWorkingDirectory(elsewhere.path());
        process.start(program, {QStringLiteral("--emulate")});
        QVERIFY(process.waitForStarted());
        // The profiles are made from the default profile as the window opens.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(programDir.filePath(QStringLiteral("modules/setting/p10.bin"))), 20000);
        process.terminate();
        QVERIFY(process.waitForFinished(10000));
        // Nothing may be created under the working directory.
        QVERIFY(!QFile::exists(elsewhere.filePath(QStringLiteral("modules"))));
    }
};

QTEST_GUILESS_MAIN(EntryPointTest)
#include "tst_entrypoint.moc"
