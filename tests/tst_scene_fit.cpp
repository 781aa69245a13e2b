// Every shipped language at both text sizes: no visible text of any page,
// menu or panel is painted wider than its box, none is cut with an ellipsis,
// and a text without a box of its own stays inside the control it sits on.
#include "DeviceFixture.h"
#include "FakeDialogs.h"
#include "FakeSystemPointer.h"
#include "app/Widget.h"
#include "bridge/Languages.h"
#include "bridge/myQQuickView.h"

#include <QDir>
#include <QFile>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString shippedFolder() { return QFINDTESTDATA("../resources/modules/i18n"); }

QString describe(const QQuickItem *text)
{
    QStringList path;
    for (const QQuickItem *item = text; item; item = item->parentItem()) {
        if (!item->objectName().isEmpty())
            path.prepend(item->objectName());
    }
    return QStringLiteral("\"%1\" in %2").arg(text->property("text").toString(), path.join(u'/'));
}

// Where a text's painted line starts within its own box.
qreal paintedLeft(const QQuickItem *text, qreal painted)
{
    const int alignment = text->property("horizontalAlignment").toInt();
    if (alignment == Qt::AlignHCenter)
        return (text->width() - painted) / 2;
    if (alignment == Qt::AlignRight)
        return text->width() - painted;
    return 0;
}

void collectOverflows(const QQuickItem *item, QStringList &faults)
{
    if (!item->isVisible() || item->opacity() <= 0.0)
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty()) {
        const qreal painted = item->property("contentWidth").toReal();
        const qreal tolerance = 1.0;
        if (item->property("truncated").toBool())
            faults << describe(item) + QStringLiteral(": cut");
        else if (painted > item->width() + tolerance)
            faults << describe(item) + QStringLiteral(": %1 px in a box of %2").arg(painted).arg(item->width());
        else if (const QQuickItem *parent = item->parentItem(); parent && parent->width() > 0) {
            const qreal left = item->x() + paintedLeft(item, painted);
            if (left < -tolerance || left + painted > parent->width() + tolerance)
                faults << describe(item)
                              + QStringLiteral(": painted from %1 to %2 on a control %3 px wide")
                                    .arg(left).arg(left + painted).arg(parent->width());
        }
    }
    for (const QQuickItem *child : item->childItems())
        collectOverflows(child, faults);
}

} // namespace

// The test folder has no skin images; their warnings would bury the faults.
QtMessageHandler previousHandler = nullptr;

void quietAboutImages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("Cannot open: file:modules/img/")))
        return;
    previousHandler(type, context, message);
}

class SceneFitTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        previousHandler = qInstallMessageHandler(quietAboutImages);
        const QString target = m_dir.filePath(QStringLiteral("modules/i18n"));
        QVERIFY(QDir().mkpath(target));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("modules/setting"))));
        const QDir shipped(shippedFolder());
        for (const QString &name : shipped.entryList({QStringLiteral("lang_*.ini")}, QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), QDir(target).filePath(name)));
    }

    void textsFit_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("sizeChoice");
        const QVariantMap shipped = Languages(shippedFolder()).chkLanguages();
        QVERIFY(shipped.size() >= 12);
        for (auto it = shipped.cbegin(); it != shipped.cend(); ++it) {
            for (int size : {0, 1})
                QTest::addRow("%s, %s", qPrintable(it.key()), size == 0 ? "normal" : "larger")
                    << it.value().toString() << size;
        }
    }

    void textsFit()
    {
        QFETCH(QString, code);
        QFETCH(int, sizeChoice);
        QDir::setCurrent(m_dir.path());
        VirtualDevice device;
        FakeDialogs dialogs;
        FakeSystemPointer pointer;
        Widget window(AppServices{device, dialogs, pointer});
        QQuickItem *root = window.view().rootObject();
        QVERIFY(root);
        QStringList errors;
        const auto run = [&](const char *object, const QString &script) {
            QObject *scope = *object ? root->findChild<QObject *>(QLatin1String(object)) : root;
            QQmlExpression expression(window.view().rootContext(), scope, script);
            expression.evaluate();
            if (expression.hasError())
                errors << script + QStringLiteral(": ") + expression.error().toString();
        };
        run("", QStringLiteral("initUI()"));
        run("pageGlobalsetting", QStringLiteral("applyLanguage(languageCodes.indexOf('%1'))").arg(code));
        run("pageGlobalsetting", QStringLiteral("sizeChoice = %1").arg(sizeChoice));
        run("", QStringLiteral("visible = true"));
        for (const char *name : {"menuFunc", "menuProf", "pageArea", "globalSettingPanel"})
            run(name, QStringLiteral("visible = true"));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QCOMPARE(root->property("globalSetting_stringList").toStringList().at(86),
                 window.view().getGlobalStrings(code).at(86));

        QStringList faults;
        for (int page = 0; page < 4; ++page) {
            run("mainJ2", QStringLiteral("shownPage = %1").arg(page));
            QStringList pageFaults;
            collectOverflows(root, pageFaults);
            for (const QString &fault : pageFaults) {
                if (!faults.contains(fault))
                    faults << fault;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(SceneFitTest)

#include "tst_scene_fit.moc"
