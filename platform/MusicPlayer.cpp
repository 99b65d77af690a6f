#include "platform/MusicPlayer.h"

#include <QObject>
#include <QTimer>
#include <QtDebug>

#include <filesystem>

#include "platform/MediaPlugin.h"

namespace platform {

struct MusicPlayer::Backend {
    std::unique_ptr<media::IMusic> music;
};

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
    if (!media::PluginBuiltIn())
        return false;
    if (m_state == State::Failed) {
        // An error leaves the player's pipeline unable to play the next file; only then is a
        // new one made (cheap once the media framework is loaded).
        m_backend.reset();
        m_state = State::Stopped;
    }
    m_state = State::Stopped;  // the old file's end or error must not touch the new one
    if (m_backend)
        m_backend->music->Stop();
    m_file = path;
    m_rounds = 0;
    m_state = State::Loading;
    if (m_backend) {
        StartCurrentFile();
    } else if (!m_deferred) {
        // Loading the media framework takes a good part of a second: not inside the caller's
        // event (a window being shown), but right after it.
        m_deferred = std::make_unique<QObject>();
        QTimer::singleShot(0, m_deferred.get(), [this] {
            m_deferred.release()->deleteLater();
            MakeBackend();
            if (m_backend && m_state == State::Loading)
                StartCurrentFile();
        });
    }
    return true;
}

void MusicPlayer::MakeBackend() {
    const media::PluginApi* plugin = media::LoadPlugin();
    if (!plugin) {
        if (m_state == State::Loading)
            OnFailed("this computer has no media framework to play music with");
        return;
    }
    media::MusicEvents events;
    events.status = [this](media::MusicStatus status) {
        if (m_state == State::Stopped || m_state == State::Failed)
            return;
        if (status == media::MusicStatus::Loaded) {
            m_state = State::Playing;
        } else if (status == media::MusicStatus::Ended) {
            m_backend->music->Restart();  // loop: the same file again from its beginning
            ++m_rounds;
        } else {
            OnFailed("the file cannot be played");
        }
    };
    events.error = [this](const std::string& message) {
        if (m_state == State::Loading || m_state == State::Playing)
            OnFailed(message);
    };
    m_backend = std::make_unique<Backend>();
    m_backend->music.reset(plugin->makeMusic(std::move(events)));
}

void MusicPlayer::StartCurrentFile() {
    m_backend->music->SetSource(m_file);
    if (m_state == State::Loading)
        m_backend->music->Start();
}

MusicPlayer::State MusicPlayer::GetState() const {
    // Playing means sounding now: a file that ended without starting again has stopped.
    if (m_state == State::Playing && m_backend && !m_backend->music->IsPlaying())
        return State::Stopped;
    return m_state;
}

void MusicPlayer::Stop() {
    m_state = State::Stopped;
    if (m_backend)
        m_backend->music->Clear();
}

void MusicPlayer::OnFailed(const std::string& message) {
    m_state = State::Failed;
    qWarning("Music %s: %s", m_file.c_str(), message.c_str());
    if (m_onError)
        m_onError(message);
}

}  // namespace platform
