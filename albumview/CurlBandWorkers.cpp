#include "albumview/CurlBandWorkers.h"

#include <system_error>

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
    if (m_threads.empty() || bands == 1) {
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
    // finish the bands they took. Their pixels are seen here through the mutex.
    std::unique_lock lock(m_mutex);
    m_open = false;
    m_left.wait(lock, [this] { return m_busy == 0; });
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
        ++m_busy;
        const std::function<void(int)>& draw = *m_draw;
        const int bands = m_bands;
        lock.unlock();
        for (int band; (band = m_next.fetch_add(1, std::memory_order_relaxed)) < bands;) draw(band);
        lock.lock();
        if (--m_busy == 0)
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
