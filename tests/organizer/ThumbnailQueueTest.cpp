#include "organizer/ThumbnailQueue.h"

#include "platform/Paths.h"
#include "platform/VideoFrame.h"
#include "tests/common/Gate.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/organizer/OrganizerFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace {

using orgfixture::WaitFor;


RowPictureJob Job(const std::string& path, int mode = 1, int category = 0) {
    RowPictureJob job;
    job.path = path;
    job.mode = mode;
    job.category = category;
    return job;
}

// Waits, without running the GUI thread's events, until the queue's workers are done, so that
// a finished result is still on its way to the GUI thread.
void WaitUndelivered(const CThumbnailQueue& queue) {
    QElapsedTimer clock;
    clock.start();
    while (!queue.Idle() && clock.elapsed() < testenv::kEventLimitMs) QThread::msleep(5);
    // The worker hands the result over just after it counts itself idle.
    QThread::msleep(50);
}

// A queue of one worker makes its jobs in turn, and their results arrive in that order: once the
// picture of a row asked for last is here, the picture of every row asked for before it would be
// here too. Asks for that row (a photo of its own) and waits for it.
void WaitForALaterRow(CThumbnailQueue& queue, const std::string& folder, const std::vector<std::string>& delivered) {
    const std::string later = orgfixture::MakePhoto(folder, "later.jpg", 20, 15);
    queue.Push(Job(later), true);
    ASSERT_TRUE(WaitFor([&] { return std::count(delivered.begin(), delivered.end(), later) > 0; }));
}

TEST(ThumbnailQueue, ResultsArriveOnTheGuiThreadAndStaleOnesAreDropped) {
    const std::string folder = testenv::MakeTempFolder("queue");
    const std::string photo = orgfixture::MakePhoto(folder, "p.jpg", 200, 150);
    std::vector<std::string> delivered;
    bool onGuiThread = true;
    CThumbnailQueue queue(
        [&](const RowPictureResult& result) {
            onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            delivered.push_back(result.path);
        },
        nullptr, 1);
    queue.Push(Job(photo), false);
    ASSERT_TRUE(WaitFor([&] { return delivered.size() == 1; }));
    EXPECT_TRUE(onGuiThread);

    // A job of the generation before the restart is never delivered, also when its picture was
    // made before the restart and is on its way.
    queue.Push(Job(photo), true);
    WaitUndelivered(queue);
    queue.Restart();
    ASSERT_NO_FATAL_FAILURE(WaitForALaterRow(queue, folder, delivered));
    EXPECT_EQ(delivered, (std::vector<std::string>{photo, folder + "/later.jpg"}));
}

TEST(ThumbnailQueue, ARowAskedForAgainWhileWaitingOrBeingMadeIsMadeOnce) {
    // Every scroll or resize asks again for the rows in view that have no picture yet.
    const std::string folder = testenv::MakeTempFolder("queue");
    const std::string first = orgfixture::MakePhoto(folder, "first.jpg", 200, 150);
    const std::string second = orgfixture::MakePhoto(folder, "second.jpg", 200, 150);
    std::vector<std::string> delivered;
    std::map<std::string, int> made;
    CThumbnailQueue queue(
        [&](const RowPictureResult& result) {
            ++made[result.path];
            delivered.push_back(result.path);
        },
        nullptr, 1);
    queue.Push(Job(first), false);
    queue.Push(Job(second), false);
    for (int ask = 0; ask < 3; ++ask) {
        queue.Push(Job(first), true);
        queue.Push(Job(second), true);
    }
    ASSERT_NO_FATAL_FAILURE(WaitForALaterRow(queue, folder, delivered));
    EXPECT_EQ(made, (std::map<std::string, int>{{first, 1}, {second, 1}, {folder + "/later.jpg", 1}}));

    // After a restart the row is asked for anew, even while its old job is still being made.
    queue.Push(Job(first), true);
    queue.Restart();
    queue.Push(Job(first), true);
    ASSERT_TRUE(WaitFor([&] { return queue.Idle() && made[first] == 2; }));
}

TEST(ThumbnailQueue, ARowAskedForAgainWhileItsPictureIsOnItsWayIsMadeOnceUnlessItsFileChanged) {
    // On a busy machine a made picture may wait for the GUI thread while the rows in view are
    // asked for again: a second make would make the row change twice.
    const std::string folder = testenv::MakeTempFolder("queue");
    const std::string photo = orgfixture::MakePhoto(folder, "p.jpg", 200, 150);
    std::vector<std::string> delivered;
    CThumbnailQueue queue([&](const RowPictureResult& result) { delivered.push_back(result.path); }, nullptr, 1);
    queue.Push(Job(photo), true);
    WaitUndelivered(queue);
    queue.Push(Job(photo), true);
    ASSERT_NO_FATAL_FAILURE(WaitForALaterRow(queue, folder, delivered));
    EXPECT_EQ(delivered, (std::vector<std::string>{photo, folder + "/later.jpg"}));

    // A file that changed meanwhile is made again: the picture on its way shows the old file.
    delivered.clear();
    queue.Push(Job(photo), true);
    WaitUndelivered(queue);
    orgfixture::MakePhoto(folder, "p.jpg", 150, 200);
    queue.PushChangedFile(Job(photo));
    EXPECT_TRUE(WaitFor([&] { return std::count(delivered.begin(), delivered.end(), photo) == 2; }));
}

// A row asked for again while it is being made, at a moment a worker holds the workers' lock:
// the ask waits in the queue's inbox, and the row's picture arrives meanwhile. When the lock is
// free the ask is taken in while the row is still under way, and only then the make ends: the
// row is not made a second time.
TEST(ThumbnailQueue, ARowAskedForAgainWhileAWorkerHoldsTheLockIsMadeOnce) {
    const std::string folder = testenv::MakeTempFolder("queue");
    const std::string photo = orgfixture::MakePhoto(folder, "p.jpg", 200, 150);
    std::vector<std::string> delivered;
    CThumbnailQueue queue([&](const RowPictureResult& result) { delivered.push_back(result.path); }, nullptr, 1);
    queue.Push(Job(photo), true);
    // The worker has made the row and needs the lock no more for it; its picture is on its way,
    // or about to be: the GUI thread runs no events here.
    QElapsedTimer clock;
    clock.start();
    while (!queue.Idle() && clock.elapsed() < testenv::kEventLimitMs) QThread::msleep(1);
    ASSERT_TRUE(queue.Idle());

    testenv::Gate lockHeld;
    std::thread worker([&] {
        const std::unique_lock<std::mutex> hold = queue.HoldWorkersLock();
        lockHeld.Reach();
    });
    ASSERT_TRUE(lockHeld.WaitReached());
    queue.Push(Job(photo), true);
    const bool arrived = WaitFor([&] { return !delivered.empty(); });
    lockHeld.Open();
    worker.join();
    ASSERT_TRUE(arrived);
    ASSERT_NO_FATAL_FAILURE(WaitForALaterRow(queue, folder, delivered));
    EXPECT_EQ(delivered, (std::vector<std::string>{photo, folder + "/later.jpg"}));
}

// The threads of this process, by id.
std::set<std::string> Threads() {
    std::set<std::string> ids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(task.path().filename().string());
    return ids;
}

// Threads of this process whose nice value is `nice` (the 19th field of their stat line).
int ThreadsAtNice(int nice) {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The name in parentheses may hold blanks: fields are counted after its end.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 19 && fields >> field; ++i) {
        }
        count += std::stoi(field) == nice;
    }
    return count;
}

TEST(ThumbnailQueue, WorkersStartWithTheFirstJobAndRunNicerThanTheGuiThread) {
    // A lower priority that really takes effect on Linux: the threads' own nice values.
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    const int workerNice = std::min(own + 10, 19);
    ASSERT_LT(own, workerNice);
    const int before = ThreadsAtNice(workerNice);
    const std::set<std::string> threadsBefore = Threads();
    CThumbnailQueue queue([](const RowPictureResult&) {}, nullptr, 2);
    // A list made and shown empty, as at the program's start, costs no threads. A thread is
    // there as soon as it is started: one the queue started would be listed now.
    const std::set<std::string> threadsAfter = Threads();
    EXPECT_TRUE(std::includes(threadsBefore.begin(), threadsBefore.end(), threadsAfter.begin(), threadsAfter.end()))
        << threadsAfter.size() << " threads, " << threadsBefore.size() << " before";
    RowPictureJob job;
    job.path = "/nonexistent/photo.jpg";
    queue.Push(job, true);
    EXPECT_TRUE(WaitFor([&] { return ThreadsAtNice(workerNice) == before + 2; }));
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), own) << "the GUI thread keeps its priority";
}

// The state letter of a thread of this process (R running, S sleeping, ...).
char ThreadState(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() ? line[end + 2] : '?';
}

// A worker kept off the processor after it was woken (in the signal handler below, as a nicer
// worker is on a busy desktop) while the GUI thread hands over more jobs.
std::atomic<bool> g_workerHeld{false}, g_releaseWorker{false};

void HoldWorker(int) {
    g_workerHeld = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(testenv::kEventLimitMs);
    while (!g_releaseWorker && std::chrono::steady_clock::now() < deadline) {
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    g_workerHeld = false;
}

// The GUI thread hands jobs to the workers without ever waiting for one of them: a condition
// variable's broadcast waited until every worker it had woken before had run, so a nice worker
// on a busy desktop held the window for as long as it was kept off the processor (half a second
// at a time while a drop's thumbnails were made beside busy programs).
TEST(ThumbnailQueue, HandingOverJobsNeverWaitsForAWorkerKeptOffTheProcessor) {
    int delivered = 0;
    const std::set<std::string> before = Threads();
    CThumbnailQueue queue([&](const RowPictureResult&) { ++delivered; }, nullptr, 2);
    queue.Push(Job("/nonexistent/first.jpg"), true);
    ASSERT_TRUE(WaitFor([&] { return delivered == 1 && queue.Idle(); }));
    std::vector<pid_t> workers;
    for (const std::string& thread : Threads())
        if (!before.count(thread)) workers.push_back(std::stoi(thread));
    ASSERT_EQ(workers.size(), 2u);

    struct sigaction hold {}, previous {};
    hold.sa_handler = HoldWorker;
    sigemptyset(&hold.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &hold, &previous), 0);
    g_releaseWorker = false;
    ASSERT_EQ(syscall(SYS_tgkill, getpid(), workers[0], SIGUSR1), 0);
    ASSERT_TRUE(WaitFor([] { return g_workerHeld.load(); }));
    // The other worker makes the next job and waits again beside the held one.
    queue.Push(Job("/nonexistent/second.jpg"), true);
    ASSERT_TRUE(WaitFor([&] { return delivered == 2 && ThreadState(workers[1]) == 'S'; }));
    queue.Push(Job("/nonexistent/third.jpg"), true);
    const bool handedOverWhileHeld = g_workerHeld;
    g_releaseWorker = true;
    EXPECT_TRUE(handedOverWhileHeld) << "the hand-over waited for the held worker";
    EXPECT_TRUE(WaitFor([&] { return delivered == 3 && !g_workerHeld; }));
    sigaction(SIGUSR1, &previous, nullptr);
}

TEST(RowPicture, TypesWithoutAPictureOfTheirOwn) {
    struct Case {
        const char* name;
        int category, mode, type;
        bool picture;
    } cases[] = {{"song.mp3", 2, 2, 2, false}, {"song.mid", 2, 0, 3, false}, {"other.xyz", 2, 1, 1, false},
                 {"clip.mov", 0, 3, 5, false}, {"clip.avi", 0, 0, 4, false}, {"photo.tif", 1, 0, 0, false}};
    const std::string folder = testenv::MakeTempFolder("types");
    CCollectingSink sink;
    for (const Case& c : cases) {
        const RowPictureResult result =
            MakeRowPicture(Job(orgfixture::MakeFile(folder, c.name, 20), c.mode, c.category), nullptr, sink);
        EXPECT_EQ(result.typeIndex, c.type) << c.name;
        EXPECT_EQ(!result.picture.isNull(), c.picture) << c.name;
    }
    // No music or QuickTime file went near a decoder.
    EXPECT_TRUE(sink.Messages().empty());
}

TEST(VideoFrame, AHelperThatHangsIsEndedAtTheTimeLimit) {
    const std::string program = testenv::MakeTempFolder("program");
    const std::string helper = program + "/" + platform::kVideoFrameProgram;
    testenv::WriteFile(helper, "#!/bin/sh\nexec sleep 30\n");
    chmod(helper.c_str(), 0755);
    platform::OverrideProgramFolder(program);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(platform::GrabVideoFrame(program + "/clip.avi", 56, 42, 300).isNull());
    EXPECT_LT(clock.elapsed(), 20000) << "ended well before the helper's own end";

    // A helper that answers with a picture.
    testenv::WriteFile(helper, "#!/bin/sh\nprintf 'P6\\n2 1\\n255\\n\\377\\000\\000\\000\\377\\000'\n");
    const QImage frame =
        platform::GrabVideoFrame(program + "/clip.avi", 56, 42, testenv::kEventLimitMs);
    ASSERT_EQ(frame.size(), QSize(2, 1));
    EXPECT_EQ(frame.pixel(0, 0), qRgb(255, 0, 0));
    platform::OverrideProgramFolder("");
}

TEST(VideoFrame, PpmReaderRefusesWhatIsNoWholePicture) {
    EXPECT_TRUE(platform::ReadPpm("P6\n2 2\n255\nabc").isNull());
    EXPECT_TRUE(platform::ReadPpm("P5\n1 1\n255\na").isNull());
    EXPECT_TRUE(platform::ReadPpm("P6\n99999 1\n255\n").isNull());
    EXPECT_FALSE(platform::ReadPpm("P6 # c\n1 1\n255\nabc").isNull());
}

}  // namespace
