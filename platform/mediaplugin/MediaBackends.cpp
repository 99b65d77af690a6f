// The plugin behind platform::SoundPlayer and platform::MusicPlayer: the only code of the suite
// that touches Qt Multimedia. It is built as its own shared library and loaded on first use.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

#include <cstdlib>

#include "platform/MediaPlugin.h"

namespace {

using platform::media::IMusic;
using platform::media::ISound;
using platform::media::MusicEvents;
using platform::media::MusicStatus;

QUrl FileUrl(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }

class Sound final : public ISound {
public:
    void Play(const std::string& wavePath) override {
        m_effect.stop();
        m_effect.setSource(FileUrl(wavePath));
        m_effect.play();
    }
    void Stop() override { m_effect.stop(); }

private:
    QSoundEffect m_effect;
};

class Music final : public IMusic {
public:
    explicit Music(MusicEvents events) : m_events(std::move(events)) {
        // The player needs an output to play at all; without an audio device it plays muted.
        if (QMediaDevices::audioOutputs().isEmpty())
            m_output.setMuted(true);
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::LoadedMedia ||
                                 status == QMediaPlayer::BufferedMedia)
                                 m_events.status(MusicStatus::Loaded);
                             else if (status == QMediaPlayer::EndOfMedia)
                                 m_events.status(MusicStatus::Ended);
                             else if (status == QMediaPlayer::InvalidMedia)
                                 m_events.status(MusicStatus::Invalid);
                         });
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
                         [this](QMediaPlayer::Error, const QString& message) {
                             m_events.error(message.toStdString());
                         });
    }
    void SetSource(const std::string& path) override { m_player.setSource(FileUrl(path)); }
    void Start() override { m_player.play(); }
    void Restart() override {
        m_player.setPosition(0);
        m_player.play();
    }
    void Stop() override { m_player.stop(); }
    void Clear() override {
        m_player.stop();
        m_player.setSource(QUrl());
    }
    bool IsPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }

private:
    MusicEvents m_events;
    QAudioOutput m_output;
    QMediaPlayer m_player;
};

// The GStreamer backend plays every format here and copes with a machine without sound; the
// FFmpeg one crashed without an audio device. A choice made outside the program stays.
void PreferGStreamerBackend() { setenv("QT_MEDIA_BACKEND", "gstreamer", 0); }

ISound* MakeSound() {
    PreferGStreamerBackend();
    return new Sound;
}

IMusic* MakeMusic(MusicEvents events) {
    PreferGStreamerBackend();
    return new Music(std::move(events));
}

const platform::media::PluginApi kApi{platform::media::kPluginVersion, &MakeSound, &MakeMusic};

}  // namespace

extern "C" __attribute__((visibility("default"))) const platform::media::PluginApi* mnemora_media_plugin() {
    return &kApi;
}
