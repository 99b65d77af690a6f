#pragma once
// Plays one music file (mp3, wav, wma, mid) over and over until stopped: the background music of
// the album view and the organizer. One media player is made on first use and kept for the whole
// run, because making one costs over half a second on a cold start and would stall the window.
//
// The file loops by starting again at its end (the media framework's own loop count does not hold
// for every format). Errors are logged and end the playing state, as if the music had stopped.
// Without an audio device the file still plays, silently; a build without Qt Multimedia never
// plays. The media libraries are loaded on the first Play, so that a program starts without them
// (and runs, silently, on a machine that lacks them). All calls belong to the user-interface thread.

#include <functional>
#include <memory>
#include <string>

class QObject;

namespace platform {

class MusicPlayer {
public:
    enum class State {
        Stopped,  // nothing asked to play, or stopped
        Loading,  // a file was handed over and is being opened
        Playing,  // the file opened and plays (or loops)
        Failed,   // the file could not be opened or decoded
    };

    MusicPlayer();
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // The player the program's windows share; made on its first call.
    static MusicPlayer& Shared();

    // Starts the file from its beginning, replacing what played; false when the path is not an
    // existing file or this build has no media player. Opening goes on after the answer: a file
    // that cannot be decoded ends in Failed. The first time, the media framework is loaded only
    // once the caller's event is handled, so a window that starts its music as it shows is drawn
    // and answers the mouse first; a machine without it ends the file in Failed.
    bool Play(const std::string& path);
    void Stop();

    // Playing: a file was started and has neither failed nor been stopped.
    bool IsPlaying() const { return m_state == State::Loading || m_state == State::Playing; }
    State GetState() const;
    const std::string& CurrentFile() const { return m_file; }
    // How often the current file reached its end and started again.
    int Rounds() const { return m_rounds; }
    // Told with the player's message when the file fails.
    void SetErrorHandler(std::function<void(const std::string&)> handler) {
        m_onError = std::move(handler);
    }

private:
    struct Backend;
    void MakeBackend();
    void StartCurrentFile();
    void OnFailed(const std::string& message);

    std::unique_ptr<Backend> m_backend;  // made after the first Play, kept until the end
    // Owns the call that makes the backend once the caller's event is done; going with the
    // player, it takes a call still waiting along.
    std::unique_ptr<QObject> m_deferred;
    State m_state = State::Stopped;
    std::string m_file;
    int m_rounds = 0;
    std::function<void(const std::string&)> m_onError;
};

}  // namespace platform
