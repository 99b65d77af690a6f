// The suite's file types in the user's database: the database is built whenever it lacks them,
// and a failed build is told as it ended, with what update-mime-database said.
#include "core/files/SuiteMimeTypes.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <signal.h>

#include "platform/RunWithin.h"
#include "platform/UserDataFolders.h"
#include "tests/common/StandInTools.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

namespace fs = std::filesystem;
using testenv::ReadFile;
using testenv::WriteFile;

namespace {

std::string MimeFolder() { return platform::DataHomeFolder() + "/mime"; }

// What a start finds when an update never ran or was cut short: the package, no database.
void TakeTheDatabaseAway() {
    fs::create_directories(MimeFolder());
    for (const auto& entry : fs::directory_iterator(MimeFolder()))
        if (entry.path().filename() != "packages")
            fs::remove_all(entry.path());
}

// A stand-in update that builds a database holding the suite's types and notes each run.
std::string Builder(const std::string& notes) {
    return "echo ran >> '" + notes + "'\nprintf 'text/plain\\n" + kEjpMimeType + "\\n" + kX9kMimeType +
           "\\n' > \"$1/types\"\n: > \"$1/mime.cache\"\n";
}

int Runs(const std::string& notes) {
    std::ifstream in(notes);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

}  // namespace

// A database is built again whenever it lacks the suite's types, whatever its cache's time says,
// and only then: a whole database is not built at each start.
TEST(SuiteMimeTypes, BuildsTheDatabaseWheneverItLacksTheTypes) {
    testenv::StandInTools tools;
    const std::string notes = testenv::MakeTempFolder("notes") + "/runs";
    tools.Put("update-mime-database", Builder(notes));
    ASSERT_EQ(KeepSuiteMimeTypes(), "");
    const auto older = fs::last_write_time(MimePackagePath()) - std::chrono::hours(1);
    const auto newer = fs::last_write_time(MimePackagePath()) + std::chrono::hours(1);
    struct Case {
        const char* name;
        const char* types;  // the database's list of types; none for no database
        bool cacheNewer;    // the cache was built after the package was written
        bool built;
    } const cases[] = {
        {"no database", nullptr, true, true},
        {"a current cache of a database without the suite's types", "text/plain\nimage/png\n", true, true},
        {"a current cache of a database with one of them", "image/x-x9k\n", true, true},
        {"a database with the types built before the package", "application/x-ejp\nimage/x-x9k\n", false, true},
        {"a current database with the types", "application/x-ejp\nimage/x-x9k\n", true, false},
    };
    for (const Case& c : cases) {
        TakeTheDatabaseAway();
        if (c.types) {
            WriteFile(MimeFolder() + "/types", c.types);
            WriteFile(MimeFolder() + "/mime.cache", "cache");
            fs::last_write_time(MimeFolder() + "/mime.cache", c.cacheNewer ? newer : older);
        }
        const int before = Runs(notes);
        EXPECT_EQ(KeepSuiteMimeTypes(), "") << c.name;
        EXPECT_EQ(Runs(notes) - before, c.built ? 1 : 0) << c.name;
    }
}

// A failed update is told as it ended (its status, the signal that killed it, or that it is not
// there) with its own words, and never as one of the others.
TEST(SuiteMimeTypes, TellsHowAFailedUpdateEndedAndWhatItSaid) {
    testenv::StandInTools tools;
    struct Case {
        const char* name;
        const char* update;  // the stand-in's script; none for a missing tool
        std::vector<std::string> told;
    } const cases[] = {
        {"a failure", "echo 'cannot write the cache: No space left on device' >&2\nexit 3\n",
         {"ended with status 3.", "It said: cannot write the cache: No space left on device"}},
        {"killed", "kill -KILL $$\n", {"was ended by signal 9 (SIGKILL)."}},
        {"crashed having said something", "echo 'reading the packages' >&2\nkill -SEGV $$\n",
         {"was ended by signal 11 (SIGSEGV).", "It said: reading the packages"}},
        {"ended well having built nothing", "echo 'Unknown media type in type x-foo' >&2\nexit 0\n",
         {"ended, but the database lacks the types.", "It said: Unknown media type in type x-foo"}},
        {"no update-mime-database", nullptr, {"is not installed."}},
    };
    const std::vector<std::string> others = {"ended with status", "ended by signal", "did not finish",
                                             "lacks the types", "not installed", "It said"};
    WriteFile(MimePackagePath(), MimePackageText());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TakeTheDatabaseAway();
        fs::remove(tools.Folder() + "/update-mime-database");
        if (c.update)
            tools.Put("update-mime-database", c.update);
        else
            tools.Alone();
        const std::string told = KeepSuiteMimeTypes();
        EXPECT_NE(told.find(".x9k"), std::string::npos) << told;
        for (const std::string& words : c.told) EXPECT_NE(told.find(words), std::string::npos) << told;
        for (const std::string& words : others) {
            bool expected = false;
            for (const std::string& meant : c.told) expected = expected || meant.find(words) != std::string::npos;
            if (!expected) {
                EXPECT_EQ(told.find(words), std::string::npos) << words << " in: " << told;
            }
        }
    }
}

// An update over its time is killed with what it started and told as over its time; one whose
// program ends meanwhile is stopped at once.
TEST(SuiteMimeTypes, AnUpdateOverItsTimeOrStoppedIsKilledWithWhatItStarted) {
    testenv::StandInTools tools;
    const std::string notes = testenv::MakeTempFolder("notes");
    tools.Put("update-mime-database", "sleep 600 &\necho $! > '" + notes + "/sleeper'\nwait\n");
    WriteFile(MimePackagePath(), MimePackageText());
    const auto gone = [](const std::string& pidFile) {
        const std::string pid = ReadFile(pidFile);
        const std::string stat = ReadFile("/proc/" + pid.substr(0, pid.find('\n')) + "/stat");
        return stat.empty() || stat.find(") Z ") != std::string::npos;
    };

    TakeTheDatabaseAway();
    std::string told = KeepSuiteMimeTypes({.limitMs = 1500, .stop = nullptr});
    EXPECT_NE(told.find("did not finish within 2 seconds."), std::string::npos) << told;
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone(notes + "/sleeper"); }, testenv::kEventLimitMs))
        << "what the update started is killed with it";

    platform::RunStop stop;
    stop.Stop();
    fs::remove(notes + "/sleeper");
    told = KeepSuiteMimeTypes({.limitMs = testenv::kEventLimitMs, .stop = &stop});
    EXPECT_NE(told.find("was stopped"), std::string::npos) << told;
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(notes + "/sleeper") ? gone(notes + "/sleeper") : true; },
                                testenv::kEventLimitMs));
}
