#include "platform/SoundPlayer.h"

#include <filesystem>

#ifdef MNEMORA_HAVE_MULTIMEDIA
#include <QSoundEffect>
#include <QUrl>
#endif

namespace platform {

#ifdef MNEMORA_HAVE_MULTIMEDIA
struct SoundPlayer::Backend {
    QSoundEffect effect;
};
#else
struct SoundPlayer::Backend {};
#endif

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::Play(const std::string& wavePath) {
    std::error_code error;
    if (wavePath.empty() || !std::filesystem::is_regular_file(wavePath, error))
        return false;
#ifdef MNEMORA_HAVE_MULTIMEDIA
    if (!m_backend)
        m_backend = std::make_unique<Backend>();
    m_backend->effect.stop();
    m_backend->effect.setSource(QUrl::fromLocalFile(QString::fromStdString(wavePath)));
    m_backend->effect.play();
    return true;
#else
    return false;
#endif
}

void SoundPlayer::Stop() {
#ifdef MNEMORA_HAVE_MULTIMEDIA
    if (m_backend)
        m_backend->effect.stop();
#endif
}

}  // namespace platform
