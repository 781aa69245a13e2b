// SPDX-License-Identifier: GPL-2.0-or-later
// The window's own files: pictures only from local regular files, and a
// profile that cannot be saved is named in a message box.
#include "SceneFixture.h"

#include <QQmlEngine>
#include <QTemporaryDir>

#include <sys/stat.h>

// Both test functions share one Scene whose working folder is m_dir.
class WindowFilesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Scene> m_scene;

    // Makes a file of the given kind and returns its file URL. "network" returns a remote URL
    // instead, and "missing" creates nothing, so its URL names an absent file.
    QString picture(const QString &kind)
    {
        const QString path = m_dir.filePath(QStringLiteral("picture-") + kind);
        if (kind == QLatin1String("fifo"))
            ::mkfifo(QFile::encodeName(path).constData(), 0644);
        else if (kind == QLatin1String("regular")) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        } else if (kind == QLatin1String("/dev/zero"))
            QFile::link(QStringLiteral("/dev/zero"), path);
        else if (kind == QLatin1String("network"))
            return QStringLiteral("http://198.51.100.7/background.png");
        return QUrl::fromLocalFile(path).toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(m_dir.path()));
        m_scene = std::make_unique<Scene>(m_dir.path());
    }

    void picturesOnlyFromLocalRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown");
        QTest::newRow("regular file") << "regular" << true;
        QTest::newRow("network") << "network" << false;
        QTest::newRow("fifo") << "fifo" << false;
        QTest::newRow("device") << "/dev/zero" << false;
        QTest::newRow("missing") << "missing" << false;
    }

    void picturesOnlyFromLocalRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        myQQuickView &view = m_scene->view();
        const QString url = picture(kind);
        // The custom-picture flag is saved as "true" with the URL. On reading back, anything but a
        // local regular file must turn the flag into "false" and the path into an empty string.
        view.profiles().saveApConfig({1, 0, 0, 0, 0, "true", url, 0});
        const QVariantList entries = view.loadApConfig();
        QCOMPARE(entries.value(5).toString(), shown ? QStringLiteral("true") : QStringLiteral("false"));
        QCOMPARE(entries.value(6).toString(), shown ? url : QString());
        // Whatever path reaches the scene, its pictures load only from such files.
        QCOMPARE(view.engine()->interceptUrl(QUrl(url), QQmlAbstractUrlInterceptor::UrlString).isEmpty(), !shown);
    }

    void unsavedProfileIsNamed()
    {
        myQQuickView &view = m_scene->view();
        const QString folder = m_dir.filePath(QStringLiteral("modules/setting"));
        // A file where the folder was: nothing can be written there, even by root.
        QVERIFY(QDir(folder).removeRecursively());
        // A regular file now takes the folder's name, so p1.bin cannot be created under it by any
        // user.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The device is idle and old warnings are cleared first, so only the warning from
        // switching profiles counts.
        view.ui_0BH_SetCurrentDPIStage(3);
        QVERIFY(m_scene->waitIdle());
        m_scene->dialogs.warnings.clear();
        view.ui_02H_SetCurrentProfile(1);
        // Exactly one warning must come, and it must name p1.bin and say why it could not be
        // saved.
        QCOMPARE(m_scene->dialogs.warnings.size(), 1);
        QVERIFY2(m_scene->dialogs.warnings.first().startsWith(QStringLiteral("Save Profile|cannot save "))
                     && m_scene->dialogs.warnings.first().endsWith(QStringLiteral("its folder does not exist"))
                     && m_scene->dialogs.warnings.first().contains(QStringLiteral("p1.bin")),
                 qPrintable(m_scene->dialogs.warnings.first()));
        // The folder is put back as a directory for whatever uses this scene next.
        QVERIFY(QFile::remove(folder) && QDir().mkpath(folder));
    }

    void cleanupTestCase() { m_scene.reset(); }
};

QTEST_MAIN(WindowFilesTest)
#include "tst_window_files.moc"
