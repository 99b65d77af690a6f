/*
 * Plays a wave file through a sound object from the media plugin. The plugin is loaded, and asked
 * for its sound, only on the first Play of an existing regular file.
 */
#include "platform/SoundPlayer.h"

#include <filesystem>

#include "platform/MediaPlugin.h"

namespace platform {

struct SoundPlayer::Backend {
    std::unique_ptr<media::ISound> sound;
};

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::Play(const std::string& wavePath) {
    std::error_code error;
    if (wavePath.empty() || !std::filesystem::is_regular_file(wavePath, error))
        return false;
    // A failed plugin load leaves m_backend null, so each later Play tries the load again, and
    // Stop does nothing until one succeeds.
    if (!m_backend) {
        const media::PluginApi* plugin = media::LoadPlugin();
        if (!plugin)
            return false;
        m_backend = std::make_unique<Backend>();
        m_backend->sound.reset(plugin->makeSound());
    }
    m_backend->sound->Play(wavePath);
    return true;
}

void SoundPlayer::Stop() {
    if (m_backend)
        m_backend->sound->Stop();
}

}  // namespace platform
