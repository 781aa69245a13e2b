// SPDX-License-Identifier: GPL-2.0-or-later
#include "storage/WorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Makes the parent folders, then writes exactly the given bytes. Any failure aborts the whole run
// with qFatal.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write fixture");
}
} // namespace

class WorkingFolderTest : public QObject {
    Q_OBJECT

private slots:
    void buildTreeWorksInPlace()
    {
        QTemporaryDir program;
        // The program folder is a writable temporary folder, so it is used in place and the
        // per-user path is ignored.
        const WorkingFolder folder = chooseWorkingFolder(program.path(), QStringLiteral("/nonexistent"));
        QCOMPARE(folder.path, program.path());
        QVERIFY(!folder.perUser);
    }

    void readOnlyInstallUsesAPerUserFolder()
    {
        QTemporaryDir program, home;
        // "[sensor]\n" is 9 bytes and "stage_J2=2\n" is 11, so pD.bin holds 20 bytes.
        writeFile(program.filePath(QStringLiteral("modules/setting/pD.bin")), "[sensor]\nstage_J2=2\n");
        writeFile(program.filePath(QStringLiteral("modules/i18n/lang_031000.ini")), "[font]\n");
        writeFile(program.filePath(QStringLiteral("modules/img/skin1/background.png")), "png");
        const QString user = home.filePath(QStringLiteral("velka-r24"));

        const WorkingFolder folder = chooseWorkingFolder(program.path(), user, false);
        QCOMPARE(folder.path, user);
        QVERIFY(folder.perUser);
        // A size of 20 shows pD.bin was copied from the program folder with its content intact.
        QCOMPARE(QFileInfo(user + QStringLiteral("/modules/setting/pD.bin")).size(), 20);
        // The setting folder is a real copy, so it can be written. The i18n folder is a link into
        // the program folder, and macro is a new, empty directory.
        QVERIFY(!QFileInfo(user + QStringLiteral("/modules/setting")).isSymLink());
        QVERIFY(QFileInfo(user + QStringLiteral("/modules/macro")).isDir());
        QVERIFY(QFileInfo(user + QStringLiteral("/modules/i18n")).isSymLink());
        QVERIFY(QFileInfo::exists(user + QStringLiteral("/modules/img/skin1/background.png")));

        // A second start keeps what the user has and fills in nothing twice.
        writeFile(user + QStringLiteral("/modules/setting/p1.bin"), "mine");
        // "edited" is 6 bytes, so a size of 6 after the second start shows the user's pD.bin was
        // not copied over again.
        writeFile(user + QStringLiteral("/modules/setting/pD.bin"), "edited");
        chooseWorkingFolder(program.path(), user, false);
        QFile p1(user + QStringLiteral("/modules/setting/p1.bin"));
        QVERIFY(p1.open(QIODevice::ReadOnly));
        // p1.bin, which exists only in the user's folder, must come through the second start
        // unchanged.
        QCOMPARE(p1.readAll(), QByteArray("mine"));
        QCOMPARE(QFileInfo(user + QStringLiteral("/modules/setting/pD.bin")).size(), 6);
    }
};

QTEST_GUILESS_MAIN(WorkingFolderTest)
#include "tst_workingfolder.moc"
