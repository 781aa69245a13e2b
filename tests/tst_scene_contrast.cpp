// SPDX-License-Identifier: GPL-2.0-or-later
// Every text the window shows, against what is drawn under it, in both
// skins at the default text brightness: at least 4.5:1. Measured on the
// drawn frame, once with the texts and once without them.
#include "SceneFixture.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

// The ratio every measured text must reach; contrast() yields 1:1 for equal colours and up to 21:1
// for white on black.
constexpr double minimumContrast = 4.5;

// Turns one 0–255 sRGB channel into linear light: small values lie on a straight segment, the rest
// on the 2.4 power curve. For example 10 gives 10/255 ≈ 0.039, under 0.04045, so ≈ 0.003; 255
// gives 1.0.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance from 0 for black to 1 for white, since the three weights add up to 1; green
// weighs most.
double luminance(QRgb pixel)
{
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

// Symmetric in its arguments; the 0.05 on both sides keeps black finite: black on black gives 1,
// white on black 1.05/0.05 = 21.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The largest of the three channel distances, 0 to 255; it tells glyph pixels from ground between
// the two frames.
int difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The window over a black desktop, which is where its translucent parts
// are darkest and its light texts weakest.
QImage opaque(const QImage &frame)
{
    // RGB32 has no alpha, so drawing the grabbed frame over black blends every translucent pixel
    // onto black.
    QImage out(frame.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter(&out).drawImage(0, 0, frame);
    return out;
}

// Walks from the item itself up to the root; one disabled ancestor drops the text.
bool dimmedOnPurpose(const QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (!item->isEnabled())
            return true;
    }
    return false;
}

void collectTexts(QQuickItem *item, QList<QQuickItem *> &texts)
{
    // An invisible or fully transparent item hides its whole subtree, so the walk stops there.
    if (!item->isVisible() || item->opacity() == 0.0)
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty())
        texts << item;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collectTexts(child, texts);
}

// Names only the nearest ancestor with an object name; with none the part after "in" is empty.
QString describe(const QQuickItem *item)
{
    QStringList path;
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (!up->objectName().isEmpty()) {
            path << up->objectName();
            break;
        }
    }
    return QStringLiteral("\"%1\" in %2").arg(item->property("text").toString(), path.join(QString()));
}

} // namespace

class SceneContrastTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // As the program draws by default.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QVERIFY(m_dir.isValid());
        QDir().mkpath(m_dir.filePath(QStringLiteral("modules/setting")));
        // Links, not copies: the scene reads the shipped images and language files through the
        // working folder.
        for (const char *folder : {"img", "i18n"})
            QVERIFY(QFile::link(QStringLiteral(VELKA_MODULES_DIR "/") + folder,
                                m_dir.filePath(QStringLiteral("modules/") + folder)));
    }

    void textsStandOut_data()
    {
        QTest::addColumn<int>("skin");
        QTest::newRow("skin 1") << 1;
        QTest::newRow("skin 2") << 2;
    }

    void textsStandOut()
    {
        QFETCH(int, skin);
        Scene scene(m_dir.path());
        Widget &window = *scene.window;
        QQuickItem *root = scene.root();
        // An empty object name targets the root item; every script is followed by a check for
        // script errors.
        const auto run = [&](const char *object, const QString &script) {
            scene.eval(*object ? scene.find(object) : scene.root(), script);
            NO_SCRIPT_ERRORS(scene);
        };
        run("", QStringLiteral("initUI()"));
        run("pageGlobalsetting", QStringLiteral("skin_No = %1; brightness = 7").arg(skin));
        window.show();
        window.startUI();
        // Waits until the profile menu rests at 1000 - 104 - 8 = 888 before anything is measured.
        QTRY_COMPARE(root->findChild<QObject *>(QStringLiteral("menuProf"))->property("x").toInt(), 1000 - 104 - 8);

        QStringList faults;
        // -1: no page open; 4: the settings panel.
        for (int page = -1; page <= 4; ++page) {
            if (page == 4) {
                run("menuFunc", QStringLiteral("select(3)"));
                run("", QStringLiteral("isGlobalSettingSelect = true"));
            } else if (page >= 0) {
                run("menuFunc", QStringLiteral("select(%1)").arg(page));
            }
            // The notes that only some states show: recording the window's
            // own keys, pointer settings the desktop lacks.
            if (page == 1)
                run("pageMacro", QStringLiteral("recordsOwnWindow = true; isRecordStart = true"));
            if (page == 3)
                run("pageSensor", QStringLiteral("pointerAvailable = ({ cursorSpeed: false, scrollLines: false, doubleClick: false })"));
            // Lets slides and state changes settle before the frames are grabbed.
            QTest::qWait(1000);

            QList<QQuickItem *> texts;
            collectTexts(root, texts);
            texts.erase(std::remove_if(texts.begin(), texts.end(), dimmedOnPurpose), texts.end());
            const QImage shown = opaque(window.view().grabFramebuffer());
            // Hidden by opacity, so that rows and columns keep their places.
            QList<qreal> opacities;
            for (QQuickItem *text : texts) {
                opacities << text->opacity();
                text->setOpacity(0.0);
            }
            // Same frame with every collected text at opacity 0; comparing it with shown isolates
            // the pixels the texts paint.
            const QImage bare = opaque(window.view().grabFramebuffer());
            // Needed for the next page: collectTexts skips items at opacity 0, so unrestored texts
            // would never be measured again.
            for (int i = 0; i < texts.size(); ++i)
                texts[i]->setOpacity(opacities[i]);

            // Empty when no page is open, which also skips the count check below.
            const QString openPart = page == 4 ? QStringLiteral("pageGlobalsetting")
                                   : page >= 0 ? QStringList{"pageKeydefine", "pageMacro", "pageColor", "pageSensor"}.at(page)
                                               : QString();
            int measuredInPart = 0;
            for (QQuickItem *text : texts) {
                const QRect area = text->mapRectToScene(text->boundingRect()).toAlignedRect() & shown.rect();
                QList<QPoint> glyph;
                QPoint core;
                int strongest = 0;
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    for (int x = area.left(); x <= area.right(); ++x) {
                        const int d = difference(shown.pixel(x, y), bare.pixel(x, y));
                        // Pixels changed by more than 40 are glyph; the most changed one, the
                        // first found on a tie, is taken as the ink.
                        if (d > 40)
                            glyph << QPoint(x, y);
                        if (d > strongest) {
                            strongest = d;
                            core = QPoint(x, y);
                        }
                    }
                }
                // Fewer than six changed pixels: the text barely shows here and is neither
                // measured nor counted.
                if (glyph.size() < 6)
                    continue;
                // For page -1 the loop does not run, since openPart is empty.
                for (const QQuickItem *up = text; up && !openPart.isEmpty(); up = up->parentItem()) {
                    if (up->objectName() == openPart) {
                        ++measuredInPart;
                        break;
                    }
                }
                // The text's colour where it is drawn fully, against each
                // background pixel its glyphs cover; a tenth of them may be
                // outliers of the picture.
                const QRgb ink = shown.pixel(core);
                QList<double> ratios;
                for (const QPoint &point : glyph)
                    ratios << contrast(ink, bare.pixel(point));
                std::sort(ratios.begin(), ratios.end());
                // The tenth-percentile ratio: with 25 glyph pixels, index 25/10 = 2, the third
                // lowest; with 6 to 9 pixels, the lowest.
                const double ratio = ratios.at(ratios.size() / 10);
                if (ratio < minimumContrast)
                    faults << QStringLiteral("page %1: %2, %3:1").arg(page).arg(describe(text)).arg(ratio, 0, 'f', 2);
            }
            // A page that was not drawn where it is seen would pass unseen.
            QVERIFY2(openPart.isEmpty() || measuredInPart >= 5,
                     qPrintable(QStringLiteral("%1: %2 texts measured").arg(openPart).arg(measuredInPart)));
            if (page == 1)
                run("pageMacro", QStringLiteral("stopRecord()"));
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(SceneContrastTest)
#include "tst_scene_contrast.moc"
