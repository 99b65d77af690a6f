/*
 * Tests CopyFolderTree and CountFilesInFolder on a small photo tree built afresh for each test.
 * They cover full copies, progress steps sent to a window, the yes/no question for files already
 * in the target, refusing targets inside the source, skipping links and pipes, and 64-bit byte
 * totals. The fixture puts in a yes/no answerer that counts questions and returns a chosen answer.
 * It also deletes the log file, so each test finds only its own log lines.
 */
#include "core/files/FolderTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/files/FileCopy.h"
#include "core/files/FileUtils.h"
#include "core/files/LogFile.h"
#include "core/files/YesNoQuestion.h"
#include "platform/Messages.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// Stands in for a progress window. It keeps the file name from each UM_PROGRESS_STEP user message
// whose WParam is 0 and passes every other event type on to QObject.
class ProgressWindow : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() != platform::CUserMessageEvent::EventType())
            return QObject::event(event);
        auto* message = static_cast<platform::CUserMessageEvent*>(event);
        if (message->Message() == UM_PROGRESS_STEP && message->WParam() == 0) {
            // The name is copied into a std::string at once, so the test never holds on to the
            // message's pointer.
            steps.push_back(reinterpret_cast<const char*>(message->LParam()));
        }
        return true;
    }
    std::vector<std::string> steps;
};

// The tree holds four files of 1, 2, 3 and 4 bytes at three depths, which is where the count 4 and
// the total 10 below come from.
class FolderTreeTest : public testing::Test {
protected:
    void SetUp() override {
        base = testenv::MakeTempFolder("tree");
        source = base + "/Photos";
        testenv::WriteFile(source + "/a.jpg", "a");
        testenv::WriteFile(source + "/b.jpg", "bb");
        testenv::WriteFile(source + "/Trip/c.jpg", "ccc");
        testenv::WriteFile(source + "/Trip/Day 1/d.jpg", "dddd");
        // Questions go through this hook, so no dialog appears. TearDown puts the earlier answerer
        // back so later tests are not affected.
        previous = SetYesNoAnswerer([this](const std::string&, const std::string&) {
            ++questions;
            return answer;
        });
        // Starting with no log lets the tests search it for messages from their own run only.
        fs::remove(LogFilePath());
    }
    void TearDown() override { SetYesNoAnswerer(previous); }

    std::string base, source;
    bool answer = false;
    int questions = 0;
    YesNoAnswerer previous;
};

}  // namespace

TEST_F(FolderTreeTest, CopiesEveryFileAndFolderAndReportsEachFile) {
    std::vector<std::string> steps;
    EXPECT_TRUE(CopyFolderTree(source + "/", base + "/Backup",
                               [&](const std::string& name) { steps.push_back(name); }));
    EXPECT_EQ(testenv::ReadFile(base + "/Backup/a.jpg"), "a");
    EXPECT_EQ(testenv::ReadFile(base + "/Backup/Trip/c.jpg"), "ccc");
    EXPECT_EQ(testenv::ReadFile(base + "/Backup/Trip/Day 1/d.jpg"), "dddd");
    // Steps carry bare file names, not paths, and the walk order is not fixed, so the lists are
    // compared sorted.
    std::sort(steps.begin(), steps.end());
    EXPECT_EQ(steps, (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
}

TEST_F(FolderTreeTest, TheProgressWindowGetsAStepPerFileWhileItExists) {
    ProgressWindow window;
    EXPECT_TRUE(CopyFolderTree(source, base + "/Backup", ProgressStepTo(&window)));
    std::sort(window.steps.begin(), window.steps.end());
    EXPECT_EQ(window.steps, (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));

    auto gone = std::make_unique<ProgressWindow>();
    const FileStepCallback step = ProgressStepTo(gone.get());
    // The callback now outlives its window. The copy must still succeed when the steps have
    // nowhere to go.
    gone.reset();
    EXPECT_TRUE(CopyFolderTree(source, base + "/Backup2", step));
}

TEST_F(FolderTreeTest, ExistingTargetFilesAreAskedAboutAndANoMakesItIncomplete) {
    testenv::WriteFile(base + "/Backup/b.jpg", "kept");
    answer = false;
    // Only b.jpg already exists in the target, so exactly one question is asked. The No leaves
    // that file untouched and makes the whole copy report false, while the other files are still
    // copied.
    EXPECT_FALSE(CopyFolderTree(source, base + "/Backup"));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(testenv::ReadFile(base + "/Backup/b.jpg"), "kept");
    EXPECT_EQ(testenv::ReadFile(base + "/Backup/Trip/Day 1/d.jpg"), "dddd");  // the walk went on
}

TEST_F(FolderTreeTest, ATargetInsideTheSourceIsRefusedUnderAnySpelling) {
    fs::create_directory_symlink(source, base + "/Linked");
    for (const std::string& target : {source + "/Backup", source + "/./Trip/Backup/",
                                      base + "/Linked/Backup", base + "/Photos/Trip/../New"}) {
        // Each spelling resolves inside the source: ./ with a trailing slash, a link leading back
        // to the source, and a .. that only climbs back to Photos. None may create anything there.
        EXPECT_FALSE(CopyFolderTree(source, target)) << target;
    }
    EXPECT_FALSE(fs::exists(source + "/Backup"));
    EXPECT_FALSE(fs::exists(source + "/Trip/Backup"));
    EXPECT_FALSE(fs::exists(source + "/New"));
    EXPECT_NE(testenv::ReadFile(LogFilePath())
                  .find("Can't copy father[" + source + "] to the sub[" + source + "/Backup]"),
              std::string::npos);

    // Copying a folder onto itself has nothing to do; a name that merely starts like the
    // source is a different folder.
    EXPECT_TRUE(CopyFolderTree(source, base + "/Linked"));
    // Photos2 only shares a prefix with Photos, so the inside check has to compare whole path
    // components, not leading characters.
    EXPECT_TRUE(CopyFolderTree(source, source + "2"));
    EXPECT_EQ(testenv::ReadFile(source + "2/Trip/c.jpg"), "ccc");
}

TEST_F(FolderTreeTest, AnEmptyTreeLeavesNoTargetAndLinksAreSkippedAndNamed) {
    fs::create_directories(base + "/Empty/Sub");
    // A folder without any file is not created, so a tree of empty folders leaves no target at
    // all.
    EXPECT_TRUE(CopyFolderTree(base + "/Empty", base + "/EmptyCopy"));
    EXPECT_FALSE(fs::exists(base + "/EmptyCopy"));

    // A link back to the tree's own top would make the copy endless if it were followed; a
    // link to a photo elsewhere would be gone with what it leads to. Neither is copied.
    fs::create_directory_symlink(source, source + "/Trip/Loop");
    testenv::WriteFile(base + "/elsewhere/v10.jpg", "v10");
    fs::create_symlink(base + "/elsewhere/v10.jpg", source + "/Trip/v10.jpg");
    fs::create_symlink(base + "/nowhere.jpg", source + "/gone.jpg");
    std::vector<std::string> skipped;
    // An empty callback is allowed. The skipped list gets the full source path of each link,
    // whether it leads to a folder, a file or nothing.
    EXPECT_TRUE(CopyFolderTree(source, base + "/Copy", {}, &skipped));
    EXPECT_EQ(testenv::ReadFile(base + "/Copy/Trip/c.jpg"), "ccc");
    for (const char* name : {"/Copy/Trip/Loop", "/Copy/Trip/v10.jpg", "/Copy/gone.jpg"}) {
        std::error_code ec;
        // symlink_status looks at the entry itself, so even a dangling link left in the copy would
        // count as existing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(base + name, ec))) << name;
    }
    std::sort(skipped.begin(), skipped.end());
    EXPECT_EQ(skipped, (std::vector<std::string>{source + "/Trip/Loop", source + "/Trip/v10.jpg", source + "/gone.jpg"}));
    EXPECT_NE(testenv::ReadFile(LogFilePath()).find("Skipped [" + source + "/Trip/Loop]"), std::string::npos);
    // A missing source is a failure, unlike an empty one.
    EXPECT_FALSE(CopyFolderTree(base + "/Missing", base + "/Copy2"));
}

TEST_F(FolderTreeTest, CountsFilesAtEveryDepthWithA64BitTotal) {
    uint64_t total = 0;
    EXPECT_EQ(CountFilesInFolder(source, total), 4);
    EXPECT_EQ(total, 10u);

    // Two sparse 3 GiB videos: the total passes 4 GiB without wrapping.
    const std::string videos = base + "/Videos";
    for (const char* name : {"/one.mpg", "/sub/two.mpg"}) {
        testenv::WriteFile(videos + name, "");
        // off_t{3} << 30 is 3,221,225,472 bytes. Two such files give 6,442,450,944, which is past
        // the 4,294,967,296 that a 32-bit total could hold before wrapping.
        ASSERT_EQ(truncate((videos + name).c_str(), off_t{3} << 30), 0);
    }
    fs::create_directory_symlink(source, videos + "/sub/linked");  // not entered
    total = 0;
    // The linked Photos folder is not entered, so only the two videos count.
    EXPECT_EQ(CountFilesInFolder(videos, total), 2);
    EXPECT_EQ(total, uint64_t{6} << 30);
    // A missing folder counts no files.
    EXPECT_EQ(CountFilesInFolder(base + "/Missing", total), 0);
}

// A pipe named like a photo: no copy path opens it (a blocking open would wait for a writer
// forever), the tree copy still copies every regular file, and the pipe is named, not copied.
TEST_F(FolderTreeTest, PipesAreSkippedUnopenedAndNamedByEveryCopyPath) {
    const std::string pipe = source + "/Trip/pipe.jpg";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(pipe, source + "/link to pipe.jpg");
    struct Path {
        const char* name;
        std::function<bool(const std::string& target, std::vector<std::string>& skipped)> copy;
        bool complete;
    };
    const Path paths[] = {
        {"tree copy", [&](const std::string& target, std::vector<std::string>& skipped) {
             // The tree copy passes over the pipe and the link to it and still reports a complete
             // copy.
             return CopyFolderTree(source, target, {}, &skipped);
         }, true},
        {"single file", [&](const std::string& target, std::vector<std::string>&) {
             // Pointed at the pipe itself, the single-file copy reports failure.
             return CopyFileAsk(pipe, target + "/Trip/pipe.jpg", false);
         }, false},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        fs::remove(LogFilePath());
        const std::string target = base + "/" + path.name;
        std::vector<std::string> skipped;
        EXPECT_EQ(path.copy(target, skipped), path.complete);
        std::error_code ec;
        // On both paths nothing is created at the pipe's target name, and the pipe's path appears
        // in the log.
        EXPECT_FALSE(fs::exists(fs::symlink_status(target + "/Trip/pipe.jpg", ec)));
        EXPECT_NE(testenv::ReadFile(LogFilePath()).find(pipe), std::string::npos);
        if (!path.complete)
            continue;
        EXPECT_EQ(testenv::ReadFile(target + "/Trip/Day 1/d.jpg"), "dddd");
        EXPECT_EQ(testenv::ReadFile(target + "/b.jpg"), "bb");
        std::sort(skipped.begin(), skipped.end());
        EXPECT_EQ(skipped, (std::vector<std::string>{source + "/Trip/pipe.jpg",
                                                     source + "/link to pipe.jpg"}));
    }
}
