// SPDX-License-Identifier: GPL-2.0-or-later
#include "bridge/Sounds.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>

namespace {

// Silent 16-bit mono PCM. The backend recognises the content, so the
// background slot's "00.mp3" may hold one as well.
QByteArray silentWav(int milliseconds)
{
    constexpr quint32 rate = 8000;
    // Two bytes per 16-bit sample, multiplied before dividing so no fraction is lost: 400 ms gives
    // 8000 * 400 / 1000 * 2 = 6400 data bytes.
    const quint32 dataBytes = rate * quint32(milliseconds) / 1000 * 2;
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    // Every multi-byte WAV header field is little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts the 36 header bytes that follow this field plus the sample data.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // A 16-byte fmt chunk: PCM format 1, one channel, the sample rate, a byte rate of rate * 2, a
    // block align of 2 and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << rate << rate * 2 << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    // Zero samples are silence in signed 16-bit PCM.
    wav.append(QByteArray(int(dataBytes), '\0'));
    return wav;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // qFatal ends the whole run, because every test depends on these fixtures and a helper cannot
    // stop initTestCase by returning.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write fixture");
}

// Messages of every kind written while an instance lives.
class MessageCapture {
public:
    // Keeps the handler that was installed before and empties the shared list, so each capture
    // starts with no lines.
    MessageCapture()
        : m_previous(qInstallMessageHandler(collect))
    {
        // s_lines is static because a QtMessageHandler is a plain function with no object, so two
        // captures alive at once would share one list.
        s_lines.clear();
    }
    // Restores the earlier handler, so messages after the capture ends go where they went before.
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    // The type and context are ignored, so debug lines are collected as well as warnings.
    static void collect(QtMsgType, const QMessageLogContext &, const QString &message) { s_lines.append(message); }
    inline static QStringList s_lines;
    QtMessageHandler m_previous;
};

// A slot with no player counts as not playing.
bool isPlaying(const QMediaPlayer *player)
{
    return player && player->playbackState() == QMediaPlayer::PlayingState;
}

// A slot that never played has no player, which is as silent as a cleared one.
bool isCleared(const QMediaPlayer *player)
{
    // A player that stopped but still holds a source does not count as cleared.
    return !player || (player->playbackState() == QMediaPlayer::StoppedState && player->source().isEmpty());
}

// The test machine may have no sound card; the backend then plays into a
// silent sink, which is what these tests observe.
bool outputPresent() { return true; }

} // namespace

// Fixture folders are made once in initTestCase, and each test builds its own Sounds over one of
// them and clears its media before it returns.
class SoundsTest : public QObject {
    Q_OBJECT

private:
    // Effects last long enough to tell a restart from a continuation.
    static constexpr int trackMs = 400;
    // The opening clip in slot 1 is shorter than the tracks, so the background that follows it
    // starts sooner.
    static constexpr int openingMs = 200;

    // Holds 00.mp3 through 04.wav, one file for each slot the tests play.
    QTemporaryDir m_media;
    // Holds only a 02.wav whose content is not playable.
    QTemporaryDir m_broken;
    // A path under m_media that is never created, so no slot finds its file there.
    QString m_missing;

    QString folder(bool withFiles) const { return withFiles ? m_media.path() : m_missing; }

    // The absolute local-file URL is the form compared with a player's source.
    static QUrl fileUrl(const Sounds &sounds, int slot)
    {
        return QUrl::fromLocalFile(QFileInfo(sounds.filePath(slot)).absoluteFilePath());
    }

    // Shared rows for the tests that run both with the files present and with them missing.
    static void folderRows()
    {
        QTest::addColumn<bool>("withFiles");
        QTest::newRow("files present") << true;
        QTest::newRow("files missing") << false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_media.isValid() && m_broken.isValid());
        // Slot 0's file has an .mp3 name but WAV content, and it lasts a full track.
        writeFile(m_media.filePath(QStringLiteral("00.mp3")), silentWav(trackMs));
        writeFile(m_media.filePath(QStringLiteral("01.wav")), silentWav(openingMs));
        for (const char *name : {"02.wav", "03.wav", "04.wav"})
            writeFile(m_media.filePath(QString::fromLatin1(name)), silentWav(trackMs));
        // 4096 copies of one byte make a file with no recognisable audio content.
        writeFile(m_broken.filePath(QStringLiteral("02.wav")), QByteArray(4096, '\x5a'));
        m_missing = m_media.filePath(QStringLiteral("no-such-folder"));
    }

    void preferGStreamerBackend_data()
    {
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<bool>("isSet");
        QTest::addColumn<QByteArray>("expected");
        // An unset variable and an empty one both end up as gstreamer, while a non-empty choice is
        // left as it is.
        QTest::newRow("none chosen") << QByteArray() << false << QByteArray("gstreamer");
        QTest::newRow("empty choice") << QByteArray() << true << QByteArray("gstreamer");
        QTest::newRow("user's choice kept") << QByteArray("ffmpeg") << true << QByteArray("ffmpeg");
    }

    void preferGStreamerBackend()
    {
        QFETCH(QByteArray, chosen);
        QFETCH(bool, isSet);
        QFETCH(QByteArray, expected);
        // Saves the running value so that later tests keep the backend that main chose.
        const QByteArray running = qgetenv("QT_MEDIA_BACKEND");
        if (isSet)
            qputenv("QT_MEDIA_BACKEND", chosen);
        else
            qunsetenv("QT_MEDIA_BACKEND");
        Sounds::preferGStreamerBackend();
        const QByteArray result = qgetenv("QT_MEDIA_BACKEND");
        // The variable is restored before the compare, so a failed row does not leave it changed.
        qputenv("QT_MEDIA_BACKEND", running);
        QCOMPARE(result, expected);
    }

    void disabledPlaysNothingButBackground_data()
    {
        folderRows();
    }

    // With audio disabled, no index from 0 to 255 starts any slot, yet playMedia_Background still
    // plays slot 0 whenever its file exists.
    void disabledPlaysNothingButBackground()
    {
        QFETCH(bool, withFiles);
        Sounds sounds(nullptr, folder(withFiles), outputPresent);
        QVERIFY(sounds.isAudioEnabled());
        sounds.setEnableAudio(false);
        for (int index = 0; index <= 255; ++index)
            sounds.playMedia_Index(uchar(index));
        for (int slot = 0; slot < Sounds::slotCount; ++slot)
            QVERIFY2(isCleared(sounds.player(slot)), qPrintable(QString::number(slot)));

        sounds.playMedia_Background();
        if (withFiles) {
            QVERIFY(isPlaying(sounds.player(0)));
            QCOMPARE(sounds.player(0)->source(), fileUrl(sounds, 0));
        } else {
            QVERIFY(isCleared(sounds.player(0)));
        }
        sounds.clearAllMedia();
    }

    void playsItsSlotOnly_data()
    {
        QTest::addColumn<bool>("withFiles");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("playingSlot");
        for (bool withFiles : {true, false}) {
            const char *files = withFiles ? "present" : "missing";
            for (int index = 0; index <= 5; ++index) {
                // The expected slot is the index only when the files are present and the index is
                // below slotCount, otherwise -1, so that no slot may play.
                const int slot = withFiles && index < Sounds::slotCount ? index : -1;
                QTest::addRow("index %d, files %s", index, files) << withFiles << index << slot;
            }
        }
    }

    // Playing one index must start that index's slot and no other, and every other slot must stay
    // cleared.
    void playsItsSlotOnly()
    {
        QFETCH(bool, withFiles);
        QFETCH(int, index);
        QFETCH(int, playingSlot);
        Sounds sounds(nullptr, folder(withFiles), outputPresent);
        sounds.playMedia_Index(uchar(index));
        for (int slot = 0; slot < Sounds::slotCount; ++slot) {
            const QMediaPlayer *player = sounds.player(slot);
            if (slot == playingSlot) {
                QVERIFY(isPlaying(player));
                QCOMPARE(player->source(), fileUrl(sounds, slot));
            } else {
                QVERIFY2(isCleared(player), qPrintable(QString::number(slot)));
            }
        }
        sounds.clearAllMedia();
    }

    void repeatRestartsFromTheBeginning_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("effect 4") << 4;
        QTest::newRow("background") << 0;
    }

    // Replays a sound halfway through its track: the first end, timed from the replay, must come
    // at least three quarters of a track later; with 400 ms tracks a restart ends about 400 ms
    // after the replay and a continuation about 200 ms after it, against a threshold of 300.
    void repeatRestartsFromTheBeginning()
    {
        QFETCH(int, index);
        Sounds sounds(nullptr, m_media.path(), outputPresent);
        QElapsedTimer clock;
        qint64 firstEnd = -1;
        int ends = 0;

        sounds.playMedia_Index(uchar(index));
        // The slot number equals the index, as in the rows of playsItsSlotOnly.
        const QMediaPlayer *player = sounds.player(index);
        QVERIFY(player);
        // Counts EndOfMedia statuses and notes the clock time of the first one only.
        connect(player, &QMediaPlayer::mediaStatusChanged, this, [&](QMediaPlayer::MediaStatus status) {
            if (status != QMediaPlayer::EndOfMedia)
                return;
            if (ends++ == 0)
                firstEnd = clock.elapsed();
        });
        QTest::qWait(trackMs / 2);
        clock.start();
        sounds.playMedia_Index(uchar(index));
        QVERIFY(isPlaying(player));
        QTRY_VERIFY_WITH_TIMEOUT(ends > 0, 5000);
        // A continued sound would end half a track after the repeat.
        QVERIFY2(firstEnd >= trackMs * 3 / 4, qPrintable(QString::number(firstEnd)));
        // An effect must end once and then stay stopped; the background loops, so its row skips
        // this check.
        if (index != 0) {
            QTest::qWait(trackMs);
            QCOMPARE(ends, 1);
            QVERIFY(!isPlaying(player));
        }
        sounds.clearAllMedia();
    }

    // Playing the opening (index 1) leaves slot 0 cleared at first, then the background starts,
    // ends at least twice and plays again; after clearAllMedia every slot is cleared and no
    // further end arrives for two track lengths.
    void backgroundFollowsOpeningAndLoopsUntilCleared()
    {
        Sounds sounds(nullptr, m_media.path(), outputPresent);
        sounds.playMedia_Index(1);
        QVERIFY(isCleared(sounds.player(0)));
        QTRY_VERIFY_WITH_TIMEOUT(isPlaying(sounds.player(0)), 5000);
        QCOMPARE(sounds.player(0)->source(), fileUrl(sounds, 0));
        // The spy is attached only after the background has started, so it counts the ends of this
        // loop alone.
        QSignalSpy backgroundStatus(sounds.player(0), &QMediaPlayer::mediaStatusChanged);

        // Counts the EndOfMedia statuses among all the statuses the spy has recorded so far.
        const auto ends = [&backgroundStatus] {
            return std::count_if(backgroundStatus.cbegin(), backgroundStatus.cend(), [](const QList<QVariant> &args) {
                return args.at(0).value<QMediaPlayer::MediaStatus>() == QMediaPlayer::EndOfMedia;
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(ends() >= 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(isPlaying(sounds.player(0)), 5000);

        sounds.clearAllMedia();
        for (int slot = 0; slot < Sounds::slotCount; ++slot)
            QVERIFY(isCleared(sounds.player(slot)));
        const auto endsBefore = ends();
        QTest::qWait(trackMs * 2);
        QCOMPARE(ends(), endsBefore);
        for (int slot = 0; slot < Sounds::slotCount; ++slot)
            QVERIFY(isCleared(sounds.player(slot)));
    }

    void nothingPlaysWithoutOutput()
    {
        bool present = false;
        // The lambda captures present by reference, so changing the local changes the answer
        // Sounds gets on later checks.
        Sounds sounds(nullptr, m_media.path(), [&present] { return present; });
        // Created after the Sounds object, so only messages from the play calls are collected.
        const MessageCapture capture;
        for (int index = 0; index < Sounds::slotCount; ++index)
            sounds.playMedia_Index(uchar(index));
        sounds.playMedia_Background();
        for (int slot = 0; slot < Sounds::slotCount; ++slot)
            QVERIFY2(!sounds.player(slot), qPrintable(QString::number(slot)));
        QCOMPARE(capture.lines(), QStringList());

        // An output that goes away ends the loop at the end of the track.
        present = true;
        // With output present again, the background starts at once.
        sounds.playMedia_Background();
        QVERIFY(isPlaying(sounds.player(0)));
        present = false;
        QTRY_VERIFY_WITH_TIMEOUT(!isPlaying(sounds.player(0)), 5000);
        // A further wait of two tracks shows the loop does not start again after it stopped.
        QTest::qWait(trackMs * 2);
        QVERIFY(!isPlaying(sounds.player(0)));
        sounds.clearAllMedia();
    }

    void enablingAgainPlaysEffects()
    {
        // Disabling audio and enabling it again must leave effects playable.
        Sounds sounds(nullptr, m_media.path(), outputPresent);
        sounds.setEnableAudio(false);
        sounds.setEnableAudio(true);
        sounds.playMedia_Index(3);
        QVERIFY(isPlaying(sounds.player(3)));
        sounds.clearAllMedia();
    }

    void unplayableFileStaysSilentWithoutStalling()
    {
        // Uses the broken folder, where only slot 2 has a file and it cannot be played.
        Sounds sounds(nullptr, m_broken.path(), outputPresent);
        sounds.playMedia_Index(2);
        // After the backend's error the slot ends up cleared within the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(isCleared(sounds.player(2)), 5000);

        // A failed player would stall every later call for a second.
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 3; ++i) {
            sounds.playMedia_Index(2);
            sounds.clearAllMedia();
        }
        // Three play-and-clear rounds must take under a second together.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(isCleared(sounds.player(2)));
    }

    void playingWritesNoMessages_data()
    {
        folderRows();
    }

    void playingWritesNoMessages()
    {
        QFETCH(bool, withFiles);
        // Each round restarts every slot 20 ms after the last, so players are often replaced while
        // still playing; no message of any kind may be written, with the files present or missing.
        Sounds sounds(nullptr, folder(withFiles), outputPresent);
        const MessageCapture capture;
        for (int round = 0; round < 5; ++round) {
            for (int index = 0; index < Sounds::slotCount; ++index)
                sounds.playMedia_Index(uchar(index));
            QTest::qWait(20);
        }
        // Waits one track so that ends and errors are reported before the capture is checked.
        QTest::qWait(trackMs);
        sounds.clearAllMedia();
        QCOMPARE(capture.lines(), QStringList());
    }
};

int main(int argc, char **argv)
{
    // Called before the application object exists, so the backend variable is set before any
    // player is created, which is why main is written out rather than generated by a macro.
    Sounds::preferGStreamerBackend();
    QGuiApplication app(argc, argv);
    SoundsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sounds.moc"
