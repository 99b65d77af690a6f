/*
 * Runs one encoder program as a child process and feeds it. Start finds the program, sends its
 * output to the log file and, when input is wanted, makes a close-on-exec pipe whose write end
 * becomes non-blocking. Write pushes bytes through that pipe in poll slices and checks the cancel
 * callback between them. Finish closes the pipe so the child sees the end of its input, then polls
 * until the child exits or the user cancels. The destructor closes a pipe still open and ends a
 * child whose end Finish never saw.
 */
#include "mpegshim/EncoderChild.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

// One poll slice is the longest Write waits before it checks the cancel flag again; Finish sleeps
// half of it between its checks.
constexpr int kPollMilliseconds = 100;

// A pipe whose reader died raises SIGPIPE, which would end the whole program: the signal is
// held back for this thread during the write and a pending one is taken away, so the write
// just answers EPIPE.
ssize_t WriteWithoutSigpipe(int fd, const uint8_t* bytes, size_t size) {
    sigset_t pipeOnly, previous;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    const ssize_t written = write(fd, bytes, size);
    const int savedError = errno;
    // While SIGPIPE is blocked, one raised by this write stays pending; draining it with a zero
    // timeout keeps it from firing when the old mask comes back.
    if (written < 0 && savedError == EPIPE) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeOnly, nullptr, &now) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // The mask and wait calls may change errno, so the caller would otherwise read their error
    // instead of the write's.
    errno = savedError;
    return written;
}

}  // namespace

CEncoderChild::~CEncoderChild() {
    if (m_input >= 0)
        close(m_input);
    if (m_child && !m_ended) {
        m_child->Terminate();
        m_child->Wait();
    }
}

bool CEncoderChild::Cancelled() const {
    return m_callbacks && m_callbacks->cancelled && m_callbacks->cancelled(m_callbacks->context);
}

bool CEncoderChild::Start(const std::string& program, const std::vector<std::string>& arguments,
                          bool withInput, const char* logFile) {
    const std::optional<std::string> path = platform::FindProgram(program);
    if (!path)
        return false;
    std::vector<std::string> argv{*path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int pipeEnds[2] = {-1, -1};
    if (withInput && pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    const int log = open(logFile && *logFile ? logFile : "/dev/null",
                         O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    platform::ChildStreams streams;
    streams.input = withInput ? pipeEnds[0] : -1;
    streams.output = log;
    if (std::optional<platform::ChildProcess> started = platform::StartProcess(argv, "", streams))
        m_child.emplace(std::move(*started));
    if (log >= 0)
        close(log);
    if (withInput) {
        // The parent keeps only the write end, so the child sees the end of its input once that
        // end closes. A write after the child is gone gets EPIPE rather than blocking.
        close(pipeEnds[0]);
        if (m_child) {
            m_input = pipeEnds[1];
            // Written in slices so that a cancel is seen while the encoder is busy.
            fcntl(m_input, F_SETFL, fcntl(m_input, F_GETFL) | O_NONBLOCK);
        } else {
            close(pipeEnds[1]);
        }
    }
    return m_child.has_value();
}

bool CEncoderChild::Write(const uint8_t* bytes, size_t size) {
    while (size > 0) {
        if (Cancelled())
            return false;
        pollfd ready{m_input, POLLOUT, 0};
        const int polled = poll(&ready, 1, kPollMilliseconds);
        if (polled < 0 && errno != EINTR)
            return false;
        // A timeout or an interrupted poll goes round again, so the cancel flag is looked at every
        // slice.
        if (polled <= 0)
            continue;
        if (ready.revents & (POLLERR | POLLHUP))
            return false;  // the encoder stopped reading
        const ssize_t written = WriteWithoutSigpipe(m_input, bytes, size);
        if (written < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool CEncoderChild::Finish() {
    if (m_input >= 0) {
        close(m_input);
        m_input = -1;
    }
    if (!m_child)
        return false;
    while (m_child->Running()) {
        if (Cancelled()) {
            m_child->Terminate();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds / 2));
    }
    const std::optional<int> code = m_child->Wait();
    m_ended = true;
    // A cancel that comes after a clean exit still counts as a failure.
    return code == 0 && !Cancelled();
}
