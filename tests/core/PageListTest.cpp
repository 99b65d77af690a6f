// The page list: names written one by one come back in order, only plain names enter or leave
// it, and a failed build leaves no list behind.

#include "core/formats/PageList.h"

#include <gtest/gtest.h>

#include "tests/common/TestEnvironment.h"

TEST(PageList, RoundTripInAlbumOrder) {
    const std::string folder = testenv::MakeTempFolder();
    const std::string path = folder + "/userdata.dat";
    // The names include a space, names with no image extension and a double extension; all must
    // come back unchanged and in the order given.
    const std::vector<std::string> names = {"b photo.jpg", "a.x9k", "scan.tif.x9k", "qivphoto5Xa"};
    ASSERT_TRUE(WritePageList(path, names));
    // Each name is followed by CRLF, the last one too.
    EXPECT_EQ(testenv::ReadFile(path), "b photo.jpg\r\na.x9k\r\nscan.tif.x9k\r\nqivphoto5Xa\r\n");
    const auto read = ReadPageList(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->names, names);
    EXPECT_EQ(read->refusedLines, 0);
    EXPECT_EQ(PageListPaths(folder, *read).front(), folder + "/b photo.jpg");
}

TEST(PageList, ReaderCutsLineEndsAndBlanksAndSkipsEmptyLines) {
    const std::string path = testenv::MakeTempFolder() + "/userdata.dat";
    // Trailing blanks are cut and blank lines skipped. A bare LF, or no ending on the last line,
    // reads the same as CRLF.
    ASSERT_TRUE(testenv::WriteFile(path, "one.jpg  \r\n\r\n \r\n\ntwo.jpg\nthree.jpg"));
    const auto read = ReadPageList(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->names, (std::vector<std::string>{"one.jpg", "two.jpg", "three.jpg"}));
    EXPECT_FALSE(ReadPageList(testenv::MakeTempFolder() + "/missing.dat"));
}

TEST(PageList, NamesWithSeparatorsAreRefused) {
    const std::string folder = testenv::MakeTempFolder();
    // A 260-character name is refused and a 259-character one accepted, so the length limit lies
    // between the two.
    const std::string longName(260, 'a');
    for (const std::string& bad : {std::string("sub/a.jpg"), std::string("sub\\a.jpg"),
                                   std::string(".."), std::string("/etc/passwd"), std::string(""),
                                   std::string("a\nb.jpg"), std::string("trailing.jpg "), longName}) {
        EXPECT_FALSE(IsPageListName(bad)) << bad;
    }
    EXPECT_TRUE(IsPageListName(std::string(259, 'a')));

    // Writing: the refused name is not listed and the build learns of it.
    CPageListWriter writer(folder + "/userdata.dat");
    ASSERT_TRUE(writer.Open());
    EXPECT_TRUE(writer.AddPage("a.jpg"));
    // AddPage returns false for a refused name, but the writer stays usable and Commit succeeds
    // with the one good page.
    EXPECT_FALSE(writer.AddPage("..\\b.jpg"));
    EXPECT_TRUE(writer.Commit());
    EXPECT_EQ(writer.PageCount(), 1);
    EXPECT_EQ(testenv::ReadFile(folder + "/userdata.dat"), "a.jpg\r\n");

    // Reading a list from elsewhere: such lines are left out and counted.
    const std::string path = folder + "/hostile.dat";
    // Three lines are refused here: the one with backslash separators, the absolute path and the
    // 260-character name.
    ASSERT_TRUE(testenv::WriteFile(path, "ok.jpg\r\n..\\..\\x.jpg\r\n/etc/passwd\r\n" + longName +
                                             "\r\nlast.jpg\r\n"));
    const auto read = ReadPageList(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->names, (std::vector<std::string>{"ok.jpg", "last.jpg"}));
    EXPECT_EQ(read->refusedLines, 3);
}

TEST(PageList, AnAbandonedListLeavesTheOldFileAlone) {
    const std::string path = testenv::MakeTempFolder() + "/userdata.dat";
    ASSERT_TRUE(testenv::WriteFile(path, "old.jpg\r\n"));
    {
        CPageListWriter writer(path);
        ASSERT_TRUE(writer.Open());
        EXPECT_TRUE(writer.AddPage("new.jpg"));
    }  // never committed
    EXPECT_EQ(testenv::ReadFile(path), "old.jpg\r\n");
    // One bad name fails the whole write before the old file is replaced.
    EXPECT_FALSE(WritePageList(path, {"new.jpg", "bad/name.jpg"}));
    EXPECT_EQ(testenv::ReadFile(path), "old.jpg\r\n");
}
