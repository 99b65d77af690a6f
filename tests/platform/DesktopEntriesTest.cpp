/*
 * Tests the helpers that build freedesktop entries: quoting one Exec argument, splitting a command
 * line by Windows rules, formatting a launcher or link entry, and writing an entry to a file. The
 * last test builds one launcher entry, compares its formatted text, then writes it over an
 * existing file and expects the file to hold exactly that text with mode 0755.
 */
#include "platform/DesktopEntries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/common/TestEnvironment.h"

using platform::DesktopEntry;

// Plain words and paths stay bare. A space or a shell character such as ; | & forces double
// quotes, and inside them ", $, ` and backslash each get a backslash. A % is doubled even when
// unquoted, and an empty argument becomes "" so it still counts as one argument.
TEST(DesktopEntries, ExecArgumentsAreQuotedWhereTheFormatAsks) {
    const struct {
        const char* argument;
        const char* quoted;
    } cases[] = {
        {"login", "login"},
        {"/opt/Mnemora/bin/zelapp", "/opt/Mnemora/bin/zelapp"},
        {"/home/u/My Photos/a.x9k", "\"/home/u/My Photos/a.x9k\""},
        {"say \"hi\" $HOME `id` C:\\x", "\"say \\\"hi\\\" \\$HOME \\`id\\` C:\\\\x\""},
        {"100%", "100%%"},
        {"a;b|c&d", "\"a;b|c&d\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::QuoteExecArgument(c.argument), c.quoted);
}

TEST(DesktopEntries, CommandLinesSplitTheWindowsWay) {
    using Args = std::vector<std::string>;
    EXPECT_EQ(platform::SplitCommandLine("login"), Args{"login"});
    EXPECT_EQ(platform::SplitCommandLine("  -a   -b "), (Args{"-a", "-b"}));
    EXPECT_EQ(platform::SplitCommandLine("\"/a b/c.x9k\" -s"), (Args{"/a b/c.x9k", "-s"}));
    // Backslashes not followed by a quote stay as they are, so a\\b keeps both. \" gives a literal
    // quote, and a bare "" gives an empty argument.
    EXPECT_EQ(platform::SplitCommandLine("a\\\\b \\\"q\\\" \"\""), (Args{"a\\\\b", "\"q\"", ""}));
    // The source text is x\\"y z". The two backslashes before the quote become one, and that quote
    // opens a quoted span, so the single result is x\y z.
    EXPECT_EQ(platform::SplitCommandLine("x\\\\\"y z\""), (Args{"x\\y z"}));
    EXPECT_EQ(platform::SplitCommandLine(""), Args{});
}

TEST(DesktopEntries, LaunchersAndLinksAreWrittenWhole) {
    DesktopEntry launcher;
    launcher.name = "Start Mnemora";
    launcher.command = {"/opt/My Apps/zelapp", "login"};
    launcher.workingFolder = "/opt/My Apps/";
    // The command is joined from quoted arguments, so the path holding a space is wrapped in
    // quotes. The working folder becomes Path, and Terminal=false is always written for a
    // launcher.
    EXPECT_EQ(platform::FormatDesktopEntry(launcher),
              "[Desktop Entry]\nVersion=1.0\nType=Application\nName=Start Mnemora\n"
              "Exec=\"/opt/My Apps/zelapp\" login\nPath=/opt/My Apps/\nTerminal=false\n");

    DesktopEntry link;
    link.name = "Folder-Album";
    link.linkTarget = "/home/u/My Folder-Album";
    link.comment = "line one\nline two";
    link.icon = "folder";
    // A link gets Type=Link, its comment's newline written as the two characters \n, and its
    // target as a file URL with the space encoded as %20.
    EXPECT_EQ(platform::FormatDesktopEntry(link),
              "[Desktop Entry]\nVersion=1.0\nType=Link\nName=Folder-Album\n"
              "Comment=line one\\nline two\nURL=file:///home/u/My%20Folder-Album\nIcon=folder\n");
    // A folder named on an old system (Latin-1 "café") by its own bytes.
    link.linkTarget = "/home/u/caf\xe9";
    // A byte that is not valid UTF-8 is percent-encoded by its value, in uppercase hex.
    EXPECT_NE(platform::FormatDesktopEntry(link).find("\nURL=file:///home/u/caf%E9\n"), std::string::npos);

    const std::string folder = testenv::MakeTempFolder("entries");
    const std::string path = folder + "/Mnemora.desktop";
    // The file already exists, so the write below must replace it rather than append to it.
    testenv::WriteFile(path, "old entry");
    ASSERT_TRUE(platform::WriteDesktopEntry(path, launcher));
    EXPECT_EQ(testenv::ReadFile(path), platform::FormatDesktopEntry(launcher));
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755u);
    // A missing parent folder makes the write report false.
    EXPECT_FALSE(platform::WriteDesktopEntry(folder + "/missing/x.desktop", launcher));
}
