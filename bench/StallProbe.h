#pragma once
// The longest time the GUI thread stays away from its event loop: a timer due every few
// milliseconds notes the gap between two of its turns (a timer due at once would spin the
// thread on a core the workers need). Well under the 50 ms a stall may last. The thread's
// processor time, its time ready to run without a core and its context switches over the
// longest gap tell work done on it from waiting for a core on a busy machine and from sleeping
// (on a lock, the disk, or the event loop itself). Beside it a thread on each core only sleeps
// as long at a time (CoreSleepers.h): how late those on the cores the GUI thread was on woke up
// over its longest gap is what the machine alone did there, told apart from what the program did.

#include <benchmark/benchmark.h>

#include "bench/CoreSleepers.h"

#include <QElapsedTimer>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace bench {

class StallProbe {
public:
    static constexpr int kProbeMs = 5;

    // What the GUI thread did over its longest gap.
    struct Gap {
        int64_t ms = 0;
        double cpuMs = 0;      // its own processor time
        double readyMs = 0;    // ready to run, waiting for a core
        long waits = 0;        // waits it entered itself
        long preempted = 0;    // times the system took the processor away
        double machineMs = 0;  // the latest a sleeper on its cores woke up over the same stretch
    };

    StallProbe()
        : schedstat_(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)),
          sleepers_(kProbeMs) {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Turn(sinceLastTurn_.restart()); });
    }
    // From now on; the longest gap so far is kept.
    void Start() {
        longestChanged_ = false;
        sinceLastTurn_.start();
        atLastTurn_ = Now();
        coreAtLastTurn_ = sched_getcpu();
        timer_.start(kProbeMs);
        sleepers_.Start();
    }
    // Ends the measure with the gap up to now; answers the longest gap in milliseconds.
    int64_t Stop() {
        if (timer_.isActive()) {
            Turn(sinceLastTurn_.elapsed());
            timer_.stop();
        }
        sleepers_.Stop();
        if (longestChanged_) {
            const int64_t lateUs = sleepers_.LatestWakeOver({longestCores_[0], longestCores_[1]},
                                                            longestFrom_, longestTo_);
            longest_.machineMs = static_cast<double>(lateUs) / 1e3;
        }
        longestChanged_ = false;
        machineLateUs_ = std::max(machineLateUs_, sleepers_.LatestWake());
        return longest_.ms;
    }
    const Gap& Longest() const { return longest_; }
    // The latest a wake-up of a sleeper on any core came, in milliseconds, over every measure.
    double MachineLateMs() const { return static_cast<double>(machineLateUs_) / 1e3; }
    ~StallProbe() {
        if (schedstat_ >= 0)
            ::close(schedstat_);
    }
    StallProbe(const StallProbe&) = delete;
    StallProbe& operator=(const StallProbe&) = delete;

private:
    struct Usage {
        double cpuMs = 0, readyMs = 0;
        long waits = 0, preempted = 0;
    };
    // The thread's time on a run queue so far ("run_delay" of its schedstat), in milliseconds.
    double ReadyMs() const {
        char text[128] = {};
        if (schedstat_ < 0 || ::pread(schedstat_, text, sizeof text - 1, 0) <= 0)
            return 0;
        unsigned long long running = 0, waiting = 0;
        return std::sscanf(text, "%llu %llu", &running, &waiting) == 2
                   ? static_cast<double>(waiting) / 1e6
                   : 0;
    }
    Usage Now() const {
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return {static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6,
                ReadyMs(), usage.ru_nvcsw, usage.ru_nivcsw};
    }
    void Turn(int64_t gap) {
        const Usage now = Now();
        const int core = sched_getcpu();
        if (gap > longest_.ms) {
            longest_ = {gap, now.cpuMs - atLastTurn_.cpuMs, now.readyMs - atLastTurn_.readyMs,
                        now.waits - atLastTurn_.waits, now.preempted - atLastTurn_.preempted};
            longestTo_ = std::chrono::steady_clock::now();
            longestFrom_ = longestTo_ - std::chrono::milliseconds(gap);
            longestCores_[0] = coreAtLastTurn_;
            longestCores_[1] = core;
            longestChanged_ = true;
        }
        atLastTurn_ = now;
        coreAtLastTurn_ = core;
    }

    const int schedstat_;
    QTimer timer_;
    QElapsedTimer sinceLastTurn_;
    Usage atLastTurn_;
    Gap longest_;
    int coreAtLastTurn_ = -1;
    CoreSleepers sleepers_;
    int64_t machineLateUs_ = 0;
    // The longest gap's stretch, and the cores the GUI thread was on as it began and ended.
    std::chrono::steady_clock::time_point longestFrom_, longestTo_;
    int longestCores_[2] = {-1, -1};
    bool longestChanged_ = false;  // the longest gap is this measure's
};

// Ends the probe and writes its longest gap, and what the GUI thread did over it, as the row's
// counters.
inline void ReportLongestStall(benchmark::State& state, StallProbe& probe) {
    state.counters["longest_gui_stall_ms"] = static_cast<double>(probe.Stop());
    state.counters["longest_gui_stall_cpu_ms"] = probe.Longest().cpuMs;
    state.counters["longest_gui_stall_ready_ms"] = probe.Longest().readyMs;
    state.counters["longest_gui_stall_waits"] = static_cast<double>(probe.Longest().waits);
    state.counters["longest_gui_stall_preemptions"] =
        static_cast<double>(probe.Longest().preempted);
    state.counters["machine_late_ms"] = probe.MachineLateMs();
    state.counters["longest_gui_stall_machine_ms"] = probe.Longest().machineMs;
}

}  // namespace bench
