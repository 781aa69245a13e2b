// SPDX-License-Identifier: GPL-2.0-or-later
// Every shipped language at both text sizes: no visible text of any page,
// menu or panel is painted wider than its box, none is cut with an ellipsis,
// a text without a box of its own stays inside the control it sits on, and
// no two texts of one page, panel or menu are drawn over each other or out
// of it.
#include "SceneFixture.h"
#include "bridge/Languages.h"

#include <QFile>
#include <QTemporaryDir>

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

// Where a text's painted block starts vertically within its own box.
qreal paintedTop(const QQuickItem *text, qreal paintedHeight)
{
    const int alignment = text->property("verticalAlignment").toInt();
    if (alignment == Qt::AlignVCenter)
        return (text->height() - paintedHeight) / 2;
    if (alignment == Qt::AlignBottom)
        return text->height() - paintedHeight;
    return 0;
}

// A painted text in scene coordinates, and the part of the scene (page,
// panel or menu) it belongs to: texts of different parts may lie on top of
// each other (the settings panel covers the page), texts of one part not.
struct PaintedText {
    QString name;
    QString part;
    QRectF rect;
    bool image = false;
    QRectF partRect;
};

const QQuickItem *partItemOf(const QQuickItem *item);

QString partOf(const QQuickItem *item)
{
    const QQuickItem *part = partItemOf(item);
    return part ? part->objectName() : QString();
}

const QQuickItem *partItemOf(const QQuickItem *item)
{
    static const QStringList parts = {QStringLiteral("pageKeydefine"), QStringLiteral("pageMacro"),
                                      QStringLiteral("pageColor"), QStringLiteral("pageSensor"),
                                      QStringLiteral("pageGlobalsetting"), QStringLiteral("menuDown"),
                                      QStringLiteral("menuFunc"), QStringLiteral("menuProf")};
    for (; item; item = item->parentItem()) {
        if (parts.contains(item->objectName()))
            return item;
    }
    return nullptr;
}

void collectTexts(const QQuickItem *item, QList<PaintedText> &texts)
{
    if (!item->isVisible() || item->opacity() <= 0.0)
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty()) {
        const qreal width = qMin(item->property("contentWidth").toReal(), item->width());
        const qreal height = qMin(item->property("contentHeight").toReal(), item->height());
        const QPointF topLeft(paintedLeft(item, width), paintedTop(item, height));
        const QQuickItem *part = partItemOf(item);
        texts << PaintedText{describe(item), partOf(item),
                             item->mapRectToScene(QRectF(topLeft, QSizeF(width, height))), false,
                             part ? part->mapRectToScene(QRectF(0, 0, part->width(), part->height())) : QRectF()};
    } else if (item->inherits("QQuickImageBase") && item->width() > 0 && item->height() > 0) {
        // A picture is a control's face (a radio dot, an icon) or the
        // ground texts are written on, which holds them whole.
        texts << PaintedText{QStringLiteral("a picture in %1").arg(describe(item).section(u' ', -1)),
                             partOf(item), item->mapRectToScene(QRectF(0, 0, item->width(), item->height())), true,
                             QRectF()};
    }
    for (const QQuickItem *child : item->childItems())
        collectTexts(child, texts);
}

// Two texts of one part drawn over each other, more than a pixel each way.
void collectCollisions(const QQuickItem *root, QStringList &faults)
{
    QList<PaintedText> texts;
    collectTexts(root, texts);
    for (const PaintedText &text : std::as_const(texts)) {
        if (!text.image && !text.partRect.isEmpty() && !text.partRect.adjusted(-1, -1, 1, 1).contains(text.rect))
            faults << text.name + QStringLiteral(" leaves its page, panel or menu");
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            if (texts[i].part.isEmpty() || texts[i].part != texts[j].part)
                continue;
            if (texts[i].image && texts[j].image)
                continue;
            // Text on the ground of a picture that holds it whole.
            if ((texts[i].image && texts[i].rect.contains(texts[j].rect))
                || (texts[j].image && texts[j].rect.contains(texts[i].rect)))
                continue;
            const QRectF both = texts[i].rect.intersected(texts[j].rect);
            if (both.width() > 1.0 && both.height() > 1.0)
                faults << texts[i].name + QStringLiteral(" runs into ") + texts[j].name;
        }
    }
}

// QQuickText::ElideNone
constexpr int elideNone = 3;
// The smallest text a shrinking text may be drawn at and still be read.
constexpr int smallestPixelSize = 9;

void collectOverflows(const QQuickItem *item, QStringList &faults)
{
    if (!item->isVisible() || item->opacity() <= 0.0)
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty()) {
        const qreal painted = item->property("contentWidth").toReal();
        const qreal natural = item->implicitWidth();
        const qreal tolerance = 1.0;
        // An elided or clipped line is cut wherever its natural width passes
        // the box, whatever width is left painted; a text that shrinks to
        // fit is judged by what it paints.
        const bool cuts = item->property("elide").toInt() != elideNone || item->clip();
        const bool oneLine = item->property("wrapMode").toInt() == 0;
        const bool shrinks = item->property("fontSizeMode").toInt() != 0;
        if (item->property("truncated").toBool())
            faults << describe(item) + QStringLiteral(": cut");
        else if (shrinks && item->property("minimumPixelSize").toInt() < smallestPixelSize)
            faults << describe(item) + QStringLiteral(": may shrink to %1 px")
                                           .arg(item->property("minimumPixelSize").toInt());
        else if (cuts && oneLine && !shrinks && natural > item->width() + tolerance)
            faults << describe(item) + QStringLiteral(": cut, %1 px in a box of %2").arg(natural).arg(item->width());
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
        // The shipped default profile, so that the button list shows the
        // bindings a user first sees.
        QVERIFY(QFile::copy(QFINDTESTDATA("../resources/modules/setting/pD.bin"),
                            m_dir.filePath(QStringLiteral("modules/setting/pD.bin"))));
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
        Scene scene(m_dir.path());
        QQuickItem *root = scene.root();
        QVERIFY(root);
        const auto run = [&](const char *object, const QString &script) {
            scene.eval(*object ? scene.find(object) : scene.root(), script);
        };
        run("", QStringLiteral("initUI()"));
        run("pageGlobalsetting", QStringLiteral("applyLanguage(languageCodes.indexOf('%1'))").arg(code));
        run("pageGlobalsetting", QStringLiteral("sizeChoice = %1").arg(sizeChoice));
        run("", QStringLiteral("visible = true"));
        for (const char *name : {"menuFunc", "menuProf", "pageArea", "globalSettingPanel"})
            run(name, QStringLiteral("visible = true"));
        // The note shown while the macro page records the keys of its own window.
        run("pageMacro", QStringLiteral("recordsOwnWindow = true; isRecordStart = true"));
        // The notes under pointer settings the desktop lacks.
        run("pageSensor", QStringLiteral("pointerAvailable = ({ cursorSpeed: false, scrollLines: false, doubleClick: false })"));
        NO_SCRIPT_ERRORS(scene);
        QCOMPARE(root->property("globalSetting_stringList").toStringList().at(86),
                 scene.view().getGlobalStrings(code).at(86));

        QStringList faults;
        const auto collect = [&] {
            // Rows and columns place their items when the scene is polished
            // for a frame; drawing one places them as a user sees them.
            scene.view().grabFramebuffer();
            QStringList shownFaults;
            collectOverflows(root, shownFaults);
            collectCollisions(root, shownFaults);
            for (const QString &fault : shownFaults) {
                if (!faults.contains(fault))
                    faults << fault;
            }
        };
        for (int page = 0; page < 4; ++page) {
            run("mainJ2", QStringLiteral("shownPage = %1").arg(page));
            collect();
        }
        // Every action's choices on the button page, with the page shown.
        QObject *pageKeys = root->findChild<QObject *>(QStringLiteral("pageKeydefine"));
        QObject *actions = root->findChild<QObject *>(QStringLiteral("_menu1"));
        QVERIFY(pageKeys && actions);
        for (int page = 0; page < 4 && !pageKeys->property("visible").toBool(); ++page)
            run("mainJ2", QStringLiteral("shownPage = %1").arg(page));
        QVERIFY(pageKeys->property("visible").toBool());
        const int actionCount = actions->property("model").toList().size();
        QVERIFY(actionCount > 0);
        for (int action = 0; action < actionCount; ++action) {
            run("_menu1", QStringLiteral("curIndex = %1").arg(action));
            collect();
        }
        NO_SCRIPT_ERRORS(scene);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(SceneFitTest)

#include "tst_scene_fit.moc"
