/*
 * Exercises the start's pure decisions and its two command-line helpers: DecideStartup turns a
 * StartupFacts record into a StartupPlan of flags, RawCommandLine joins arguments back into one
 * line, and EjpFileOnCommandLine picks a single existing .ejp file out of such a line. Each test
 * sets only the facts it varies and leaves the others as a default-built StartupFacts has them.
 */
#include "zelapp/StartupDecisions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/common/TestEnvironment.h"

using namespace zel;

// The rows show that without the instance lock the start never goes on, that any non-empty line is
// handed over, and that the uninstall is planned only when the lock is held and the whole line is
// the one word "uninstall".
TEST(StartupDecisions, CommandLineDecidesHandOverInstanceAndUninstall) {
    struct Row {
        const char* commandLine;
        bool lockHeld;
        bool handOver, secondInstance, uninstall, goOn;
    } rows[] = {
        {"login", false, true, true, false, false},  // handed to the running instance
        {"", false, false, true, false, false},      // nothing to hand over: just ends
        {"", true, false, false, false, true},
        {"login", true, true, false, false, true},
        {"uninstall", true, true, false, true, false},
        {"UNINSTALL", true, true, false, true, false},    // any case
        {"Uninstall", false, true, true, false, false},   // another instance runs: it warns
        {"uninstall x", true, true, false, false, true},  // taken as a document name
    };
    for (const Row& row : rows) {
        StartupFacts facts;
        facts.commandLine = row.commandLine;
        facts.instanceLockHeld = row.lockHeld;
        const StartupPlan plan = DecideStartup(facts);
        SCOPED_TRACE(row.commandLine);
        // No .ejp file is set among these facts, so no row may plan the .ejp login.
        EXPECT_FALSE(plan.runEjpLogin);
        EXPECT_EQ(plan.handOverCommandLine, row.handOver);
        EXPECT_EQ(plan.endAsSecondInstance, row.secondInstance);
        EXPECT_EQ(plan.uninstallRun, row.uninstall);
        EXPECT_EQ(plan.initEnvironment, row.goOn);
    }
}

// The file beside the program is read unless the language value, where it is set, says no.
TEST(StartupDecisions, LanguageLoadsWithItsFileUnlessTheValueSaysNo) {
    // Loading needs the file; then an empty value, or one such as "2" or "7x", loads it, while
    // "0", "-1" and "abc" do not.
    struct Row {
        const char* langeid;
        bool fileExists;
        bool load;
    } rows[] = {{"2", true, true}, {"0", true, false},  {"-1", true, false}, {"abc", true, false},
                {"", true, true},  {"2", false, false}, {"7x", true, true},  {"", false, false}};
    for (const Row& row : rows) {
        StartupFacts facts;
        // The lock is held so that going on depends on nothing but the language, which the check
        // at the end of the loop relies on.
        facts.instanceLockHeld = true;
        facts.langeid = row.langeid;
        facts.languageFileExists = row.fileExists;
        const StartupPlan plan = DecideStartup(facts);
        EXPECT_EQ(plan.loadLanguage, row.load) << row.langeid;
        EXPECT_TRUE(plan.initEnvironment) << "a missing language never stops the start";
    }
}

TEST(StartupDecisions, AnExistingEjpFileIsOpenedInsteadOfHandedOver) {
    const std::string folder = testenv::MakeTempFolder();
    const std::string ejp = folder + "/beach photo.jpg.EJP";
    ASSERT_TRUE(testenv::WriteFile(ejp, "EPG"));
    // A folder given a .ejp name, to show that a name alone is not enough.
    mkdir((folder + "/album.ejp").c_str(), 0755);

    const std::string quoted = RawCommandLine({ejp});
    EXPECT_EQ(quoted, "\"" + ejp + "\"");
    EXPECT_EQ(EjpFileOnCommandLine(quoted), ejp);
    EXPECT_EQ(EjpFileOnCommandLine(ejp), ejp);
    // The upper-case .EJP file is found quoted or bare, while a missing path, that folder, or the
    // same file twice yields an empty string.
    EXPECT_EQ(EjpFileOnCommandLine("\"" + folder + "/missing.ejp\""), "");
    EXPECT_EQ(EjpFileOnCommandLine(folder + "/album.ejp"), "") << "a folder is no .ejp file";
    EXPECT_EQ(EjpFileOnCommandLine(RawCommandLine({ejp, ejp})), "") << "two files are no .ejp file";

    // The lock is left as a default StartupFacts has it; the found file alone turns the plan into
    // the .ejp login in place of a hand-over or an end as second instance.
    StartupFacts facts;
    facts.commandLine = quoted;
    facts.ejpFile = EjpFileOnCommandLine(quoted);
    const StartupPlan plan = DecideStartup(facts);
    EXPECT_TRUE(plan.runEjpLogin);
    EXPECT_FALSE(plan.handOverCommandLine);
    EXPECT_FALSE(plan.endAsSecondInstance);
}

TEST(StartupDecisions, RawCommandLineQuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(RawCommandLine({}), "");
    EXPECT_EQ(RawCommandLine({"login"}), "login");
    EXPECT_EQ(RawCommandLine({"uninstall", "x"}), "uninstall x");
    // Only an argument holding a space, or an empty one, is put in quotes; arguments are joined by
    // single spaces.
    EXPECT_EQ(RawCommandLine({"a b", ""}), "\"a b\" \"\"");
}
