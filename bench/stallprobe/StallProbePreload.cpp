// Preloaded into a program that a benchmark starts (LD_PRELOAD), to see from outside how long its
// GUI thread stays away from its event loop in its first seconds, without a line of the program
// knowing it. As the application object is made, a timer due every few milliseconds starts on
// the GUI thread; every gap between two of its turns longer than kReportedMs is written, as
// "<start ns> <end ns> <processor ns> <ready ns> <core> <core>" (the monotonic clock; the thread's
// own processor time over the gap, its time ready to run without a core, and the cores it was on
// as the gap began and ended), to the descriptor MNEMORA_STALL_PROBE_FD names,
// until MNEMORA_STALL_PROBE_SECONDS after the application object was made, or until the
// descriptor MNEMORA_STALL_PROBE_END_FD names reads its end (the benchmark closed its side);
// then "first <ns>" (the loop's first turn), "end", and the descriptor is closed. The benchmark
// lays the gaps beside the moment the first window showed, or the steps it drove.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kProbeMs = 5;  // well under the 50 ms a stall may last
constexpr int64_t kReportedMs = 10;

int64_t NsOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

int64_t NowNs() { return NsOf(CLOCK_MONOTONIC); }

// The thread's time on a run queue so far ("run_delay" of its schedstat): a gap it spent
// waiting for a core is the machine's load, not the program's work.
int64_t ReadyNs(int schedstat) {
    char text[128] = {};
    unsigned long long running = 0, waiting = 0;
    if (schedstat < 0 || ::pread(schedstat, text, sizeof text - 1, 0) <= 0 ||
        std::sscanf(text, "%llu %llu", &running, &waiting) != 2)
        return 0;
    return static_cast<int64_t>(waiting);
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
    GapProbe(int fd, int64_t untilNs, int endFd)
        : m_fd(fd), m_schedstat(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)), m_untilNs(untilNs),
          m_lastTurnNs(NowNs()), m_lastCpuNs(NsOf(CLOCK_THREAD_CPUTIME_ID)), m_lastReadyNs(ReadyNs(m_schedstat)) {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Turn(); });
        m_timer.start(kProbeMs);
        if (endFd >= 0) {
            // Readable once the benchmark closes its side: the probe ends at once.
            m_end = new QSocketNotifier(endFd, QSocketNotifier::Read, this);
            QObject::connect(m_end, &QSocketNotifier::activated, this, [this, endFd] {
                m_end->setEnabled(false);
                ::close(endFd);
                Finish();
            });
        }
    }

private:
    void Turn() {
        const int64_t now = NowNs();
        const int64_t cpu = NsOf(CLOCK_THREAD_CPUTIME_ID), ready = ReadyNs(m_schedstat);
        const int core = sched_getcpu();
        if (m_firstTurnNs == 0)
            m_firstTurnNs = now;
        if (now - m_lastTurnNs > kReportedMs * 1000000)
            m_gaps += std::to_string(m_lastTurnNs) + " " + std::to_string(now) + " " +
                      std::to_string(cpu - m_lastCpuNs) + " " + std::to_string(ready - m_lastReadyNs) + " " +
                      std::to_string(m_lastCore) + " " + std::to_string(core) + "\n";
        m_lastTurnNs = now;
        m_lastCore = core;
        m_lastCpuNs = cpu;
        m_lastReadyNs = ready;
        if (now >= m_untilNs)
            Finish();
    }
    void Finish() {
        if (m_fd < 0)
            return;
        // Written only at the end: writing as it goes would be work of its own on the thread.
        m_timer.stop();
        WriteAll(m_fd, m_gaps + "first " + std::to_string(m_firstTurnNs) + "\nend\n");
        ::close(m_fd);
        m_fd = -1;
        if (m_schedstat >= 0)
            ::close(m_schedstat);
        deleteLater();
    }

    QTimer m_timer;
    QSocketNotifier* m_end = nullptr;
    int m_fd;
    int m_schedstat;
    int64_t m_untilNs;
    int64_t m_firstTurnNs = 0;
    int64_t m_lastTurnNs, m_lastCpuNs, m_lastReadyNs;
    int m_lastCore = sched_getcpu();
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
    const int endFd = NumberFrom("MNEMORA_STALL_PROBE_END_FD");
    // For this program alone: what it starts in turn is not probed, nor holds the descriptors.
    unsetenv("MNEMORA_STALL_PROBE_FD");
    unsetenv("MNEMORA_STALL_PROBE_END_FD");
    unsetenv("LD_PRELOAD");
    if (fd < 3 || seconds < 0)
        return;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    if (endFd >= 3)
        ::fcntl(endFd, F_SETFD, FD_CLOEXEC);
    new GapProbe(fd, NowNs() + int64_t{seconds} * 1000000000, endFd >= 3 ? endFd : -1);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
