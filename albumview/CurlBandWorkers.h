#pragma once
// Helper threads that draw the bands of a page-turn frame beside the thread that asks for it.
// They are started on the first frame that wants them and then sleep between frames, so a frame
// pays for waking them, never for starting a thread. Which thread draws which band is decided
// as the bands are taken, so a helper the machine keeps waiting costs at most the band it took;
// the bands must therefore give the same pixels in any order.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CurlBandWorkers {
public:
    CurlBandWorkers() = default;
    ~CurlBandWorkers() { Stop(); }
    CurlBandWorkers(const CurlBandWorkers&) = delete;
    CurlBandWorkers& operator=(const CurlBandWorkers&) = delete;

    // Calls draw(band) once for each band in [0, bands) and returns when all are drawn: the
    // calling thread draws too, and with `helpers` above 0 the helper threads take bands beside
    // it: `helpers` of them are started when first wanted, and any started for an earlier Run
    // join as well. With none wanted, or none to be had, the calling thread draws them all. Not
    // for several callers at once.
    void Run(int bands, int helpers, const std::function<void(int)>& draw);

    // Ends the helper threads; a later Run starts them again.
    void Stop();

    // Helper threads running now.
    int Helpers() const { return static_cast<int>(m_threads.size()); }

private:
    void StartHelpers(int helpers);
    void Help();

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;  // a frame's bands are open, or the helpers are to stop
    std::condition_variable m_left;  // the last helper left a frame
    // Guarded by m_mutex:
    unsigned m_frame = 0;  // counts the Runs, so that a helper joins each at most once
    bool m_open = false;   // a helper may still join the current frame
    bool m_stop = false;
    // Helpers inside the current frame; changed under m_mutex, read without it by the caller
    // waiting for the last band.
    std::atomic<int> m_busy{0};
    const std::function<void(int)>* m_draw = nullptr;
    int m_bands = 0;
    // The next band nobody has taken yet.
    std::atomic<int> m_next{0};
};
