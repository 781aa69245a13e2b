// SPDX-License-Identifier: GPL-2.0-or-later
#include "storage/ProfileStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests ProfileStore against a fresh folder in each test. init writes pD.bin, and the tests expect
// its stage_J2=2 back wherever a profile falls to the default. Profile n lives in p(n+1).bin, e.g.
// profile 9 in p10.bin. Values set through profile() or current() are held until sync, an export
// or the store's destruction writes them. Import, export and reset are checked for failing without
// changing either side, and the application settings list is checked for how it is stored and how
// far a bad count is trusted.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Aborts the whole run on a fixture it cannot write, so no test checks against a half-made setup.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write fixture");
}

} // namespace

class ProfilesTest : public QObject {
    Q_OBJECT

private:
    // Recreated in init, so each test starts with an empty folder holding no profile file except
    // the default.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->filePath(QStringLiteral("setting")); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(folder());
        writeFile(folder() + QStringLiteral("/pD.bin"), "[sensor]\nstage_J2=2\n");
    }

    void missingProfilesStartAsTheDefault()
    {
        // Written before the store opens: an existing file is read as it is, while the absent ones
        // (0 and 9) are copied from the default.
        writeFile(folder() + QStringLiteral("/p3.bin"), "[sensor]\nstage_J2=7\n");
        ProfileStore store(folder());
        QCOMPARE(contents(store.profilePath(0)), contents(store.defaultProfilePath()));
        QCOMPARE(contents(store.profilePath(9)), contents(store.defaultProfilePath()));
        QCOMPARE(store.profile(2).value(QStringLiteral("sensor/stage_J2")).toInt(), 7);
    }

    void exportCopiesTheProfileWithItsLatestValues()
    {
        ProfileStore store(folder());
        // Set in memory only; the export has to write it out before copying.
        store.profile(9).setValue(QStringLiteral("sensor/stage_J2"), 5);
        const QString target = m_dir->filePath(QStringLiteral("mine.pf"));
        // An existing target is overwritten whole, not appended to.
        writeFile(target, "old content");
        QVERIFY(store.exportProfile(9, target));
        QCOMPARE(contents(target), contents(store.profilePath(9)));
        QVERIFY(contents(target).contains("stage_J2=5"));
        QVERIFY(QFileInfo(store.profilePath(9)).fileName() == QStringLiteral("p10.bin"));
    }

    void failedExportKeepsTheExistingFile()
    {
        ProfileStore store(folder());
        // A target folder that does not exist fails the export.
        QVERIFY(!store.exportProfile(0, m_dir->filePath(QStringLiteral("no/such/folder/x.pf"))));
        const QString target = m_dir->filePath(QStringLiteral("keep.pf"));
        writeFile(target, "keep me");
        // With the source profile gone the export fails, and the target keeps its old bytes.
        QFile::remove(store.profilePath(0));
        QVERIFY(!store.exportProfile(0, target));
        QCOMPARE(contents(target), QByteArray("keep me"));
    }

    void importReplacesTheCurrentProfileWhole()
    {
        ProfileStore store(folder());
        store.setCurrentProfile(3);
        store.current().setValue(QStringLiteral("sensor/dpi_J2"), QVariantList{1, 2});  // pending, not synced
        const QString source = m_dir->filePath(QStringLiteral("in.pf"));
        writeFile(source, "[sensor]\nstage_J2=4\n");
        QVERIFY(store.importProfile(3, source));
        QCOMPARE(contents(store.profilePath(3)), contents(source));
        QCOMPARE(store.currentProfile(), 3);
        QCOMPARE(store.current().value(QStringLiteral("sensor/stage_J2")).toInt(), 4);
        // The pending key is gone, so an import replaces the profile in memory as well as on disk.
        QVERIFY(!store.current().contains(QStringLiteral("sensor/dpi_J2")));
    }

    void failedImportOrResetKeepsTheOldProfile()
    {
        ProfileStore store(folder());
        store.profile(1).setValue(QStringLiteral("sensor/stage_J2"), 6);
        // A missing source fails the import, and once the default is removed the reset fails too.
        // The unsaved 6 survives both failures and still reaches the file on sync.
        QVERIFY(!store.importProfile(1, m_dir->filePath(QStringLiteral("missing.pf"))));
        QFile::remove(store.defaultProfilePath());
        QVERIFY(!store.resetProfile(1));
        QCOMPARE(store.profile(1).value(QStringLiteral("sensor/stage_J2")).toInt(), 6);
        store.sync();
        QVERIFY(contents(store.profilePath(1)).contains("stage_J2=6"));
    }

    void resetMakesTheProfileTheDefault()
    {
        ProfileStore store(folder());
        store.profile(4).setValue(QStringLiteral("sensor/stage_J2"), 8);
        // The reset discards the in-memory 8 and takes the default's 2.
        QVERIFY(store.resetProfile(4));
        QCOMPARE(contents(store.profilePath(4)), contents(store.defaultProfilePath()));
        QCOMPARE(store.profile(4).value(QStringLiteral("sensor/stage_J2")).toInt(), 2);
    }

    void applicationSettingsList()
    {
        {
            ProfileStore store(folder());
            // Thirty-one entries are saved first, then five. The count drops to five, but the
            // later entries stay in the file.
            QVariantList long31;
            for (int i = 0; i < 31; ++i)
                long31 << i;
            store.saveApConfig(long31);
            store.saveApConfig({1, false, QStringLiteral("file:/x.png"), 7, true});
        }
        // Read back through a new store, so the values come from disk and are all strings, "false"
        // and "7" alike.
        ProfileStore reopened(folder());
        QCOMPARE(reopened.loadApConfig(),
                 QVariantList({QStringLiteral("1"), QStringLiteral("false"), QStringLiteral("file:/x.png"),
                               QStringLiteral("7"), QStringLiteral("true")}));
        QCOMPARE(reopened.apConfig().value(QStringLiteral("common/30")).toInt(), 30);  // stale, never read
    }

    void hostileApplicationSettingsAreBounded()
    {
        // A huge total is capped at apConfigLimit entries. Entries missing from the file still
        // fill the list up to that size.
        writeFile(folder() + QStringLiteral("/apConfig.bin"), "[common]\ntotal=2000000000\n0=1\n");
        {
            ProfileStore store(folder());
            const QVariantList list = store.loadApConfig();
            QCOMPARE(list.size(), ProfileStore::apConfigLimit);
            QCOMPARE(list.first(), QVariant(QStringLiteral("1")));
        }
        // A negative total gives an empty list.
        writeFile(folder() + QStringLiteral("/apConfig.bin"), "[common]\ntotal=-3\n");
        ProfileStore again(folder());
        QVERIFY(again.loadApConfig().isEmpty());
    }

    void valuesReachTheDiskWhenTheStoreEnds()
    {
        {
            ProfileStore store(folder());
            // Nothing syncs inside this block, so the store's destructor is what writes these
            // values. Profile 0, the current one, lands in p1.bin.
            store.current().setValue(QStringLiteral("sensor/cursorSpeed_J2"), 9u);
            store.apConfig().setValue(QStringLiteral("common/total"), 0);
        }
        QVERIFY(contents(folder() + QStringLiteral("/p1.bin")).contains("cursorSpeed_J2=9"));
    }
};

QTEST_GUILESS_MAIN(ProfilesTest)
#include "tst_profiles.moc"
