/*
 * Takes one frame of a video by running a helper program from the program folder with the video
 * path and the wanted size. The helper's standard output is read as a binary PPM under a deadline
 * and decoded into an RGB image. GrabVideoFrame spawns and reaps the helper, ReadUntilClosed
 * collects its output, and ReadPpm with ReadPpmNumber parses the header and copies the rows. A
 * failure at any step gives a null image.
 */
#include "platform/VideoFrame.h"

#include "platform/Paths.h"
#include "platform/ReadWithin.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace platform {
namespace {

// Reads everything the child writes until it closes the pipe or the deadline passes; false
// on the deadline.
bool ReadUntilClosed(int fd, QByteArray& out, std::chrono::steady_clock::time_point deadline) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ReadWithin(fd, buffer, sizeof buffer, deadline);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        out.append(buffer, got);
        // A frame is small; a helper that writes without end is as bad as one that hangs.
        if (out.size() > 64 * 1024 * 1024)
            return false;
    }
}

// Skips blanks and comments of a PPM header and reads one decimal number.
bool ReadPpmNumber(const QByteArray& bytes, qsizetype& at, int& value) {
    while (at < bytes.size()) {
        const char c = bytes[at];
        if (c == '#') {
            while (at < bytes.size() && bytes[at] != '\n')
                ++at;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
        } else {
            break;
        }
    }
    qsizetype digits = 0;
    int64_t number = 0;
    // At most nine digits are taken, so number stays below 10^9 and the cast to int cannot
    // overflow.
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && digits < 9) {
        number = number * 10 + (bytes[at] - '0');
        ++at;
        ++digits;
    }
    value = static_cast<int>(number);
    return digits > 0;
}

}  // namespace

QImage ReadPpm(const QByteArray& bytes) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6')
        return {};
    qsizetype at = 2;
    int width = 0, height = 0, maxval = 0;
    if (!ReadPpmNumber(bytes, at, width) || !ReadPpmNumber(bytes, at, height) ||
        !ReadPpmNumber(bytes, at, maxval))
        return {};
    // The 8192 cap keeps need at most 8192*8192*3 = 201,326,592 bytes, and only maxval 255 (one
    // byte per sample) is accepted.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || maxval != 255 ||
        at >= bytes.size())
        return {};
    ++at;  // the one blank after maxval
    const qsizetype need = static_cast<qsizetype>(width) * height * 3;
    if (bytes.size() - at < need)
        return {};
    QImage image(width, height, QImage::Format_RGB888);
    // Rows are copied one at a time because a QImage scan line is padded to a multiple of four
    // bytes: width 5 gives 15 bytes of pixels in a 16-byte line.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + at + static_cast<qsizetype>(y) * width * 3,
                    static_cast<size_t>(width) * 3);
    return image;
}

QImage GrabVideoFrame(const std::string& path, int width, int height, int timeoutMs) {
    const std::string helper = ProgramFolder() + kVideoFrameProgram;
    if (access(helper.c_str(), X_OK) != 0)
        return {};
    // O_CLOEXEC keeps both pipe ends out of the child except as the duplicated stdout. The parent
    // closes its write end after spawning, so its read sees end of file once the helper exits.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string w = std::to_string(width), h = std::to_string(height);
    std::string arg0 = helper, arg1 = path;
    char* argv[] = {arg0.data(), arg1.data(), const_cast<char*>(w.c_str()),
                    const_cast<char*>(h.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return {};
    }
    QByteArray bytes;
    const bool complete = ReadUntilClosed(
        pipeFds[0], bytes, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs));
    close(pipeFds[0]);
    // On a timeout or oversized output the helper is killed, so the waitpid below cannot block.
    if (!complete)
        kill(pid, SIGKILL);
    int status = 0;
    // The child is reaped even after a kill, and the wait is retried only on EINTR.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return ReadPpm(bytes);
}

}  // namespace platform
