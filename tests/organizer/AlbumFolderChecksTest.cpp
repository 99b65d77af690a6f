/*
 * Tests the album folder checks: HoldsAlbumFiles decides from a stream of entries, or a folder on
 * disk, whether a folder directly holds a file of the given category's kinds, and
 * CAlbumFolderChecks runs such checks on a lowered-priority worker and hands answers back in
 * batches on the asking thread. The last test counts frees on the asking thread of memory the
 * worker allocated.
 */
#include "organizer/AlbumFolderChecks.h"

#include "tests/common/TestEnvironment.h"
#include "tests/organizer/GuiThreadForeignFrees.h"
#include "tests/organizer/OrganizerFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using orgfixture::MakeFolder;
using orgfixture::MakePhoto;
using orgfixture::WaitFor;

TEST(AlbumFolderCheck, StopsReadingAtTheFirstAlbumFile) {
    std::vector<FolderEntry> entries = {
        {"notes.txt", EntryKind::File}, {"Trip", EntryKind::Folder}, {"Beach.JPG", EntryKind::File}};
    for (int i = 0; i < 5000; ++i)
        entries.push_back({"photo" + std::to_string(i) + ".jpg", EntryKind::File});
    // read counts entries handed out, to show where the scan stopped.
    size_t read = 0;
    auto next = [&](FolderEntry& entry) {
        if (read == entries.size())
            return false;
        entry = entries[read++];
        return true;
    };
    EXPECT_TRUE(HoldsAlbumFiles(next, 0));
    // Beach.JPG, the third entry, ends the scan: the 5000 photos after it are never read.
    EXPECT_EQ(read, 3u);
}

TEST(AlbumFolderCheck, OnlyFilesOfTheFoldersOwnKindCount) {
    struct Case {
        const char* name;
        EntryKind kind;
        int category;
        bool album;
    };
    // Extensions match without regard to case; categories 0 and 1 take photo kinds, category 2
    // sound kinds, and a bare "jpg" with no dot matches nothing.
    const Case cases[] = {
        {"a.jpg", EntryKind::File, 0, true},         {"a.JPEG", EntryKind::File, 1, true},
        {"a.x9k", EntryKind::File, 0, true},         {"a.Tiff", EntryKind::File, 1, true},
        {"a.tif", EntryKind::File, 0, true},         {"a.jpg", EntryKind::File, 2, false},
        {"a.mp3", EntryKind::File, 0, false},        {"a.MP3", EntryKind::File, 2, true},
        {"a.wma", EntryKind::File, 2, true},         {"a.mid", EntryKind::File, 2, true},
        {"a.wav", EntryKind::File, 2, true},         {"clip.avi", EntryKind::File, 0, false},
        {"Zeldesk.ini", EntryKind::File, 0, false},  {"jpg", EntryKind::File, 0, false},
        // Only files: a sub-folder, a link to one or a pipe named like a photo is none.
        {"a.jpg", EntryKind::Folder, 0, false},      {"a.jpg", EntryKind::LinkedFolder, 0, false},
        {"a.jpg", EntryKind::Other, 0, false},
    };
    for (const Case& c : cases) {
        bool given = false;
        // Feeds exactly one entry, then reports the end.
        auto one = [&](FolderEntry& entry) {
            if (given)
                return false;
            given = true;
            entry = {c.name, c.kind};
            return true;
        };
        EXPECT_EQ(HoldsAlbumFiles(one, c.category), c.album) << c.name << " in category " << c.category;
    }
}

TEST(AlbumFolderCheck, AFolderOnDiskCountsItsOwnFilesOnly) {
    const std::string outside = testenv::MakeTempFolder("outside");
    const std::string folder = testenv::MakeTempFolder("album");
    // A pipe, a photo one folder down and a dangling link all go uncounted, so the folder holds no
    // album file yet.
    ASSERT_EQ(mkfifo((folder + "/pipe.jpg").c_str(), 0600), 0);
    MakePhoto(MakeFolder(folder, "Deeper"), "below.jpg");
    std::filesystem::create_symlink(outside + "/gone.jpg", folder + "/dangling.jpg");
    EXPECT_FALSE(HoldsAlbumFiles(folder, 0));
    // A link that resolves to a real photo does count.
    std::filesystem::create_symlink(MakePhoto(outside, "there.jpg"), folder + "/linked.jpg");
    EXPECT_TRUE(HoldsAlbumFiles(folder, 0));
    // A missing folder answers false.
    EXPECT_FALSE(HoldsAlbumFiles(folder + "/missing", 0));
}

TEST(AlbumFolderChecks, AnswersAreFoundOnAWorkerAndArriveInOrderOnTheAskersThread) {
    QObject context;
    CAlbumFolderChecks::Answers answers;
    std::vector<QThread*> deliveredOn;
    CAlbumFolderChecks checks(context, [&](const CAlbumFolderChecks::Answers& batch) {
        deliveredOn.push_back(QThread::currentThread());
        answers.insert(answers.end(), batch.begin(), batch.end());
    });
    std::atomic<int> onTheGuiThread{0};
    // Nobody waits for these answers: the worker yields to everything else.
    const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    std::atomic<int> lowered{0};
    QThread* const gui = QThread::currentThread();
    checks.SetCheck([&](const std::string& folder, int category) {
        if (QThread::currentThread() == gui)
            ++onTheGuiThread;
        // The worker's nice value sits 10 above the asker's, capped at 19, the highest nice value.
        if (getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())) == std::min(own + 10, 19))
            ++lowered;
        // True only for category 0 folders whose name ends in 1.
        return category == 0 && folder.back() == '1';
    });
    checks.Ask("a1", 0);
    checks.Ask("b2", 0);
    checks.Ask("c1", 2);
    // The three answers may come in one batch or several; the order of Ask is kept.
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 3; }));
    checks.Ask("d1", 0);
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 4; }));
    const CAlbumFolderChecks::Answers expected = {{"a1", true}, {"b2", false}, {"c1", false}, {"d1", true}};
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(onTheGuiThread.load(), 0);
    // Each of the four checks ran on the worker at the lowered priority.
    EXPECT_EQ(lowered.load(), 4) << "a folder check ran at the program's priority";
    for (QThread* thread : deliveredOn)
        EXPECT_EQ(thread, gui);
}

// The worker runs niced: the asker frees nothing it allocated (freeing takes the lock of the
// worker's malloc arena, which a worker kept off its core may hold).
TEST(AlbumFolderChecks, TheAskerFreesNothingTheWorkerAllocated) {
    if (!CGuiThreadForeignFrees::Counting())
        GTEST_SKIP() << "the sanitizer's allocator owns free";
    QObject context;
    size_t answered = 0;
    CAlbumFolderChecks checks(context, [&](const CAlbumFolderChecks::Answers& batch) { answered += batch.size(); });
    checks.SetCheck([](const std::string&, int) { return true; });
    // Declared after checks, so it is destroyed first and does not count the frees the checks make
    // when they go.
    CGuiThreadForeignFrees frees;  // gone before the checks, which free what is left
    for (int batch = 0; batch < 5; ++batch) {
        // Names this long exceed the string's inline buffer, so each is a heap allocation that
        // crosses threads.
        for (int i = 0; i < 10; ++i)
            checks.Ask("/a folder of a long name that is not kept in the string itself/" + std::to_string(i), 0);
        // answered accumulates across batches: 10, 20, and so on up to 50.
        ASSERT_TRUE(WaitFor([&] { return answered == 10u * (batch + 1); }));
    }
    EXPECT_EQ(frees.Count(), 0u);
}

}  // namespace
