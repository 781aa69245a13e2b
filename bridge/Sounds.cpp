// SPDX-License-Identifier: GPL-2.0-or-later
#include "bridge/Sounds.h"

#include "device/DebugLog.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QUrl>

#include <iterator>
#include <mutex>
#include <utility>

namespace {

constexpr const char *fileNames[] = {"00.mp3", "01.wav", "02.wav", "03.wav", "04.wav"};
static_assert(std::size(fileNames) == Sounds::slotCount, "one file per slot");

constexpr int backgroundSlot = 0;
// The background track also starts when this effect ends.
constexpr int openingSlot = 1;

QLoggingCategory::CategoryFilter previousFilter = nullptr;

// Without an audio device GStreamer plays into a silent sink, but the media
// backend warns about the missing sound server at every start of every
// player; one line about the device says it all.
void withoutBackendWarnings(QLoggingCategory *category)
{
    if (previousFilter)
        previousFilter(category);
    if (qstrcmp(category->categoryName(), "qt.multimedia.player") == 0)
        category->setEnabled(QtWarningMsg, false);
}

void quietenWithoutAudioDevice()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (QMediaDevices::audioOutputs().isEmpty())
            previousFilter = QLoggingCategory::installFilter(withoutBackendWarnings);
    });
}

bool systemHasAudioOutput()
{
    const bool present = !QMediaDevices::audioOutputs().isEmpty();
    static std::once_flag once;
    if (!present)
        std::call_once(once, [] { logDebugLine(QStringLiteral("No audio output device: sounds are silent")); });
    return present;
}

} // namespace

Sounds::Sounds(QObject *parent, const QString &folder, OutputCheck hasAudioOutput)
    : QObject(parent)
    , m_folder(folder)
    , m_hasAudioOutput(hasAudioOutput ? std::move(hasAudioOutput) : OutputCheck(systemHasAudioOutput))
{
}

void Sounds::preferGStreamerBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

const QMediaPlayer *Sounds::player(int slot) const
{
    if (slot < 0 || slot >= slotCount)
        return nullptr;
    return m_players[std::size_t(slot)];
}

QString Sounds::filePath(int slot) const
{
    if (slot < 0 || slot >= slotCount)
        return {};
    return QDir(m_folder).filePath(QString::fromLatin1(fileNames[slot]));
}

void Sounds::setEnableAudio(bool isEnable)
{
    m_audioEnabled = isEnable;
}

void Sounds::playMedia_Index(uchar index)
{
    if (!m_audioEnabled)
        return;
    if (index == backgroundSlot)
        playMedia_Background();
    else if (index < slotCount)
        play(index);
}

void Sounds::playMedia_Background()
{
    play(backgroundSlot);
}

void Sounds::clearAllMedia()
{
    for (QMediaPlayer *player : m_players) {
        if (player)
            player->setSource(QUrl());
    }
}

void Sounds::createPlayer(int slot)
{
    quietenWithoutAudioDevice();
    auto *player = new QMediaPlayer(this);
    player->setAudioOutput(new QAudioOutput(player));
    // Queued: the backend reports the end of a track from inside its own
    // bookkeeping, and starting the next track there re-enters it.
    connect(
        player, &QMediaPlayer::mediaStatusChanged, this,
        [this, slot](QMediaPlayer::MediaStatus status) { onMediaStatusChanged(slot, status); }, Qt::QueuedConnection);
    connect(player, &QMediaPlayer::errorOccurred, this, [this, slot] { onError(slot); });
    m_players[std::size_t(slot)] = player;
}

void Sounds::play(int slot)
{
    const auto index = std::size_t(slot);
    // Clearing first makes a repeated sound start again from the beginning.
    if (m_players[index])
        m_players[index]->setSource(QUrl());
    const QFileInfo file(filePath(slot));
    // A missing file is not handed to the backend: it would fail slowly and
    // noisily at every call. Nor is anything played into no output: the
    // looping track would keep a core busy for nobody.
    if (m_unplayable[index] || !file.isFile() || !file.isReadable() || !m_hasAudioOutput())
        return;
    if (!m_players[index])
        createPlayer(slot);
    m_players[index]->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    if (!m_unplayable[index])
        m_players[index]->play();
}

void Sounds::onMediaStatusChanged(int slot, QMediaPlayer::MediaStatus status)
{
    // A track cleared or restarted since it ended does not start the background.
    const QMediaPlayer *ended = m_players[std::size_t(slot)];
    if (status == QMediaPlayer::EndOfMedia && (slot == backgroundSlot || slot == openingSlot) && ended
        && ended->mediaStatus() == QMediaPlayer::EndOfMedia)
        playMedia_Background();
}

void Sounds::onError(int slot)
{
    // A player that failed blocks for a second in every later stop or source
    // change, so it is dropped, and its file is not tried again.
    const auto index = std::size_t(slot);
    m_unplayable[index] = true;
    QMediaPlayer *failed = std::exchange(m_players[index], nullptr);
    failed->disconnect(this);
    failed->deleteLater();
}
