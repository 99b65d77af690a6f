#include "albumview/CurlBandWorkers.h"

#include <chrono>
#include <system_error>

namespace {

// How long the caller spins for the helpers' last bands before it sleeps on them: several
// bands' time, a small part of a frame's.
constexpr std::chrono::microseconds kCurlSpinWait{500};

}  // namespace

void CurlBandWorkers::StartHelpers(int helpers) {
    // Starting is only done while no frame is open, so a new helper never meets half a frame.
    while (static_cast<int>(m_threads.size()) < helpers) {
        try {
            m_threads.emplace_back([this] { Help(); });
        } catch (const std::system_error&) {
            break;  // the machine gives no more threads: the ones there draw
        }
    }
}

void CurlBandWorkers::Run(int bands, int helpers, const std::function<void(int)>& draw) {
    if (bands <= 0)
        return;
    if (helpers > 0 && bands > 1)
        StartHelpers(helpers);
    if (helpers <= 0 || m_threads.empty() || bands == 1) {
        for (int band = 0; band < bands; ++band) draw(band);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_draw = &draw;
        m_bands = bands;
        m_next.store(0, std::memory_order_relaxed);
        m_open = true;
        ++m_frame;
    }
    m_wake.notify_all();
    for (int band; (band = m_next.fetch_add(1, std::memory_order_relaxed)) < bands;) draw(band);
    // Every band is taken. Closing the frame keeps late helpers out of it; the ones inside
    // finish the bands they took, which takes about as long as drawing one band. That short a
    // wait is spun out: a thread that went to sleep on it can take a millisecond and more to be
    // woken where the processors are virtual. Their pixels are seen here through the acquiring
    // load or the mutex.
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    const auto spinUntil = std::chrono::steady_clock::now() + kCurlSpinWait;
    while (m_busy.load(std::memory_order_acquire) != 0 &&
           std::chrono::steady_clock::now() < spinUntil)
        std::this_thread::yield();
    std::unique_lock lock(m_mutex);
    m_left.wait(lock, [this] { return m_busy.load(std::memory_order_relaxed) == 0; });
    m_draw = nullptr;
}

void CurlBandWorkers::Help() {
    unsigned seen = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || (m_open && m_frame != seen); });
        if (m_stop)
            return;
        seen = m_frame;
        m_busy.fetch_add(1, std::memory_order_relaxed);
        const std::function<void(int)>& draw = *m_draw;
        const int bands = m_bands;
        lock.unlock();
        for (int band; (band = m_next.fetch_add(1, std::memory_order_relaxed)) < bands;) draw(band);
        lock.lock();
        if (m_busy.fetch_sub(1, std::memory_order_acq_rel) == 1)
            m_left.notify_one();
    }
}

void CurlBandWorkers::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) thread.join();
    m_threads.clear();
    std::lock_guard lock(m_mutex);
    m_stop = false;
}
