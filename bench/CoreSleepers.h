#pragma once
// What the machine alone does to a core: one thread pinned to each core this process may run on,
// that only sleeps a few milliseconds at a time and notes how late each wake-up came. On a busy
// machine a wake-up waits for the busy loops' turns on that core; on a virtual machine whose every
// core is busy the host may also hold a whole core back for a hundred milliseconds, and whatever
// sleeps or runs on that core meanwhile, a GUI thread's timer too, waits with it while the other
// cores go on. A GUI thread's stall is held against the cores it was on over it.

#include <poll.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace bench {

class CoreSleepers {
public:
    using Clock = std::chrono::steady_clock;

    explicit CoreSleepers(int sleepMs) : sleepMs_(sleepMs) {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
            for (int core = 0; core < CPU_SETSIZE; ++core)
                if (CPU_ISSET(core, &allowed))
                    cores_.push_back(std::make_unique<Core>(core));
    }
    CoreSleepers(const CoreSleepers&) = delete;
    CoreSleepers& operator=(const CoreSleepers&) = delete;
    ~CoreSleepers() { Stop(); }

    // Starts a sleeper on every core, unless they run; the wake-ups noted so far are forgotten.
    void Start() {
        if (running_)
            return;
        running_ = true;
        for (auto& core : cores_) {
            core->wakes.clear();
            core->thread = std::thread([this, c = core.get()] { Sleep(*c); });
        }
    }
    void Stop() {
        running_ = false;
        for (auto& core : cores_)
            if (core->thread.joinable())
                core->thread.join();
    }

    // The latest wake-up on any of `cores` whose sleep overlapped [from, to], in microseconds: a
    // wake-up still late when the stretch ended counts too. Read once the sleepers stopped.
    int64_t LatestWakeOver(std::initializer_list<int> cores, Clock::time_point from,
                           Clock::time_point to) const {
        int64_t latest = 0;
        for (const auto& c : cores_)
            if (std::find(cores.begin(), cores.end(), c->number) != cores.end())
                for (const Wake& wake : c->wakes)
                    if (wake.woke >= from && wake.slept <= to)
                        latest = std::max(latest, wake.lateUs);
        return latest;
    }
    // The latest wake-up on any core, in microseconds.
    int64_t LatestWake() const {
        int64_t latest = 0;
        for (const auto& c : cores_)
            for (const Wake& wake : c->wakes) latest = std::max(latest, wake.lateUs);
        return latest;
    }

private:
    struct Wake {
        Clock::time_point slept, woke;
        int64_t lateUs;
    };
    struct Core {
        explicit Core(int n) : number(n) {}
        int number;
        std::thread thread;
        std::vector<Wake> wakes;  // its thread's alone while it runs
    };

    void Sleep(Core& core) {
        cpu_set_t only;
        CPU_ZERO(&only);
        CPU_SET(core.number, &only);
        sched_setaffinity(0, sizeof only, &only);
        core.wakes.reserve(4096);
        while (running_) {
            const auto before = Clock::now();
            ::poll(nullptr, 0, sleepMs_);
            const auto now = Clock::now();
            const int64_t late =
                std::chrono::duration_cast<std::chrono::microseconds>(now - before).count() -
                int64_t{sleepMs_} * 1000;
            core.wakes.push_back({before, now, late});
        }
    }

    const int sleepMs_;
    std::atomic<bool> running_{false};
    std::vector<std::unique_ptr<Core>> cores_;
};

}  // namespace bench
