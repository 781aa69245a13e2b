// SPDX-License-Identifier: GPL-2.0-or-later
// The scene draws nothing while nothing moves: once the opening is over it
// renders no frame, and a looping animation runs only while it can be seen.
#include "SceneFixture.h"
#include "app/Ui_Controler.h"

#include <QApplication>
#include <QQuickWindow>
#include <QTemporaryDir>

class SceneQuietTest : public QObject {
    Q_OBJECT

private:
    static constexpr int quietMs = 2000;

    QTemporaryDir m_dir;
    std::unique_ptr<Scene> m_scene;
    int m_frames = 0;

    QQuickItem *root() const { return m_scene->root(); }

    // A missing object or a script error ends the run: a frame count taken
    // after either would mean nothing.
    QVariant run(const char *objectName, const QString &script)
    {
        QObject *scope = m_scene->find(objectName);
        if (!scope)
            qFatal("no scene object %s", objectName);
        const QVariant result = m_scene->eval(scope, script);
        if (!m_scene->errors.isEmpty())
            qFatal("%s", qPrintable(m_scene->errors.join('\n')));
        return result;
    }

    // Frames drawn over the quiet interval, after `settleMs` for slides to end.
    int framesOver(int settleMs = 0)
    {
        QTest::qWait(settleMs);
        m_frames = 0;
        QTest::qWait(quietMs);
        return m_frames;
    }

    bool pageShown(int page) { return run("mainJ2", QStringLiteral("shownPage")).toInt() == page; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir().mkpath(m_dir.filePath(QStringLiteral("modules/setting")));
        m_scene = std::make_unique<Scene>(m_dir.path());
        connect(m_scene->view().quickWindow(), &QQuickWindow::afterRendering, this, [this] { ++m_frames; },
                Qt::DirectConnection);
        m_scene->window->show();
        m_scene->window->startUI();
        QVERIFY(QTest::qWaitForWindowExposed(m_scene->window.get()));
        // The opening ends with the page area shown.
        QTRY_VERIFY_WITH_TIMEOUT(run("pageArea", QStringLiteral("visible")).toBool(), 15000);
        QVERIFY(m_frames > 0);
    }

    void noFrameWhileNothingMoves()
    {
        QCOMPARE(framesOver(500), 0);
    }

    // The button page's marker blinks while the page is open, and only then;
    // this also shows that frames are counted at all.
    void buttonPageBlinksOnlyWhileOpen()
    {
        run("menuFunc", QStringLiteral("select(0)"));
        QTRY_VERIFY(pageShown(0));
        QVERIFY(framesOver(500) > 0);

        m_scene->window->hide();
        QCOMPARE(framesOver(100), 0);
        m_scene->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_scene->window.get()));
        QVERIFY(framesOver(100) > 0);

        run("menuFunc", QStringLiteral("select(0)"));
        QTRY_VERIFY(pageShown(-1));
        QCOMPARE(framesOver(500), 0);
    }

    // The busy text blinks while it shows, but not into a hidden window.
    void busyTextStopsWhileHidden()
    {
        m_scene->window->controller().setBusy(3 * quietMs);
        QVERIFY(framesOver(100) > 0);
        m_scene->window->hide();
        QCOMPARE(framesOver(100), 0);
        m_scene->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_scene->window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(!root()->findChild<QQuickItem *>(QStringLiteral("busyIndicator"))->isVisible(),
                                 4 * quietMs);
        QCOMPARE(framesOver(500), 0);
    }

    void cleanupTestCase() { m_scene.reset(); }
};

int main(int argc, char **argv)
{
    // The program's own renderer (see app/main.cpp).
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    SceneQuietTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scene_quiet.moc"
