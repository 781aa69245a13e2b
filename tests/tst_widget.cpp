// SPDX-License-Identifier: GPL-2.0-or-later
#include "DeviceFixture.h"
#include "FakeDialogs.h"
#include "FakeSystemPointer.h"
#include "app/Widget.h"

#include "app/Ui_Controler.h"
#include "bridge/myQQuickView.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QQmlContext>
#include <QQuickItem>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

// Each test builds its own Widget over a fresh VirtualDevice, FakeDialogs and FakeSystemPointer.
// Only the temporary current directory is shared between tests.
class WidgetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Settings under modules/setting are read relative to the current directory, so they stay
        // inside the temporary folder.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void startsQuietlyWithTheMouse()
    {
        VirtualDevice device;
        FakeDialogs dialogs;
        FakeSystemPointer pointer;
        Widget window({device, dialogs, pointer});
        QVERIFY(dialogs.warnings.isEmpty());
        // The second entry of the device list must be attached once the window is built.
        QVERIFY(window.hid().deviceList().at(1).attached());
    }

    void missingDeviceWarnsAndCloses()
    {
        VirtualDevice device;
        // The device is unplugged before the Widget exists, so the check made while the window is
        // built already fails.
        device.setPlugged(false);
        FakeDialogs dialogs;
        FakeSystemPointer pointer;
        Widget window({device, dialogs, pointer});
        // A warning is recorded as "title|text"; the list must hold exactly this one.
        QCOMPARE(dialogs.warnings, QStringList{QStringLiteral("VELKA R24|Can not detect VELKA R24 !")});
        window.show();
        // Closing happens later in the event loop than show(), so visibility is polled rather than
        // checked once.
        QTRY_VERIFY(!window.isVisible());
    }

    // The window is see-through; the dialogs it parents must not be.
    void dialogsOverTheWindowDrawTheirText_data()
    {
        // Each row runs the test once: one row uses a Qt file dialog, the other a message box.
        QTest::addColumn<bool>("fileDialog");
        QTest::newRow("Qt's own file dialog") << true;
        QTest::newRow("message box") << false;
    }

    void dialogsOverTheWindowDrawTheirText()
    {
        QFETCH(bool, fileDialog);
        VirtualDevice device;
        FakeDialogs dialogs;
        FakeSystemPointer pointer;
        Widget window({device, dialogs, pointer});
        window.show();
        std::unique_ptr<QDialog> dialog;
        if (fileDialog) {
            auto *files = new QFileDialog(&window.view(), QStringLiteral("Open File"), m_dir.path(),
                                          QStringLiteral("Profile(*.pf)"));
            // Without this the platform's own dialog could be used, which has no QLabel children
            // to measure.
            files->setOption(QFileDialog::DontUseNativeDialog);
            dialog.reset(files);
        } else {
            dialog.reset(new QMessageBox(QMessageBox::Warning, QStringLiteral("MACRO"),
                                         QStringLiteral("Out of memory, some command line has been cut."),
                                         QMessageBox::Ok, &window.view()));
        }
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

        // As a compositor shows it over a dark desktop.
        const QImage shot = dialog->grab().toImage();
        // The grab keeps transparency. Drawing it over black turns any transparent pixel black, so
        // dark text on a see-through background would disappear and fail the contrast test.
        QImage shown(shot.size(), QImage::Format_RGB32);
        shown.fill(Qt::black);
        QPainter(&shown).drawImage(0, 0, shot);
        // Label geometry is in logical pixels but the grab is in device pixels. With a ratio of 2,
        // a label at (10, 20) of size 50×15 covers (20, 40) with size 100×30 in the image.
        const qreal scale = shot.devicePixelRatio();
        int checked = 0;
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            // Hidden or empty labels draw no text, so they prove nothing.
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const QRect area(label->mapTo(dialog.get(), QPoint(0, 0)) * scale, label->size() * scale);
            int darkest = 255;
            int lightest = 0;
            // Both loops also stop at the image's edge, in case a label reaches past it.
            for (int y = area.top(); y <= area.bottom() && y < shown.height(); ++y)
                for (int x = area.left(); x <= area.right() && x < shown.width(); ++x) {
                    const int grey = qGray(shown.pixel(x, y));
                    darkest = std::min(darkest, grey);
                    lightest = std::max(lightest, grey);
                }
            // The darkest and lightest grey must lie more than 100 levels apart. A label whose
            // text vanished on black would give a difference near 0.
            QVERIFY2(lightest - darkest > 100, qPrintable(label->text()));
            ++checked;
        }
        // Fails if no label was checked at all, so the test cannot pass empty.
        QVERIFY(checked > 0);
    }

    void deviceCodeComesFromTheApplicationSettings()
    {
        // The inner scope ends the QSettings object, so the file is written out before the Widget
        // reads it.
        QDir().mkpath(QStringLiteral("modules/setting"));
        {
            QSettings apConfig(QStringLiteral("modules/setting/apConfig.bin"), QSettings::IniFormat);
            apConfig.setValue(QStringLiteral("common/sCode1"), QStringLiteral("654321"));
        }
        VirtualDevice device;
        // The device answers the same code the settings name, so no warning may appear.
        device.setDeviceCode("654321");
        FakeDialogs dialogs;
        FakeSystemPointer pointer;
        Widget window({device, dialogs, pointer});
        QVERIFY(dialogs.warnings.isEmpty());
        // Removed so later tests in the same folder start without this code.
        QFile::remove(QStringLiteral("modules/setting/apConfig.bin"));
    }

    void deviceChangesAreDebounced()
    {
        VirtualDevice device;
        FakeDialogs dialogs;
        FakeSystemPointer pointer;
        Widget window({device, dialogs, pointer});
        QSignalSpy checks(&window, &Widget::deviceChecked);
        // Ten calls 100 ms apart. Each call pushes the check back, so none fires while the calls
        // keep coming.
        for (int i = 0; i < 10; ++i) {
            window.onDevicesChanged();
            QTest::qWait(100);
        }
        QCOMPARE(checks.count(), 0);
        // By here, deviceCheckDelayMs − 300 ms have passed since the last call: still 300 ms
        // short, so still no check.
        QTest::qWait(Widget::deviceCheckDelayMs - 100 - 300);
        QCOMPARE(checks.count(), 0);
        // The one check must come within the next second. The wait after it shows that no second
        // check follows.
        QTRY_COMPARE_WITH_TIMEOUT(checks.count(), 1, 1000);
        QTest::qWait(300);
        QCOMPARE(checks.count(), 1);
    }

    void unplugEndsTheProgramAfterTheCheck()
    {
        VirtualDevice device;
        FakeDialogs dialogs;
        FakeSystemPointer pointer;
        Widget window({device, dialogs, pointer});
        window.show();
        // The device goes away after the window is up, and onDevicesChanged is called as the
        // device monitor would. The 4-second timeout leaves room for the delayed check and the
        // close.
        device.setPlugged(false);
        window.onDevicesChanged();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 4000);
        QCOMPARE(dialogs.warnings.size(), 1);
    }


    void windowIsFramelessTransparentAndSizedToTheScene()
    {
        VirtualDevice device;
        FakeDialogs dialogs;
        FakeSystemPointer pointer;
        Widget window({device, dialogs, pointer});
        QCOMPARE(window.objectName(), QStringLiteral("Widget"));
        QCOMPARE(window.windowTitle(), QStringLiteral("VELKA R24"));
        // The flags are compared as one integer, so any flag added or dropped fails.
        QCOMPARE(int(window.windowFlags()), 0x2000801);
        QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
        // The style sheet selects by object name, which is why both object names are checked as
        // well.
        QCOMPARE(window.styleSheet(), QStringLiteral("#Widget, #ui_View { background: transparent; }"));
        QCOMPARE(window.view().objectName(), QStringLiteral("ui_View"));
        QCOMPARE(window.view().parentWidget(), &window);
        QVERIFY(window.view().rootObject());
        // The window takes the scene's size of 1000×600.
        QCOMPARE(window.size(), QSize(1000, 600));
        // The scene reaches the device layer through the context property "hid", which must be
        // this window's own object.
        QCOMPARE(window.view().rootContext()->contextProperty(QStringLiteral("hid")).value<QObject *>(),
                 &window.hid());
    }

    void busyLockTakesAndReleasesInput()
    {
        VirtualDevice device;
        FakeDialogs dialogs;
        FakeSystemPointer pointer;
        Widget window({device, dialogs, pointer});
        // The scene's timer is found by its object name; setBusy is expected to set its interval.
        auto *timer = window.view().rootObject()->findChild<QObject *>(QStringLiteral("tmrProtectUI"));
        QVERIFY(timer);

        // setBusy(300) disables the view at once and sets the timer to 300. The view comes back on
        // its own once that time has passed.
        window.controller().setBusy(300);
        QVERIFY(!window.view().isEnabled());
        QCOMPARE(timer->property("interval").toInt(), 300);
        QTRY_VERIFY(window.view().isEnabled());

        window.controller().setBusy(5000);
        // Called with no argument, setBusy sets the interval to 0, so even the 5-second lock ends
        // within a second.
        window.controller().setBusy();
        QCOMPARE(timer->property("interval").toInt(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(window.view().isEnabled(), 1000);
    }

    void dragMovesAndMinimizeCloses()
    {
        VirtualDevice device;
        FakeDialogs dialogs;
        FakeSystemPointer pointer;
        Widget window({device, dialogs, pointer});
        window.move(200, 100);
        window.show();
        const QPoint start = window.pos();
        // onXChanged and onYChanged move the window by the given amounts: 30 and −10 shift it, and
        // the zeros below leave it where it is.
        window.controller().onXChanged(30);
        window.controller().onYChanged(-10);
        QCOMPARE(window.pos(), start + QPoint(30, -10));
        window.controller().onXChanged(0);
        window.controller().onYChanged(0);
        QCOMPARE(window.pos(), start + QPoint(30, -10));
        // onMinimize leaves the window hidden.
        window.controller().onMinimize();
        QVERIFY(!window.isVisible());
    }

    void sceneRunsOnlyAfterTheStartupEvent()
    {
        VirtualDevice device;
        FakeDialogs dialogs;
        FakeSystemPointer pointer;
        Widget window({device, dialogs, pointer});
        QQuickItem *root = window.view().rootObject();

        // Neither a posted StartupEvent nor a bare event of type User + 1 may show the scene; only
        // startUI does.
        QCoreApplication::postEvent(&window, new StartupEvent(2178));
        QCoreApplication::postEvent(&window, new QEvent(QEvent::Type(QEvent::User + 1)));
        QCoreApplication::processEvents();
        QVERIFY(!root->isVisible());

        // startUI locks the view at once, but the root item becomes visible only later. After that
        // the view is enabled again.
        window.startUI();
        QVERIFY(!window.view().isEnabled());  // locked at once, before the scene runs
        QVERIFY(!root->isVisible());
        QTRY_VERIFY(root->isVisible());
        QVERIFY(window.view().isEnabled());
    }

private:
    // The working folder for the whole test case; initTestCase makes it the current directory.
    QTemporaryDir m_dir;
};

QTEST_MAIN(WidgetTest)
#include "tst_widget.moc"
