// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QMediaPlayer>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

// The scene's five sound slots: slot 0 is the background track, which loops
// and also follows effect 1; slots 1 to 4 are short effects. A slot whose
// file is missing or cannot be played stays silent. A slot's player is
// made when the slot first plays, and none is made, nor anything played,
// while the system has no audio output.
class Sounds : public QObject {
    Q_OBJECT

public:
    static constexpr int slotCount = 5;
    // Whether sound can be heard now; the default asks the media devices.
    using OutputCheck = std::function<bool()>;

    explicit Sounds(QObject *parent = nullptr, const QString &folder = QStringLiteral("./modules/media"),
                    OutputCheck hasAudioOutput = {});

    // Keeps the program on the GStreamer media backend unless the user chose
    // one: the other backend of Debian's Qt crashes without an audio device.
    // Call before the application object exists.
    static void preferGStreamerBackend();

    bool isAudioEnabled() const { return m_audioEnabled; }
    // The player of a slot, nullptr outside 0..4 and before the slot first
    // played. A slot's player is replaced after a playback error, so do not
    // keep the pointer across calls.
    const QMediaPlayer *player(int slot) const;
    QString filePath(int slot) const;

public slots:
    void setEnableAudio(bool isEnable);
    void playMedia_Index(uchar index);
    void playMedia_Background();
    void clearAllMedia();

private:
    void createPlayer(int slot);
    void play(int slot);
    void onMediaStatusChanged(int slot, QMediaPlayer::MediaStatus status);
    void onError(int slot);

    QString m_folder;
    OutputCheck m_hasAudioOutput;
    bool m_audioEnabled = true;
    // Children of this object.
    std::array<QMediaPlayer *, slotCount> m_players {};
    std::array<bool, slotCount> m_unplayable {};
};
