#include "platform/MusicPlayer.h"

#include <cstdlib>
#include <filesystem>

#ifdef MNEMORA_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QtDebug>
#endif

namespace platform {

#ifdef MNEMORA_HAVE_MULTIMEDIA
struct MusicPlayer::Backend {
    Backend() {
        // The player needs an output to play at all; without an audio device it plays muted.
        if (QMediaDevices::audioOutputs().isEmpty())
            output.setMuted(true);
        player.setAudioOutput(&output);
    }
    QAudioOutput output;
    QMediaPlayer player;
};

namespace {

// The GStreamer backend plays every format here and copes with a machine without sound; the
// FFmpeg one crashed without an audio device. A choice made outside the program stays.
void PreferGStreamerBackend() { setenv("QT_MEDIA_BACKEND", "gstreamer", 0); }

}  // namespace
#else
struct MusicPlayer::Backend {};
#endif

MusicPlayer::MusicPlayer() = default;
MusicPlayer::~MusicPlayer() = default;

MusicPlayer& MusicPlayer::Shared() {
    static MusicPlayer player;
    return player;
}

bool MusicPlayer::Play(const std::string& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return false;
#ifdef MNEMORA_HAVE_MULTIMEDIA
    if (m_state == State::Failed) {
        // An error leaves the player's pipeline unable to play the next file; only then is a
        // new one made (cheap once the media framework is loaded).
        m_backend.reset();
        m_state = State::Stopped;
    }
    if (!m_backend) {
        PreferGStreamerBackend();
        m_backend = std::make_unique<Backend>();
        QMediaPlayer& player = m_backend->player;
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &player,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (m_state == State::Stopped || m_state == State::Failed)
                                 return;
                             if (status == QMediaPlayer::LoadedMedia ||
                                 status == QMediaPlayer::BufferedMedia)
                                 m_state = State::Playing;
                             else if (status == QMediaPlayer::EndOfMedia) {
                                 // Loop: start the same file again from its beginning.
                                 m_backend->player.setPosition(0);
                                 m_backend->player.play();
                             } else if (status == QMediaPlayer::InvalidMedia)
                                 OnFailed("the file cannot be played");
                         });
        QObject::connect(&player, &QMediaPlayer::errorOccurred, &player,
                         [this](QMediaPlayer::Error, const QString& message) {
                             if (m_state == State::Loading || m_state == State::Playing)
                                 OnFailed(message.toStdString());
                         });
    }
    QMediaPlayer& player = m_backend->player;
    m_state = State::Stopped;  // the old file's end or error must not touch the new one
    player.stop();
    m_file = path;
    m_state = State::Loading;
    player.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    if (m_state == State::Loading)
        player.play();
    return true;
#else
    return false;
#endif
}

MusicPlayer::State MusicPlayer::GetState() const {
#ifdef MNEMORA_HAVE_MULTIMEDIA
    // Playing means sounding now: a file that ended without starting again has stopped.
    if (m_state == State::Playing && m_backend &&
        m_backend->player.playbackState() != QMediaPlayer::PlayingState)
        return State::Stopped;
#endif
    return m_state;
}

void MusicPlayer::Stop() {
    m_state = State::Stopped;
#ifdef MNEMORA_HAVE_MULTIMEDIA
    if (m_backend) {
        m_backend->player.stop();
        m_backend->player.setSource(QUrl());
    }
#endif
}

void MusicPlayer::OnFailed(const std::string& message) {
    m_state = State::Failed;
#ifdef MNEMORA_HAVE_MULTIMEDIA
    qWarning("Music %s: %s", m_file.c_str(), message.c_str());
#endif
    if (m_onError)
        m_onError(message);
}

}  // namespace platform
