/*
 * Tests the log writer: where the log lives, the header each entry starts with, the byte layout of
 * entries, the size limit that deletes the file, the cut of long texts, and whole entries under
 * concurrent threads and processes. Each entry is a line feed, a 20-character date-and-time header
 * and the text, with no trailing line feed, which is how LogEntries splits a file back into
 * entries. SetUp removes the log's folder, so every test starts with no log at all.
 */
#include "core/files/LogFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "core/files/FileUtils.h"
#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// Matches the 20 characters after the line feed, for instance "03/07/25--21:05:03  "; with its
// line feed a header is 21 bytes, the number the size test adds for each entry.
const char* const kHeaderPattern = R"(\d\d/\d\d/\d\d--\d\d:\d\d:\d\d  )";

// The entries of the log, each without its leading line feed; the file must start with one.
std::vector<std::string> LogEntries(const std::string& content) {
    std::vector<std::string> entries;
    // A file that does not begin with a line feed yields no entries.
    if (content.empty() || content[0] != '\n')
        return entries;
    std::istringstream lines(content.substr(1));
    for (std::string line; std::getline(lines, line);) entries.push_back(line);
    return entries;
}

class LogFileTest : public testing::Test {
protected:
    void SetUp() override {
        logPath = LogFilePath();
        ASSERT_FALSE(logPath.empty());
        fs::remove_all(fs::path(logPath).parent_path());
    }
    std::string logPath;
};

}  // namespace

TEST_F(LogFileTest, LivesInThePrivateTempFolder) {
    EXPECT_EQ(logPath, platform::TempFolder().value() + "zel_log/zelapp.log");
    EXPECT_EQ(LogFilePath("qiv_log", "qivapp.log"),
              platform::TempFolder().value() + "qiv_log/qivapp.log");
}

TEST_F(LogFileTest, HeaderIsLineFeedDateDashesTimeAndTwoBlanks) {
    std::tm when{};
    when.tm_year = 2025 - 1900;
    // tm_mon counts from zero, so 2 prints as 03; tm_year 125 prints as its last two digits, 25,
    // and the year 2000 prints as 00.
    when.tm_mon = 2;
    when.tm_mday = 7;
    when.tm_hour = 21;
    when.tm_min = 5;
    when.tm_sec = 3;
    EXPECT_EQ(FormatLogHeader(when), "\n03/07/25--21:05:03  ");
    when.tm_year = 2000 - 1900;
    when.tm_hour = 0;
    EXPECT_EQ(FormatLogHeader(when), "\n03/07/00--00:05:03  ");
}

TEST_F(LogFileTest, TwoEntriesReadByteForByte) {
    // The folder was removed in SetUp: the first entry makes it again.
    AppendLogLine("Can't copy file[%s] \n to file[%s]. error code=%d", "/a", "/b", 2);
    AppendLogLine("second");
    const std::string content = testenv::ReadFile(logPath);
    const std::string header = std::string("\n") + kHeaderPattern;
    EXPECT_TRUE(std::regex_match(content,
                                 std::regex(header + R"(Can't copy file\[/a\] \n)" +
                                            R"( to file\[/b\]. error code=2)" + header + "second")))
        << content;
    EXPECT_EQ(content.find('\r'), std::string::npos);
}

TEST_F(LogFileTest, TheEntryThatPassesTheLimitDeletesTheFile) {
    const std::string header = std::string("\n") + kHeaderPattern;
    testenv::WriteFile(logPath, std::string(400000, 'x'));
    AppendLogLine("still below");
    // 11 is the length of "still below" and 21 its header with the line feed, giving 400000 + 32
    // bytes, far under the limit.
    EXPECT_EQ(FileSizeByStat(logPath), 400000 + 21 + 11);

    // The entry brings the file to exactly the limit, which is not above it.
    testenv::WriteFile(logPath, std::string(kLogSizeLimit - 21 - 17, 'x'));
    AppendLogLine("just at the limit");
    EXPECT_EQ(FileSizeByStat(logPath), kLogSizeLimit);
    AppendLogLine("over");
    // An entry that would take the file past kLogSizeLimit deletes the file instead of being kept,
    // so no file remains.
    EXPECT_EQ(FileAttrKind(logPath), -1);

    AppendLogLine("fresh start");
    EXPECT_TRUE(std::regex_match(testenv::ReadFile(logPath), std::regex(header + "fresh start")));
}

TEST_F(LogFileTest, LongTextsAreCutAtACharacterBoundary) {
    AppendLogLine("%s", std::string(5000, 'x').c_str());
    auto entries = LogEntries(testenv::ReadFile(logPath));
    ASSERT_EQ(entries.size(), 1u);
    // A 5000-byte text is cut to kLogTextLimit bytes, which follow the 20-byte header.
    EXPECT_EQ(entries[0].size(), 20 + kLogTextLimit);

    fs::remove(logPath);
    // "é" is two bytes: its first would be the 4091st, so the whole character goes.
    AppendLogLine("%s", (std::string(kLogTextLimit - 1, 'y') + "\xC3\xA9 tail").c_str());
    entries = LogEntries(testenv::ReadFile(logPath));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].substr(20), std::string(kLogTextLimit - 1, 'y'));
}

TEST_F(LogFileTest, EntriesFromThreadsAndProcessesNeverInterleave) {
    constexpr int kEntries = 300;
    constexpr int kThreads = 4;
    const std::string padding(40, '.');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0; i < kEntries; ++i) AppendLogLine("process %03d %s", i, padding.c_str());
        _exit(0);
    }
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t, &padding] {
            for (int i = 0; i < kEntries; ++i)
                AppendLogLine("thread%d %03d %s", t, i, padding.c_str());
        });
    }
    for (auto& writer : writers) writer.join();
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));

    const auto entries = LogEntries(testenv::ReadFile(logPath));
    // Five writers of 300 entries each give 1500 lines, and every line must match one whole entry,
    // so no entry was split by another writer's bytes.
    EXPECT_EQ(entries.size(), static_cast<size_t>(kEntries * (kThreads + 1)));
    const std::regex whole(std::string(kHeaderPattern) + R"((process|thread\d) \d{3} \.{40})");
    for (const std::string& entry : entries) {
        ASSERT_TRUE(std::regex_match(entry, whole)) << entry;
    }
}
