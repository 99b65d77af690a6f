#include "platform/RunWithin.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Without pidfds (kernels before 5.3) the end is looked for this often.
constexpr int kEndLookMs = 50;
// What is read of the output once the program ended: a process it left may write on forever.
constexpr size_t kDrainLimit = 64 * 1024;

int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Keeps the first bytes of what the program writes and reads (and drops) the rest, so that a
// talkative program never blocks on a full pipe.
class OutputReader {
public:
    explicit OutputReader(int fd) : fd_(fd) {}
    ~OutputReader() {
        if (fd_ >= 0)
            close(fd_);
    }
    int Fd() const { return fd_; }
    enum class Read { Some, NoneYet, Ended };
    // Reads what is there.
    Read ReadSome(std::string& kept) {
        char buffer[4096];
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got < 0)
            return errno == EINTR || errno == EAGAIN ? Read::NoneYet : End();
        if (got == 0)
            return End();
        const size_t room = ProcessEnd::kOutputKept - std::min(kept.size(), ProcessEnd::kOutputKept);
        kept.append(buffer, std::min(room, static_cast<size_t>(got)));
        return Read::Some;
    }
    // What is there now, without waiting for more.
    void Drain(std::string& kept) {
        if (fd_ < 0)
            return;
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
        for (size_t read = 0; read < kDrainLimit; read += 4096)
            if (ReadSome(kept) != Read::Some)
                break;
    }

private:
    Read End() {
        close(fd_);
        fd_ = -1;
        return Read::Ended;
    }
    int fd_;
};

enum class Waited { Ended, OverTime, Stopped };

// Waits for the end of `child`, reading its output meanwhile.
Waited WaitForTheEnd(ChildProcess& child, OutputReader& output, std::string& kept, Clock::time_point deadline,
                     const RunStop* stop) {
    const int pidFd = OpenPidFd(child.Pid());
    Waited waited = Waited::OverTime;
    for (;;) {
        if (pidFd < 0 && !child.Running()) {
            waited = Waited::Ended;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd fds[3] = {{output.Fd(), POLLIN, 0}, {pidFd, POLLIN, 0}, {stop ? stop->WaitableFd() : -1, POLLIN, 0}};
        const int timeout = pidFd < 0 ? std::min<int>(static_cast<int>(left), kEndLookMs) : static_cast<int>(left);
        if (poll(fds, 3, timeout) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[2].revents != 0) {
            waited = Waited::Stopped;
            break;
        }
        if (fds[0].revents != 0)
            output.ReadSome(kept);  // at its end the reader closes it, and poll passes it by
        if (fds[1].revents != 0) {
            waited = Waited::Ended;
            break;
        }
    }
    if (pidFd >= 0)
        close(pidFd);
    return waited;
}

}  // namespace

RunStop::RunStop() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

RunStop::~RunStop() {
    if (fd_ >= 0)
        close(fd_);
}

void RunStop::Stop() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
}

ProcessEnd RunWithin(const std::vector<std::string>& argv, int limitMs, const RunStop* stop) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::optional<ChildProcess> child = StartProcessInOwnGroup(argv, {nothing, pipeFds[1]});
    close(pipeFds[1]);
    if (nothing >= 0)
        close(nothing);
    OutputReader output(pipeFds[0]);
    if (!child)
        return {};
    std::string kept;
    const Waited waited = WaitForTheEnd(*child, output, kept, deadline, stop);
    if (waited != Waited::Ended)
        kill(-child->Pid(), SIGKILL);  // the group is there while its leader is not reaped
    ProcessEnd end = child->WaitForEnd();
    if (waited == Waited::OverTime)
        end.how = ProcessEnd::How::OverTime;
    else if (waited == Waited::Stopped)
        end.how = ProcessEnd::How::Stopped;
    output.Drain(kept);
    end.output = std::move(kept);
    return end;
}

}  // namespace platform
