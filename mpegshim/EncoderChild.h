#pragma once
// One encoder program run as a child of the MPEG libraries: its messages go to a log file, its
// input (when asked for) comes through a pipe this side writes, and the caller's cancel flag
// ends it by its pid while it runs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mpegshim/MpegShim.h"
#include "platform/Process.h"

class CEncoderChild {
public:
    explicit CEncoderChild(const MpegShimCallbacks* callbacks) : m_callbacks(callbacks) {}
    ~CEncoderChild();
    CEncoderChild(const CEncoderChild&) = delete;
    CEncoderChild& operator=(const CEncoderChild&) = delete;

    // Starts the program (found on PATH, run by its absolute path) with the arguments; with
    // `withInput` its standard input is a pipe fed by Write. False when it could not start.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               bool withInput, const char* logFile);
    // Writes all bytes to the child's input; false when the child went away or the user
    // cancelled (the child is then ended).
    bool Write(const uint8_t* bytes, size_t size);
    // Closes the input and waits for the end, ending the child when the user cancels meanwhile.
    // True only for exit code 0 without a cancel.
    bool Finish();

    bool Cancelled() const;

private:
    const MpegShimCallbacks* m_callbacks;
    std::optional<platform::ChildProcess> m_child;
    int m_input = -1;
    bool m_ended = false;
};
