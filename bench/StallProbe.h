#pragma once
// The longest time the GUI thread stays away from its event loop: a timer due every few
// milliseconds notes the gap between two of its turns (a timer due at once would spin the
// thread on a core the workers need). Well under the 50 ms a stall may last.

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdint>

namespace bench {

class StallProbe {
public:
    static constexpr int kProbeMs = 5;

    StallProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max<int64_t>(longest_, sinceLastTurn_.restart());
        });
    }
    // From now on; the longest gap so far is kept.
    void Start() {
        sinceLastTurn_.start();
        timer_.start(kProbeMs);
    }
    // Ends the measure with the gap up to now; answers the longest gap in milliseconds.
    int64_t Stop() {
        if (timer_.isActive()) {
            longest_ = std::max<int64_t>(longest_, sinceLastTurn_.elapsed());
            timer_.stop();
        }
        return longest_;
    }

private:
    QTimer timer_;
    QElapsedTimer sinceLastTurn_;
    int64_t longest_ = 0;
};

}  // namespace bench
