// SPDX-License-Identifier: GPL-2.0-or-later
#include <QAudioDecoder>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <optional>

namespace {

QString modulesPath(const QString &relative)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("modules/") + relative);
}

QString sourcePath(const QString &relative)
{
    return QDir(QStringLiteral(VELKA_SOURCE_DIR)).filePath(relative);
}

QJsonArray jsonArray(const QString &relative, const QString &key)
{
    QFile file(sourcePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(key).toArray();
}

QList<int> skinNumbers()
{
    QList<int> numbers;
    for (const QJsonValue &skin : jsonArray(QStringLiteral("resources/skins/palettes.json"), QStringLiteral("skins")))
        numbers.append(skin.toObject().value(QStringLiteral("number")).toInt());
    return numbers;
}

bool hasVisiblePixel(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

struct PcmSummary
{
    double seconds = 0;
    double peak = 0; // of full scale
};

// Reads a 16-bit PCM WAV file's length and loudest sample.
std::optional<PcmSummary> readPcm(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;

    const auto u16 = [&bytes](qsizetype at) { return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8); };
    const auto u32 = [&](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    quint32 byteRate = 0;
    quint16 bitsPerSample = 0;
    for (qsizetype chunk = 12; chunk + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(chunk, 4);
        const quint32 length = u32(chunk + 4);
        const qsizetype body = chunk + 8;
        if (id == "fmt " && length >= 16) {
            byteRate = u32(body + 8);
            bitsPerSample = u16(body + 14);
        } else if (id == "data" && byteRate > 0 && bitsPerSample == 16 && body + length <= bytes.size()) {
            PcmSummary summary;
            summary.seconds = double(length) / byteRate;
            for (qsizetype at = body; at + 1 < body + length; at += 2)
                summary.peak = qMax(summary.peak, qAbs(double(qint16(u16(at)))) / 32768.0);
            return summary;
        }
        chunk = body + length + (length & 1);
    }
    return std::nullopt;
}

} // namespace

class tst_Assets : public QObject
{
    Q_OBJECT

private slots:
    void skinImage_data();
    void skinImage();
    void hoverLooksDifferent_data();
    void hoverLooksDifferent();
    void windowCornersAreTransparent_data();
    void windowCornersAreTransparent();
    void effectSound_data();
    void effectSound();
    void backgroundTrackDecodes();
    void defaultProfileList_data();
    void defaultProfileList();
    void defaultProfileSingleValues();
    void copiedFileMatchesSource_data();
    void copiedFileMatchesSource();
};

void tst_Assets::skinImage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    const QJsonArray images = jsonArray(QStringLiteral("resources/skins/images.json"), QStringLiteral("images"));
    QVERIFY(!images.isEmpty());
    const QList<int> skins = skinNumbers();
    QCOMPARE(skins, QList<int>({1, 2}));
    for (int skin : skins) {
        for (const QJsonValue &value : images) {
            const QJsonObject image = value.toObject();
            const QString relative = QStringLiteral("img/skin%1/%2.png")
                                         .arg(skin)
                                         .arg(image.value(QStringLiteral("name")).toString());
            const QJsonArray size = image.value(QStringLiteral("size")).toArray();
            QTest::newRow(qPrintable(relative)) << modulesPath(relative)
                                                << QSize(size.at(0).toInt(), size.at(1).toInt());
        }
    }
}

void tst_Assets::skinImage()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
    QVERIFY(hasVisiblePixel(image));
}

void tst_Assets::hoverLooksDifferent_data()
{
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("lit");

    const QJsonArray images = jsonArray(QStringLiteral("resources/skins/images.json"), QStringLiteral("images"));
    QStringList names;
    for (const QJsonValue &value : images)
        names.append(value.toObject().value(QStringLiteral("name")).toString());
    for (int skin : skinNumbers()) {
        for (const QString &name : names) {
            if (!name.endsWith(QLatin1String("_0")))
                continue;
            const QString litName = name.left(name.size() - 2) + QStringLiteral("_1");
            QVERIFY2(names.contains(litName), qPrintable(name));
            const QString folder = QStringLiteral("img/skin%1/").arg(skin);
            QTest::newRow(qPrintable(folder + name)) << modulesPath(folder + name + QStringLiteral(".png"))
                                                     << modulesPath(folder + litName + QStringLiteral(".png"));
        }
    }
}

void tst_Assets::hoverLooksDifferent()
{
    QFETCH(QString, normal);
    QFETCH(QString, lit);

    const QImage normalImage(normal);
    const QImage litImage(lit);
    QVERIFY(!normalImage.isNull() && !litImage.isNull());
    QCOMPARE(litImage.size(), normalImage.size());
    QVERIFY(litImage != normalImage);
}

void tst_Assets::windowCornersAreTransparent_data()
{
    QTest::addColumn<QString>("path");
    for (int skin : skinNumbers()) {
        for (const char *name : {"background", "frame/frameBackground"}) {
            const QString relative = QStringLiteral("img/skin%1/%2.png").arg(skin).arg(QLatin1String(name));
            QTest::newRow(qPrintable(relative)) << modulesPath(relative);
        }
    }
}

// The window itself is transparent, so the art must round its corners off.
void tst_Assets::windowCornersAreTransparent()
{
    QFETCH(QString, path);

    const QImage image(path);
    QVERIFY(!image.isNull());
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
}

void tst_Assets::effectSound_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("longestSeconds");

    QTest::newRow("start-up chime") << modulesPath(QStringLiteral("media/01.wav")) << 3.0;
    QTest::newRow("page switch") << modulesPath(QStringLiteral("media/02.wav")) << 1.0;
    QTest::newRow("link click") << modulesPath(QStringLiteral("media/03.wav")) << 0.5;
    QTest::newRow("button click") << modulesPath(QStringLiteral("media/04.wav")) << 0.5;
}

void tst_Assets::effectSound()
{
    QFETCH(QString, path);
    QFETCH(double, longestSeconds);

    const std::optional<PcmSummary> sound = readPcm(path);
    QVERIFY2(sound, qPrintable(path));
    QVERIFY(sound->seconds > 0.01);
    QVERIFY(sound->seconds <= longestSeconds);
    QVERIFY(sound->peak > 0.01);
    QVERIFY2(sound->peak < 0.5, "effects stay well below full scale");
}

void tst_Assets::backgroundTrackDecodes()
{
    const QString path = modulesPath(QStringLiteral("media/00.mp3"));
    QVERIFY(QFile(path).size() > 0);

    QAudioDecoder decoder;
    decoder.setSource(QUrl::fromLocalFile(path));
    QSignalSpy finished(&decoder, &QAudioDecoder::finished);
    qint64 lastEnd = 0;
    double peak = 0;
    connect(&decoder, &QAudioDecoder::bufferReady, this, [&decoder, &lastEnd, &peak] {
        const QAudioBuffer buffer = decoder.read();
        lastEnd = buffer.startTime() + buffer.duration();
        const QAudioFormat format = buffer.format();
        const char *data = buffer.constData<char>();
        for (qsizetype i = 0; i < buffer.sampleCount(); ++i)
            peak = qMax(peak, qAbs(double(format.normalizedSampleValue(data + i * format.bytesPerSample()))));
    });
    decoder.start();
    QVERIFY2(finished.wait(30000), qPrintable(decoder.errorString()));
    QCOMPARE(decoder.error(), QAudioDecoder::NoError);

    const double seconds = lastEnd / 1e6;
    QVERIFY2(seconds > 3 && seconds < 20, qPrintable(QString::number(seconds)));
    QVERIFY(peak > 0.001);
    QVERIFY2(peak < 0.2, "the background track stays quiet");
}

void tst_Assets::defaultProfileList_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("DPI bytes of sensor type 0")
        << "sensor/dpi_J2" << QList<int>{0x02, 0x04, 0x06, 0x08, 0x80, 0x80, 0x80, 0x80};
    QTest::newRow("wave at full brightness, speed step 4") << "color_J2/ledEffect" << QList<int>{5, 255, 5};
    const QList<int> resetColours{255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 255,
                                  255, 255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0};
    QTest::newRow("lighting colours") << "color_J2/type0" << resetColours;
    QTest::newRow("DPI indicator colours") << "color_J2/type1" << resetColours;

    const QList<int> buttonCodes[16] = {
        {0x01, 0, 0xF0, 0}, {0x01, 0, 0xF1, 0}, {0x01, 0, 0xF2, 0}, {0x01, 0, 0xF4, 0},
        {0x01, 0, 0xF3, 0}, {0x07, 0, 0x03, 0}, {0x0B, 0, 0, 0},    {0x07, 0, 0x03, 0},
        {0x05, 0, 0x03, 0}, {0x03, 0, 0x8A, 1}, {0x03, 0, 0x23, 2}, {0x03, 0, 0x94, 1},
        {0, 0, 0, 0},       {0, 0, 0, 0},       {0x04, 0, 0x01, 0}, {0x04, 0, 0x02, 0},
    };
    for (int entry = 0; entry < 16; ++entry) {
        const QString key = QStringLiteral("keydefine_J2/%1").arg(entry);
        QTest::newRow(qPrintable(key)) << key << buttonCodes[entry];
    }
}

void tst_Assets::defaultProfileList()
{
    QFETCH(QString, key);
    QFETCH(QList<int>, values);

    const QSettings profile(modulesPath(QStringLiteral("setting/pD.bin")), QSettings::IniFormat);
    QCOMPARE(profile.status(), QSettings::NoError);
    const QStringList stored = profile.value(key).toStringList();
    QList<int> numbers;
    for (const QString &item : stored)
        numbers.append(item.toInt());
    QCOMPARE(numbers, values);
}

void tst_Assets::defaultProfileSingleValues()
{
    const QSettings profile(modulesPath(QStringLiteral("setting/pD.bin")), QSettings::IniFormat);
    QCOMPARE(profile.status(), QSettings::NoError);
    QCOMPARE(profile.value(QStringLiteral("sensor/reportRate_J2")).toInt(), 2);
    QCOMPARE(profile.value(QStringLiteral("sensor/stage_J2")).toInt(), 2);
    QCOMPARE(profile.value(QStringLiteral("sensor/cursorSpeed_J2")).toUInt(), 5u);
    QCOMPARE(profile.value(QStringLiteral("sensor/verticalScrollLines_J2")).toUInt(), 2u);
    QCOMPARE(profile.value(QStringLiteral("sensor/doubleClickSpeed_J2")).toUInt(), 5u);
    QCOMPARE(profile.value(QStringLiteral("keydefine_J2/scrollswap"), true).toBool(), false);
    // Those, the four lists and the sixteen button codes; nothing else.
    QCOMPARE(profile.allKeys().size(), 6 + 4 + 16);
}

void tst_Assets::copiedFileMatchesSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("copy");

    QTest::newRow("setting/pD.bin") << sourcePath(QStringLiteral("resources/modules/setting/pD.bin"))
                                    << modulesPath(QStringLiteral("setting/pD.bin"));
    const QDir languages(sourcePath(QStringLiteral("resources/modules/i18n")));
    for (const QString &name : languages.entryList(QDir::Files)) {
        const QString relative = QStringLiteral("i18n/") + name;
        QTest::newRow(qPrintable(relative)) << languages.filePath(name) << modulesPath(relative);
    }
}

void tst_Assets::copiedFileMatchesSource()
{
    QFETCH(QString, source);
    QFETCH(QString, copy);

    QFile original(source);
    QFile built(copy);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QVERIFY2(built.open(QIODevice::ReadOnly), qPrintable(copy));
    QCOMPARE(built.readAll(), original.readAll());
}

QTEST_GUILESS_MAIN(tst_Assets)
#include "tst_assets.moc"
