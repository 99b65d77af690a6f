#pragma once
// Plays a short wave file without waiting for it (the page-turn sound). Where Qt Multimedia is
// missing (the build's or the machine's), or with no audio device, it stays silent; it never
// falls back to another sound. The media libraries are loaded on the first Play.

#include <memory>
#include <string>

namespace platform {

class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the file from its beginning, stopping what played before; false when the file
    // does not exist or this build cannot play sound.
    bool Play(const std::string& wavePath);
    void Stop();

private:
    struct Backend;
    std::unique_ptr<Backend> m_backend;  // made on the first Play
};

}  // namespace platform
