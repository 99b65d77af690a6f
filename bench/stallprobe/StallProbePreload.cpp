// Preloaded into a program that a benchmark starts (LD_PRELOAD), to see from outside how long its
// GUI thread stays away from its event loop in its first seconds, without a line of the program
// knowing it. As the application object is made, a timer due every few milliseconds starts on
// the GUI thread; every gap between two of its turns longer than kReportedMs is written, as
// "<start ns> <end ns>" on the monotonic clock, to the descriptor MNEMORA_STALL_PROBE_FD names,
// until MNEMORA_STALL_PROBE_SECONDS after the application object was made; then "end" and the
// descriptor is closed. The benchmark lays the gaps beside the moment the first window showed.
#include <QCoreApplication>
#include <QTimer>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kProbeMs = 5;  // well under the 50 ms a stall may last
constexpr int64_t kReportedMs = 10;

int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

class GapProbe : public QObject {
public:
    GapProbe(int fd, int64_t untilNs) : m_fd(fd), m_untilNs(untilNs), m_lastTurnNs(NowNs()) {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Turn(); });
        m_timer.start(kProbeMs);
    }

private:
    void Turn() {
        const int64_t now = NowNs();
        if (now - m_lastTurnNs > kReportedMs * 1000000)
            m_gaps += std::to_string(m_lastTurnNs) + " " + std::to_string(now) + "\n";
        m_lastTurnNs = now;
        if (now < m_untilNs)
            return;
        // Written only at the end: writing as it goes would be work of its own on the thread.
        m_timer.stop();
        WriteAll(m_fd, m_gaps + "end\n");
        ::close(m_fd);
        deleteLater();
    }

    QTimer m_timer;
    int m_fd;
    int64_t m_untilNs;
    int64_t m_lastTurnNs;
    std::string m_gaps;
};

int NumberFrom(const char* variable) {
    const char* given = std::getenv(variable);
    if (!given || !*given)
        return -1;
    char* end = nullptr;
    const long value = std::strtol(given, &end, 10);
    return *end == '\0' && value >= 0 && value < 100000 ? static_cast<int>(value) : -1;
}

void StartProbe() {
    const int fd = NumberFrom("MNEMORA_STALL_PROBE_FD");
    const int seconds = NumberFrom("MNEMORA_STALL_PROBE_SECONDS");
    // For this program alone: what it starts in turn is not probed, nor holds the descriptor.
    unsetenv("MNEMORA_STALL_PROBE_FD");
    unsetenv("LD_PRELOAD");
    if (fd < 3 || seconds < 0)
        return;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    new GapProbe(fd, NowNs() + int64_t{seconds} * 1000000000);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
