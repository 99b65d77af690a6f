// A disk with room for one new form at a time: once a file of the walk met a want of room, the
// walk writes one file at a time. The walk's last round (each file that met it tried once more,
// alone) would hide a walk that went on with all its workers: its files get through in the end
// all the same. So the test counts the files that met a want of room.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "protector/ProtectedFile.h"
#include "protector/WalkFlush.h"
#include "tests/common/WaitLimits.h"
#include "tests/protector/WalkFixture.h"

namespace {

using namespace walktest;

// Whether every other thread of this process is asleep (waiting on a lock, a condition, a pipe):
// none of them is on its way to a flush.
bool OthersAsleep() {
    const auto self = static_cast<pid_t>(syscall(SYS_gettid));
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == std::to_string(self))
            continue;
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const size_t end = line.rfind(')');
        if (end == std::string::npos || end + 2 >= line.size())
            continue;  // ended meanwhile
        const char state = line[end + 2];
        if (state == 'R' || state == 'D')
            return false;
    }
    return true;
}

// Stands in for a disk with room for one new form at a time: a flush that finds another one
// under way fails for want of room. A flush first waits until another one comes or no other
// thread could bring one, so two files written at once always meet.
class RoomForOne {
public:
    RoomForOne() {
        SetProtectorWalkFlusher([this](const std::vector<int>&) { return Flush(); });
    }
    ~RoomForOne() { SetProtectorWalkFlusher({}); }
    RoomForOne(const RoomForOne&) = delete;
    RoomForOne& operator=(const RoomForOne&) = delete;

    int Met() {
        std::lock_guard lock(m_mutex);
        return m_met;
    }

private:
    bool Flush() {
        std::unique_lock lock(m_mutex);
        ++m_underWay;
        m_changed.notify_all();
        const auto limit =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(testenv::kEventLimitMs);
        while (m_underWay == 1 && std::chrono::steady_clock::now() < limit) {
            lock.unlock();
            const bool asleep = OthersAsleep();
            lock.lock();
            if (asleep && m_underWay == 1)
                break;
            m_changed.wait_for(lock, std::chrono::milliseconds(1));
        }
        const bool alone = m_underWay == 1;
        --m_underWay;
        if (alone)
            return true;
        ++m_met;
        errno = ENOSPC;
        return false;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_underWay = 0;
    int m_met = 0;
};

TEST_F(ProtectorWalkTest, AfterAWantOfRoomTheWalkWritesOneFileAtATime) {
    constexpr int kWorkers = 4, kPhotos = 32;
    WalkThreads threads(kWorkers);
    for (int n = 0; n < kPhotos; ++n)
        Put("p" + std::to_string(n) + ".jpg", PatternBytes(40000, static_cast<char>('a' + n % 26)));
    for (const bool encrypt : {true, false}) {
        SCOPED_TRACE(encrypt ? "logout" : "login");
        RoomForOne disk;
        std::vector<WalkFailure> failures;
        ASSERT_TRUE(
            ProtectFolderTree(account_, folder_, encrypt, nullptr, nullptr, kWorkers, &failures));
        EXPECT_TRUE(failures.empty()) << CauseText(failures.front());
        // Only the files under way about when room first ran out meet it (one wave of the
        // workers, two at the most); every later one is written alone.
        EXPECT_LE(disk.Met(), 2 * kWorkers) << "files that met a full disk";
    }
    for (int n = 0; n < kPhotos; ++n)
        EXPECT_TRUE(ReadFile(Path("p" + std::to_string(n) + ".jpg")) ==
                    PatternBytes(40000, static_cast<char>('a' + n % 26)))
            << n;
}

}  // namespace
