/*
 * Splits [0, count) into contiguous bands and runs each on its own std::thread, while the calling
 * thread takes the first band and any bands no thread could be started for. The band count is the
 * smallest of the thread count, the total work divided by kMinWorkPerBand, and the item count.
 */
#include "editor/image/ParallelRows.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// 0 means no limit was set, so EffectThreadCount falls back to the core count.
std::atomic<int> g_threadLimit{0};

// Below this much work a band is not worth a thread of its own.
constexpr int64_t kMinWorkPerBand = 1 << 16;

}  // namespace

void SetEffectThreadLimit(int threads) {
    g_threadLimit.store(std::max(threads, 0));
}

int EffectThreadCount() {
    const int limit = g_threadLimit.load();
    if (limit > 0)
        return limit;
    // hardware_concurrency may answer 0, and the max keeps at least one thread.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void ParallelBands(int32_t count, int64_t workPerItem,
                   const std::function<void(int32_t, int32_t)>& work) {
    if (count <= 0)
        return;
    const int64_t total = int64_t{count} * std::max<int64_t>(workPerItem, 1);
    // With 1000 rows of 4000 units each, 4,000,000 / 65536 gives 61 bands by work, so on 8 cores 8
    // bands run.
    const int64_t byWork = std::max<int64_t>(1, total / kMinWorkPerBand);
    const int bands = static_cast<int>(std::min<int64_t>({EffectThreadCount(), byWork, count}));
    if (bands <= 1) {
        work(0, count);
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(size_t(bands - 1));
    // bandStart(bands) is count, so the bands meet without gaps: count 10 in 3 bands starts them
    // at 0, 3 and 6, ending at 10.
    const auto bandStart = [&](int band) { return int32_t(int64_t{count} * band / bands); };
    int started = 1;
    try {
        for (; started < bands; ++started) {
            workers.emplace_back(work, bandStart(started), bandStart(started + 1));
        }
    } catch (const std::system_error&) {
        // No thread to be had: the calling thread does the bands that found none.
    }
    work(0, bandStart(1));
    // When starting a thread failed at band `started`, this one call covers that band and all
    // after it.
    if (started < bands)
        work(bandStart(started), count);
    // Every worker is joined before returning, so `work` and whatever it captures outlive all its
    // calls.
    for (std::thread& worker : workers) worker.join();
}
