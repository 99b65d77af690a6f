/*
 * Exercises CopyFileAsk, the copy that may ask before replacing a target, on files in a fresh
 * temporary folder. Each test checks the target's bytes, mode and time, the questions asked, the
 * log file and the folder listing. The fixture installs a yes/no answerer that records each
 * question as caption and text joined by a bar and returns the fixture's answer field, so a test
 * sets answer before the call it steers. TearDown puts the earlier answerer back.
 */
#include "core/files/FileCopy.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/files/FileUtils.h"
#include "core/files/LogFile.h"
#include "core/files/YesNoQuestion.h"
#include "platform/Strings.h"
#include "tests/common/LanguageMarks.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// Answers every replace question with a fixed answer and remembers what was asked.
class FileCopyTest : public testing::Test {
protected:
    // SetUp runs before each test, so each test gets its own folder and an empty question list;
    // the lambda captures this, so it has to be replaced in TearDown before the fixture goes away.
    void SetUp() override {
        folder = testenv::MakeTempFolder("copy");
        previous = SetYesNoAnswerer([this](const std::string& text, const std::string& caption) {
            questions.push_back(caption + "|" + text);
            return answer;
        });
    }
    void TearDown() override { SetYesNoAnswerer(previous); }

    // directory_iterator gives no order, so the names are sorted; tests compare them with an exact
    // list to prove a copy left no extra file behind.
    std::vector<std::string> FolderNames(const std::string& path) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder;
    bool answer = false;
    std::vector<std::string> questions;
    YesNoAnswerer previous;
};

}  // namespace

TEST_F(FileCopyTest, CopiesIntoNewFoldersKeepingBytesModeAndTime) {
    const std::string source = folder + "/photo.jpg";
    // The explicit length of 15 keeps the embedded NUL byte and the bytes after it, which a plain
    // literal would cut off.
    testenv::WriteFile(source, std::string("\xFF\xD8 jpeg \0 bytes", 15));
    chmod(source.c_str(), 0640);
    // Access and modification times are both set to one fixed second, so the copy's modification
    // time can be compared with it exactly.
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, source.c_str(), times, 0);

    const std::string target = folder + "/new/deeper/photo.jpg";
    EXPECT_TRUE(CopyFileAsk(source, target, true));
    EXPECT_EQ(testenv::ReadFile(target), testenv::ReadFile(source));
    struct stat copied;
    ASSERT_EQ(stat(target.c_str(), &copied), 0);
    // Masking with 07777 keeps only the permission bits and drops the file-type bits of st_mode.
    EXPECT_EQ(copied.st_mode & 07777, 0640u);
    EXPECT_EQ(copied.st_mtime, 1000000000);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(FolderNames(folder + "/new/deeper"), std::vector<std::string>{"photo.jpg"});
}

TEST_F(FileCopyTest, AnExistingTargetIsReplacedOnlyAfterYes) {
    const std::string source = folder + "/a.jpg";
    const std::string target = folder + "/b.jpg";
    testenv::WriteFile(source, "new");
    testenv::WriteFile(target, "old");

    // With No as the answer the copy returns false, the target keeps its old bytes, and exactly
    // one question was asked, its caption before the bar.
    answer = false;
    EXPECT_FALSE(CopyFileAsk(source, target, true));
    EXPECT_EQ(testenv::ReadFile(target), "old");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Warning!|File/Folder: " + target +
                                " already exists in the folder, Do you want to replace it?");

    answer = true;
    EXPECT_TRUE(CopyFileAsk(source, target, true));
    EXPECT_EQ(testenv::ReadFile(target), "new");

    testenv::WriteFile(source, "newer");
    EXPECT_TRUE(CopyFileAsk(source, target, false));  // no ask flag: replaced without a question
    EXPECT_EQ(testenv::ReadFile(target), "newer");
    // The copy without the ask flag added no question, so the count stays at two; the listing
    // shows no leftover file from the three copies.
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

TEST_F(FileCopyTest, TheReplaceQuestionSpeaksTheLanguageFile) {
    const std::string source = folder + "/a.jpg";
    const std::string target = folder + "/b.jpg";
    testenv::WriteFile(source, "new");
    testenv::WriteFile(target, "old");
    // The marked language is dropped right after the copy, before any assertion can end the test
    // early, so it cannot reach later tests.
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    EXPECT_FALSE(CopyFileAsk(source, target, true));
    platform::StringTable::DropLanguage();
    ASSERT_EQ(questions.size(), 1u);
    // The question is split at the bar; the text is allowed to hold the target path as it is.
    const size_t bar = questions[0].find('|');
    EXPECT_TRUE(testenv::IsMarked(questions[0].substr(0, bar))) << questions[0];
    EXPECT_TRUE(testenv::IsMarked(questions[0].substr(bar + 1), {target})) << questions[0];
}

TEST_F(FileCopyTest, TheSourceUnderAnotherSpellingIsTheSameFile) {
    fs::create_directories(folder + "/a/b");
    const std::string source = folder + "/a/b/photo.jpg";
    testenv::WriteFile(source, "precious");
    fs::create_directory_symlink(folder + "/a", folder + "/linked");
    fs::create_symlink(source, folder + "/a/b/alias.jpg");

    answer = true;  // even a Yes must not let the copy touch the source
    // Each spelling reaches the same file, through a dot segment, doubled slashes, a parent step,
    // a folder link or a file link. The copy must see one file, succeed without asking and leave
    // the bytes unchanged.
    for (const std::string& spelling :
         {source, folder + "/a/./b/photo.jpg", folder + "//a//b/photo.jpg",
          folder + "/a/b/../b/photo.jpg", folder + "/linked/b/photo.jpg",
          folder + "/a/b/alias.jpg"}) {
        EXPECT_TRUE(CopyFileAsk(source, spelling, true)) << spelling;
        EXPECT_EQ(testenv::ReadFile(source), "precious") << spelling;
    }
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(FolderNames(folder + "/a/b"), (std::vector<std::string>{"alias.jpg", "photo.jpg"}));
}

// On a case-sensitive file system these are two names, so the copy creates the second file.
TEST_F(FileCopyTest, NamesThatDifferOnlyInCaseAreDifferentFiles) {
    testenv::WriteFile(folder + "/Photo.jpg", "upper");
    EXPECT_TRUE(CopyFileAsk(folder + "/Photo.jpg", folder + "/photo.jpg", true));
    EXPECT_EQ(testenv::ReadFile(folder + "/photo.jpg"), "upper");
}

TEST_F(FileCopyTest, ALinkedTargetIsReplacedAndWhatItPointsToKept) {
    testenv::WriteFile(folder + "/source.jpg", "new");
    testenv::WriteFile(folder + "/elsewhere.jpg", "untouched");
    fs::create_symlink(folder + "/elsewhere.jpg", folder + "/target.jpg");
    answer = true;
    EXPECT_TRUE(CopyFileAsk(folder + "/source.jpg", folder + "/target.jpg", true));
    // The link itself becomes a regular file holding the new bytes, while the file it pointed to
    // keeps its own.
    EXPECT_FALSE(fs::is_symlink(folder + "/target.jpg"));
    EXPECT_EQ(testenv::ReadFile(folder + "/target.jpg"), "new");
    EXPECT_EQ(testenv::ReadFile(folder + "/elsewhere.jpg"), "untouched");
}

TEST_F(FileCopyTest, AFailedCopyLeavesTheOldTargetAndNoTemporaryFile) {
    const std::string source = folder + "/big.jpg";
    const std::string target = folder + "/kept.jpg";
    testenv::WriteFile(source, std::string(64 * 1024, 'n'));
    testenv::WriteFile(target, "old target");
    // The log is removed first, so the line searched for below can only come from this copy.
    fs::remove(LogFilePath());

    // A file-size limit makes the write fail half-way, as a full disk would.
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // SIGXFSZ is ignored so that going past the limit makes the write fail with an error instead
    // of ending the test process; the limit and handler are restored right after the one call.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 4096 bytes is far below the 64 KiB source, so the write stops part-way.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool copied = CopyFileAsk(source, target, false);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(copied);
    EXPECT_EQ(testenv::ReadFile(target), "old target");
    // Only the two original names remain, so the failed copy left no partial file beside the
    // target.
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"big.jpg", "kept.jpg"}));
    EXPECT_NE(
        testenv::ReadFile(LogFilePath())
            .find("Can't copy file[" + source + "] \n to file[" + target + "]. error code=27"),
        std::string::npos);
}

TEST_F(FileCopyTest, FailuresAreLoggedAndAnswerFalse) {
    fs::remove(LogFilePath());
    EXPECT_FALSE(CopyFileAsk(folder + "/missing.jpg", folder + "/t.jpg", true));
    testenv::WriteFile(folder + "/existing.jpg", "kept");
    EXPECT_FALSE(CopyFileAsk(folder + "/missing.jpg", folder + "/existing.jpg", true));
    // A missing source fails even when no target exists, and it is logged.
    EXPECT_TRUE(questions.empty());  // nothing to copy: no question about the target
    fs::create_directory(folder + "/dir");
    EXPECT_FALSE(CopyFileAsk(folder + "/dir", folder + "/t.jpg", true));
    testenv::WriteFile(folder + "/s.jpg", "s");
    fs::create_directory(folder + "/folder.jpg");
    answer = true;
    // Even with Yes, a folder in the target's place is not replaced: it is still a folder
    // afterwards, and t.jpg was never created by the earlier failures.
    EXPECT_FALSE(CopyFileAsk(folder + "/s.jpg", folder + "/folder.jpg", true));
    EXPECT_EQ(FileAttrKind(folder + "/folder.jpg"), 1);
    EXPECT_EQ(FileAttrKind(folder + "/t.jpg"), -1);
    const std::string log = testenv::ReadFile(LogFilePath());
    // Each log line names the source and the target in brackets, followed by the error code the
    // failure produced.
    EXPECT_NE(log.find("Can't copy file[" + folder + "/missing.jpg] \n to file[" + folder +
                       "/t.jpg]. error code=2"),
              std::string::npos);
    EXPECT_NE(log.find("/folder.jpg]. error code=21"), std::string::npos);
}
