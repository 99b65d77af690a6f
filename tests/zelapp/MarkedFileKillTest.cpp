// A copy killed at the instant its marked scratch file stands beside the photo, in a plain
// folder that no start walks, leaves nothing there once the next start has cleaned up: the
// program's journal names the file. Names that only look like the mark stay.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>

#include "core/files/FileCopy.h"
#include "core/files/MarkedFileJournal.h"
#include "core/files/RunFolderRemoval.h"
#include "platform/MarkedNameLog.h"
#include "platform/Paths.h"
#include "platform/ReplacementFile.h"
#include "platform/ShellFileOperation.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Waits for a marked name to be made in the watched folder; false when none came in time.
bool MarkedNameMade(int watch) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(testenv::kEventLimitMs);
    alignas(inotify_event) char buffer[4096];
    while (std::chrono::steady_clock::now() < limit) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
            continue;
        const ssize_t length = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && platform::HasReplacementMark(event->name))
                return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return false;
}

}  // namespace

TEST(MarkedFileKill, ACopyKilledBesideAPhotoLeavesNothingAfterTheNextStart) {
    const std::string source = testenv::MakeTempFolder("source") + "/beach.jpg";
    ASSERT_TRUE(testenv::WriteFile(source, testenv::PatternBytes(16 << 20, 'b')));
    const std::string folder = testenv::MakeHomeFolder("Pictures/Trip");
    const std::string target = folder + "/beach.jpg";
    const std::set<std::string> usersNames{"beach.jpg", ".mnemora-copy-Us3r01", ".mnemora-copy-keep",
                                           "beach.jpg.mnemora-copy-AbCdEf"};
    for (const std::string& name : usersNames)
        ASSERT_TRUE(testenv::WriteFile(folder + "/" + name, "the user's"));

    const std::vector<std::pair<const char*, std::function<void()>>> copies{
        {"a copy of the album", [&] { CopyFileAsk(source, target, false); }},
        {"a copy replacing on yes to all",
         [&] {
             platform::FileOpRequest request;
             request.sources = {source};
             request.targets = {target};
             request.flags = platform::FOF_SILENT | platform::FOF_NOCONFIRMATION;
             platform::RunFileOperation(request);
         }},
    };
    for (const auto& [what, copy] : copies) {
        SCOPED_TRACE(what);
        for (int round = 0; round < 3; ++round) {
            const int watch = inotify_init1(IN_CLOEXEC);
            ASSERT_GE(watch, 0);
            ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                KeepMarkedFileJournal();  // as the programs do at their start
                for (;;) copy();
            }
            const bool made = MarkedNameMade(watch);
            kill(child, SIGKILL);
            close(watch);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(made) << "the copy never made its scratch file";

            RemoveLeftRunFolders();

            EXPECT_EQ(NamesIn(folder), usersNames);
            const std::string copied = testenv::ReadFile(target);
            EXPECT_TRUE(copied == "the user's" || copied.size() == 16u << 20) << "the photo is whole";
        }
    }
}

// A check for what runs left asks the journal for its folder: the one its records go to, in the
// user's state folder, which a restart keeps.
TEST(MarkedFileKill, TheJournalNamesTheFolderItsRecordsGoTo) {
    KeepMarkedFileJournal();  // as the programs do at their start; this process may have already
    const std::string marked = testenv::MakeHomeFolder("Pictures") + "/.mnemora-save-Journ1";
    platform::NoteMarkedName(marked);
    const std::string folder = MarkedFileJournalFolder();
    const std::string records = testenv::ReadFile(folder + "/" + kMarkedFileJournal);
    platform::NoteMarkedNameGone(marked);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(fs::path(folder).parent_path(), fs::path(MarkedFileJournalPlace()).parent_path()) << folder;
    EXPECT_NE(records.find(marked), std::string::npos) << "its journal lists the name";
}
