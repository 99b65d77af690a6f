// Every program of the suite ends on SIGTERM, and on every other signal whose default would end it
// at once, through its own exit, in each of the ways it can start, also while a box of its start-up
// waits for an answer: a session that ends must never find a program still running.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "core/account/AccountRecord.h"
#include "core/files/TempFolder.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/ScreenSaverSettings.h"
#include "core/formats/ZipWriter.h"
#include "create/OutputDestination.h"
#include "create/ScreenSaverBuild.h"
#include "platform/Registry.h"
#include "protector/ProtectorWalk.h"
#include "tests/common/ChildProgram.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

namespace fs = std::filesystem;
using testenv::BuiltProgram;
using testenv::ChildProgram;

namespace {

constexpr int kStartLimitMs = testenv::kEventLimitMs;

// The player's working folders below the temp folder ("zeltmp<N>"); none may outlive a player.
// Those in `earlier` were there before the test began, left by other tests of the process.
std::vector<std::string> ExtractionFolders(const std::vector<std::string>& earlier = {}) {
    std::vector<std::string> found;
    std::string temp;
    std::error_code ec;
    if (!GetTempFolder(temp))
        return found;
    for (const auto& entry : fs::directory_iterator(temp, ec)) {
        if (entry.path().filename().string().rfind("zeltmp", 0) == 0 &&
            std::find(earlier.begin(), earlier.end(), entry.path().string()) == earlier.end())
            found.push_back(entry.path().string());
    }
    return found;
}

// A copy of the player with an album package of these entries (name -> bytes) appended.
std::string PlayerWithAlbum(const std::string& player,
                            const std::vector<std::pair<std::string, std::string>>& entries) {
    const std::string work = testenv::MakeTempFolder("album");
    CAlbumPackage package;
    for (const auto& [name, bytes] : entries) {
        EXPECT_TRUE(testenv::WriteFile(work + "/src/" + name, bytes));
        EXPECT_TRUE(package.AddFile(work + "/src/" + name));
    }
    EXPECT_EQ(package.Build(BuiltProgram(player), work + "/Photo_Album"), kAlbumPackageDone);
    return work + "/Photo_Album";
}

// An album archive that unpacks but holds no page list.
std::string ArchiveWithoutPages() {
    const std::string path = testenv::MakeTempFolder("zip") + "/album.zip";
    CZipWriter zip;
    EXPECT_TRUE(zip.Create(path));
    EXPECT_TRUE(zip.AddBuffer("[attrib]\r\n", "miniexe.ini"));
    EXPECT_TRUE(zip.Close());
    return testenv::ReadFile(path);
}

std::string SaverWithAlbum() {
    const std::string out = testenv::MakeTempFolder("saver");
    COutputRunFolder run;
    EXPECT_TRUE(run.IsValid());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    EXPECT_TRUE(picture.save(QString::fromStdString(out + "/a.jpg"), "JPG"));
    ScreenSaverJob job;
    job.pages = {out + "/a.jpg"};
    job.runFolder = run.Path();
    job.settingsFile = run.Path() + "/selfexe.ini";
    EXPECT_TRUE(WriteScreenSaverSettings(job.settingsFile, ScreenSaverSettings{}));
    job.saverProgram = BuiltProgram("zelsaver");
    job.outputPath = out + "/My Saver.scr";
    EXPECT_TRUE(ScreenSaverBuildThread(job).written);
    return job.outputPath;
}

// An enciphered photo of an account kept in the test's settings store.
std::string EncipheredPhoto() {
    AccountRecord account;
    account.m_OptionBlock.userName = "keeper of photos";
    account.m_szPassword = "a long secret";
    EXPECT_TRUE(account.SaveOptionBlock());
    const std::string photo = testenv::MakeTempFolder("ejp") + "/a.jpg";
    EXPECT_TRUE(testenv::WriteFile(photo, testenv::PatternBytes(3000, 'a')));
    EXPECT_TRUE(ProtectFile(account, photo));
    return photo + ".ejp";
}

// A settings store of its own, held locked as another program of the suite writing to it would.
class StoreHolder {
public:
    explicit StoreHolder(const std::string& path) {
        {
            platform::Registry store(path);
            AccountRecord account(store);
            account.m_OptionBlock.userName = "keeper of photos";
            EXPECT_TRUE(account.SaveOptionBlock());
        }
        sqlite3_open(path.c_str(), &m_store);
        EXPECT_EQ(sqlite3_exec(m_store, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    ~StoreHolder() {
        sqlite3_exec(m_store, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_store);
    }

private:
    sqlite3* m_store = nullptr;
};

// The program and its arguments, and what must hold while it starts.
struct PreparedStart {
    std::vector<std::string> command;
    std::vector<std::string> environment;
    std::shared_ptr<StoreHolder> lockedStore;
};

struct ProgramStart {
    const char* name;
    std::function<PreparedStart()> prepare;
    bool leavesNoExtractionFolder = false;
    // Takes a password, or reads one from the settings store.
    bool mayHoldAPassword = true;
};

PreparedStart RunPlain(std::vector<std::string> command) {
    return {std::move(command), {}, nullptr};
}

PreparedStart RunOverLockedStore(const std::string& program) {
    const std::string store = testenv::MakeTempFolder("store") + "/registry.db";
    return {{program}, {"MNEMORA_REGISTRY=" + store}, std::make_shared<StoreHolder>(store)};
}

const ProgramStart kStarts[] = {
    {"ZELapp waiting for a locked settings store",
     [] { return RunOverLockedStore(BuiltProgram("zelapp")); }},
    {"ZELapp asking for the password of an .ejp file",
     [] {
         return RunPlain({BuiltProgram("zelapp"), EncipheredPhoto()});
     }},
    {"ZELapp's uninstall run asking whether to uninstall",
     [] {
         return RunPlain({BuiltProgram("zelapp"), "uninstall"});
     }},
    {"x9kimager telling that the photo cannot be opened",
     [] {
         return RunPlain(
             {BuiltProgram("x9kimager"), testenv::MakeTempFolder("gone") + "/missing.jpg"});
     }},
    {"ZELCab asking for the album password",
     [] {
         return RunPlain(
             {PlayerWithAlbum("zelcab", {{"album.pwd", "password file"}, {"$$$tmp", "archive"}})});
     },
     true},
    {"Pocketreel telling that the album has no pages",
     [] {
         return RunPlain({PlayerWithAlbum("pocketreel", {{"$$$tmp", ArchiveWithoutPages()}})});
     },
     true},
    {"the screen saver playing", [] { return RunPlain({SaverWithAlbum()}); }, true},
    {"Uninstall asking whether to uninstall", [] { return RunPlain({BuiltProgram("uninstall")}); }},
    {"the file-manager helper refusing a selection",
     [] {
         return RunPlain(
             {BuiltProgram("zelctrl"), "cpline", testenv::MakeTempFolder("gone") + "/missing.jpg"});
     },
     false, false},
};

// Besides SIGTERM, each start is ended once by another signal whose default would end it at once;
// over the table every one of them is sent to some program.
const int kOtherEndingSignals[] = {SIGQUIT, SIGUSR1, SIGHUP,  SIGINT,  SIGUSR2, SIGALRM,
                                   SIGXFSZ, SIGPIPE, SIGPROF, SIGXCPU, SIGVTALRM};

// Starts the program, sends the signal once its first window is up and answers its wait status
// once it ended; nothing, after a failure that says why, when it showed no window or kept running.
std::optional<int> StartAndEnd(const PreparedStart& prepared, int signal, pid_t* pid = nullptr) {
    const std::vector<std::string>& command = prepared.command;
    ChildProgram program(command.front(), {command.begin() + 1, command.end()}, prepared.environment);
    if (pid)
        *pid = program.Pid();
    if (!program.WaitForFirstWindow(kStartLimitMs)) {
        ADD_FAILURE() << "no window came up\n" << program.Output();
        return std::nullopt;
    }
    program.Signal(signal);
    const std::optional<int> status = program.WaitForEnd(kStartLimitMs);
    if (!status)
        ADD_FAILURE() << "still running after the signal\n" << program.Output();
    return status;
}

TEST(ProgramEnds, EveryProgramEndsOnTheSignalsThroughItsOwnExitWhateverItsStartShows) {
    const std::vector<std::string> earlier = ExtractionFolders();
    size_t turn = 0;
    for (const ProgramStart& start : kStarts) {
        for (const int signal :
             {SIGTERM, kOtherEndingSignals[turn++ % std::size(kOtherEndingSignals)]}) {
            SCOPED_TRACE(std::string(start.name) + ", " + strsignal(signal));
            const std::optional<int> status = StartAndEnd(start.prepare(), signal);
            if (!status)
                continue;
            EXPECT_TRUE(WIFEXITED(*status)) << testenv::DescribeEnd(*status);
            if (start.leavesNoExtractionFolder) {
                EXPECT_EQ(ExtractionFolders(earlier), std::vector<std::string>{});
            }
        }
    }
}

// The lines the dump probe wrote, at its exit, for the process of this id.
std::string DumpProbeLines(const std::string& notes, pid_t pid) {
    std::string found;
    std::istringstream lines(testenv::ReadFile(notes));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(std::to_string(pid) + " ", 0) == 0)
            found += line.substr(line.find(' ') + 1);
    return found;
}

// A program that may hold a password keeps it out of core files and debuggers of the same user
// from its start: a crash or `kill -ABRT` must not leave the password on the disk.
TEST(ProgramEnds, NoProgramThatMayHoldAPasswordCanLeaveACoreFile) {
    // The programs start as `ulimit -c unlimited` would start them, where the system allows it.
    rlimit inherited {};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &inherited), 0);
    const rlimit raised{inherited.rlim_max, inherited.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &raised), 0);
    const std::shared_ptr<void> restore(nullptr, [&](void*) { setrlimit(RLIMIT_CORE, &inherited); });
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    for (const ProgramStart& start : kStarts) {
        if (!start.mayHoldAPassword)
            continue;
        SCOPED_TRACE(start.name);
        PreparedStart prepared = start.prepare();
        const std::string notes = testenv::MakeTempFolder("dumps") + "/notes";
        prepared.environment.push_back("LD_PRELOAD=" DUMP_PROBE);
        prepared.environment.push_back("MNEMORA_DUMP_PROBE=" + notes);
        // The probe is loaded ahead of a sanitized program's runtime.
        prepared.environment.push_back(std::string("ASAN_OPTIONS=") +
                                       (sanitizerOptions ? sanitizerOptions : "") +
                                       ":verify_asan_link_order=0");
        pid_t pid = 0;
        if (StartAndEnd(prepared, SIGTERM, &pid)) {
            EXPECT_EQ(DumpProbeLines(notes, pid), "dumpable=0 core=0");
        }
    }
}

// What a program folder holds: each file's path below it, with its size, change time and mode.
std::map<std::string, std::string> FolderState(const std::string& folder) {
    std::map<std::string, std::string> state;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat info {};
        lstat(entry.path().c_str(), &info);
        state[entry.path().lexically_relative(folder).string()] =
            std::to_string(info.st_size) + " bytes, changed " + std::to_string(info.st_mtim.tv_sec) +
            "." + std::to_string(info.st_mtim.tv_nsec) + ", mode " + std::to_string(info.st_mode);
    }
    return state;
}

// The files whose state differs, one a line.
std::string StateChanges(const std::map<std::string, std::string>& before,
                         const std::map<std::string, std::string>& after) {
    std::string changes;
    for (const auto& [name, state] : before) {
        const auto now = after.find(name);
        if (now == after.end())
            changes += name + ": gone\n";
        else if (now->second != state)
            changes += name + ": " + state + " -> " + now->second + "\n";
    }
    for (const auto& [name, state] : after)
        if (!before.count(name))
            changes += name + ": new\n";
    return changes;
}

// ZELapp's first start takes version.ini out of its program folder (and its outputs write
// there): a test starts the programs from a program folder of its own, never the build's, so
// that no test changes what another one reads there.
TEST(ProgramEnds, AProgramStartedByATestLeavesTheBuildsProgramFolderAsItWas) {
    const std::string build = testenv::BuildProgramFolder();
    // A tree that builds only the test programs (the sanitizer's) has no installation data.
    const bool versionShipped = fs::exists(build + "/version.ini");
    const std::map<std::string, std::string> before = FolderState(build);
    AccountRecord account;
    account.m_OptionBlock.root = testenv::MakeHomeFolder("home") + "/Folder-Album";
    fs::create_directories(account.m_OptionBlock.root);
    ASSERT_TRUE(account.SaveOptionBlock());

    const std::string zelapp = BuiltProgram("zelapp");
    {
        ChildProgram program(zelapp, {});
        ASSERT_TRUE(program.WaitForFirstWindow(kStartLimitMs)) << program.Output();
        program.Signal(SIGTERM);
        ASSERT_TRUE(program.WaitForEnd(kStartLimitMs).has_value()) << "still running after SIGTERM";
    }
    if (versionShipped) {
        EXPECT_FALSE(fs::exists(fs::path(zelapp).parent_path() / "version.ini"))
            << "the start took the version into the settings store";
    }
    EXPECT_EQ(StateChanges(before, FolderState(build)), "");
}

}  // namespace
