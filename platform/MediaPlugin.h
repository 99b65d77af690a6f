#pragma once
// The sound and music backends live in a small plugin library that is loaded the first time a
// sound or a piece of music plays: Qt Multimedia and the media framework behind it then cost
// nothing at start-up, and a program still starts on a machine without them (it plays silently).
// The plugin travels inside every program that plays sound, so a player sent with an album needs
// no file beside it. This header is the whole contract between the program and the plugin.

#include <functional>
#include <string>

namespace platform::media {

// A short wave file played without waiting (QSoundEffect behind it).
class ISound {
public:
    virtual ~ISound() = default;
    // Starts the file from its beginning, stopping what played before.
    virtual void Play(const std::string& wavePath) = 0;
    virtual void Stop() = 0;
};

// What a music file reports while it opens and plays.
enum class MusicStatus { Loaded, Ended, Invalid };

struct MusicEvents {
    std::function<void(MusicStatus)> status;
    std::function<void(const std::string&)> error;
};

// One long-lived media player (QMediaPlayer with an audio output behind it).
class IMusic {
public:
    virtual ~IMusic() = default;
    // Hands the file over; opening goes on afterwards and may report at once.
    virtual void SetSource(const std::string& path) = 0;
    virtual void Start() = 0;
    // From the beginning of the current file again.
    virtual void Restart() = 0;
    virtual void Stop() = 0;
    // Stops and lets go of the file.
    virtual void Clear() = 0;
    // Sounding now (not paused, not stopped, not at the end).
    virtual bool IsPlaying() const = 0;
};

struct PluginApi {
    int version;
    ISound* (*makeSound)();
    IMusic* (*makeMusic)(MusicEvents events);
};

constexpr int kPluginVersion = 1;
constexpr const char* kPluginEntry = "mnemora_media_plugin";

// The plugin's entry point has this type.
using PluginEntry = const PluginApi* (*)();

// Whether this build carries the plugin (it has none without Qt Multimedia).
bool PluginBuiltIn();

// The plugin, loaded on the first call; null when this build has none or it cannot be loaded
// here (Qt Multimedia missing). Call on the user-interface thread.
const PluginApi* LoadPlugin();

}  // namespace platform::media
