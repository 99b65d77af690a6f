/*
 * Tests the music and photo browsing lists and the photo report list. The browsing lists take
 * their rows from a FileListSource callback and are driven through Init, OpenRow and Fill, then
 * read back through RowCount, CellText, CurrentFolder and RowPath. The music list also keeps a
 * QComboBox of the current folder's files in step with the tree. ListByName hands rows back in
 * reverse name order, so the expected orders show that the lists keep the source's order instead
 * of sorting.
 */
#include "albumview/FileReportList.h"
#include "albumview/MusicFileList.h"
#include "albumview/PhotoFileList.h"

#include "platform/Strings.h"
#include "tests/common/LanguageMarks.h"
#include "tests/common/TestEnvironment.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A folder's entries in an order of the album's own, here backwards by name.
std::vector<FolderRow> ListByName(const std::string& folder, int) {
    // The int argument is ignored; every entry of the folder, file or directory, becomes a row.
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) entries.push_back(entry.path());
    // Sorting through reverse iterators leaves the vector in descending order. For example
    // "a.mp3.wav" comes before "a.mp3", and lowercase names come before "Only" and "Jazz".
    std::sort(entries.rbegin(), entries.rend());
    std::vector<FolderRow> rows;
    for (const auto& path : entries) {
        FolderRow row;
        row.path = path.string();
        row.folder = std::filesystem::is_directory(path);
        // Index is the 1-based position as text and created echoes it ("made 1"); the photo list
        // test expects both back in columns 1 and 4.
        row.index = std::to_string(rows.size() + 1);
        row.created = "made " + row.index;
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> ComboTexts(const QComboBox& combo) {
    std::vector<std::string> texts;
    for (int i = 0; i < combo.count(); ++i) texts.push_back(combo.itemText(i).toStdString());
    return texts;
}

// Returns the first row whose column 0 matches, or -1, which the tests use to check that no ".."
// row exists.
int RowNamed(const CFileReportList& list, const std::string& name) {
    for (int row = 0; row < list.RowCount(); ++row)
        if (list.CellText(row, 0) == name)
            return row;
    return -1;
}

}  // namespace

TEST(MusicFileListTest, BrowsesDownAndBackUpWithTheDropDownFollowing) {
    const std::string music = testenv::MakeTempFolder("bgm");
    // "a.mp3.wav" shares a prefix with "a.mp3", and "Only" holds nothing but a sub-folder.
    for (const char* file : {"/a.mp3", "/a.mp3.wav", "/Jazz/blue.mid", "/Only/Deeper/x.wav"})
        ASSERT_TRUE(testenv::WriteFile(music + file, "x"));
    QComboBox combo;
    CMusicFileList list;
    FileListSource source;
    source.rows = ListByName;
    // The root is given with a trailing slash, yet CurrentFolder is expected back without one.
    list.Init(&combo, music + "/", source);

    EXPECT_EQ(RowNamed(list, ".."), -1) << "the Background Music folder is the top";
    // The drop-down starts with "None", then lists the folder's files in source order; the folders
    // are left out.
    EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"None", "a.mp3.wav", "a.mp3"}));
    // Nothing is chosen yet, so ChosenMusic is empty.
    EXPECT_EQ(list.ChosenMusic(), "");
    list.setCurrentItem(list.topLevelItem(RowNamed(list, "a.mp3")));
    EXPECT_EQ(combo.currentText(), "a.mp3") << "the row chooses its own name, not one it begins";
    EXPECT_EQ(list.ChosenMusic(), music + "/a.mp3");

    list.OpenRow(RowNamed(list, "a.mp3"));
    EXPECT_EQ(list.CurrentFolder(), music) << "a file opens nothing";
    list.OpenRow(RowNamed(list, "Jazz"));
    EXPECT_EQ(list.CurrentFolder(), music + "/Jazz");
    // Inside a sub-folder, row 0 is the ".." row.
    EXPECT_EQ(list.CellText(0, 0), "..");
    EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"None", "blue.mid"}));
    // SelectMusic picks a file by name and reports whether it was found.
    EXPECT_TRUE(list.SelectMusic("blue.mid"));
    EXPECT_EQ(list.ChosenMusic(), music + "/Jazz/blue.mid");
    list.OpenRow(0);
    EXPECT_EQ(list.CurrentFolder(), music) << "\"..\" goes back up";
    EXPECT_EQ(RowNamed(list, ".."), -1);

    list.OpenRow(RowNamed(list, "Only"));
    // "Only" holds no file of its own, so "None" is the only entry.
    EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"None"})) << "sub-folders only";
}

TEST(FileReportListTest, PhotoReportShowsSizesInWholeKilobytesAndPathsBelowTheRoot) {
    const std::string root = testenv::MakeTempFolder("root");
    const std::string trip = root + "/Photo Organizer/Trip/";
    struct Case {
        std::string name;
        size_t bytes;
        std::string size;
    };
    // Sizes round up to whole kilobytes: 1 byte gives 1 KB, 1025 gives 2 KB, and 1048577 (1024 ×
    // 1024 + 1) gives 1,025 KB with a thousands separator.
    const std::vector<Case> cases = {{"one.jpg", 1, "1 KB"},
                                     {"two.jpg", 1025, "2 KB"},
                                     {"big.jpg", 1048577, "1,025 KB"}};
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        ASSERT_TRUE(testenv::WriteFile(trip + c.name, std::string(c.bytes, 'x')));
        paths.push_back(trip + c.name);
    }
    // A folder row and a path that does not exist, to check the "--" cells.
    paths.push_back(root + "/Photo Organizer/Trip");
    paths.push_back(root + "/gone.jpg");

    CFileReportList list;
    // With true and a root, column 6 shows the folder below the root with a trailing slash.
    FillPhotoReportList(list, paths, true, root);
    ASSERT_EQ(list.RowCount(), 5);
    ASSERT_EQ(list.columnCount(), 7);
    for (size_t i = 0; i < cases.size(); ++i) {
        const int row = static_cast<int>(i);
        EXPECT_EQ(list.CellText(row, 0), cases[i].name);
        // Column 1 is the 1-based position in the list passed in.
        EXPECT_EQ(list.CellText(row, 1), std::to_string(i + 1));
        EXPECT_EQ(list.CellText(row, 2), cases[i].size) << cases[i].bytes << " bytes";
        EXPECT_EQ(list.CellText(row, 5), "--") << "no JPEG header to read";
        EXPECT_EQ(list.CellText(row, 6), "Photo Organizer/Trip/");
    }
    EXPECT_EQ(list.CellText(3, 0), "Trip");
    EXPECT_EQ(list.CellText(3, 2), "--") << "a folder has no size";
    EXPECT_EQ(list.CellText(4, 2), "--");
    EXPECT_EQ(list.CellText(4, 4), "--") << "a missing path has no creation time";

    // With false, column 6 shows the file's whole folder, trailing slash included.
    FillPhotoReportList(list, {trip + "one.jpg"}, false);
    EXPECT_EQ(list.CellText(0, 6), trip);

    // The unit's name comes from the string table.
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    // Under the marked language the kilobyte text must carry the mark, showing that its unit is
    // read from the string table.
    EXPECT_TRUE(testenv::IsMarked(KilobyteText(1048577))) << KilobyteText(1048577);
    platform::StringTable::DropLanguage();
}

// A photo and a folder named on an old system (Latin-1 "café"): the report shows the photo's
// creation time, and a row's path is its own bytes, so the folder opens.
TEST(FileReportListTest, NamesThatAreNotUtf8AreLookedAtByTheirBytes) {
    const std::string root = testenv::MakeTempFolder("root");
    // \xe9 is a lone Latin-1 byte, so the path is not valid UTF-8.
    const std::string folder = root + "/caf\xe9";
    ASSERT_TRUE(testenv::WriteFile(folder + "/caf\xe9.jpg", "x"));
    CFileReportList list;
    FillPhotoReportList(list, {folder + "/caf\xe9.jpg", folder}, true, root);
    ASSERT_EQ(list.RowCount(), 2);
    // A creation time other than "--" shows the file was found through its raw bytes.
    EXPECT_NE(list.CellText(0, 4), "--") << "the creation time";
    // RowPath gives back the exact bytes that were passed in.
    EXPECT_EQ(list.RowPath(0), folder + "/caf\xe9.jpg");
    EXPECT_EQ(list.RowPath(1), folder);
}

// The photo list opens at an album and browses the Folder-Album from there: ".." up to the
// root, where only the working folders are offered (the protected one only while logged in).
TEST(PhotoFileListTest, BrowsesUpToTheRootWhichOffersTheWorkingFolders) {
    const std::string root = testenv::MakeTempFolder("root");
    const std::string organizer = root + "/Photo Organizer";
    const std::string protector = root + "/Photo Protector";
    ASSERT_TRUE(testenv::WriteFile(organizer + "/Trip/a.jpg", "x"));
    ASSERT_TRUE(testenv::WriteFile(organizer + "/b.jpg", "x"));
    ASSERT_TRUE(testenv::WriteFile(protector + "/secret.jpg", "x"));
    ASSERT_TRUE(testenv::WriteFile(root + "/Background Music/x.mp3", "x"));
    // rootRows captures this by reference, so setting it later changes what the next Fill of the
    // root lists.
    bool loggedIn = false;
    // Only path and folder are set; index and created keep their defaults.
    const auto folderRow = [](const std::string& path) {
        FolderRow row;
        row.path = path;
        row.folder = true;
        return row;
    };
    FileListSource source;
    source.rows = ListByName;
    source.albumRoot = root + "/";
    source.rootRows = [&] {
        std::vector<FolderRow> rows{folderRow(organizer)};
        if (loggedIn)
            rows.push_back(folderRow(protector));
        return rows;
    };
    CPhotoFileList list;
    list.Init(organizer + "/Trip", source);
    ASSERT_EQ(list.columnCount(), 7);
    // One ".." row and the photo; the photo list shows the folder's files only.
    ASSERT_EQ(list.RowCount(), 2);
    // The ".." row has "--" in columns 1 to 5 and the current folder, without a slash, in column
    // 6.
    const std::vector<std::string> up{"..", "--", "--", "--", "--", "--", organizer + "/Trip"};
    // Columns 1 and 4 come from ListByName's index and created fields.
    const std::vector<std::string> photo{"a.jpg", "1", "", "", "made 1", "", organizer + "/Trip"};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(list.CellText(0, column), up[column]) << "column " << column;
        EXPECT_EQ(list.CellText(1, column), photo[column]) << "column " << column;
    }

    list.OpenRow(1);
    EXPECT_EQ(list.CurrentFolder(), organizer + "/Trip") << "a photo opens nothing";
    list.OpenRow(0);
    EXPECT_EQ(list.CurrentFolder(), organizer);
    list.OpenRow(0);
    EXPECT_EQ(list.CurrentFolder(), root);
    // At the album root only rootRows is listed, so "Background Music" and ".." are absent.
    ASSERT_EQ(list.RowCount(), 1) << "no \"..\" above the root, no other folder of it";
    EXPECT_EQ(list.CellText(0, 0), "Photo Organizer");
    EXPECT_EQ(list.CellText(0, 1), "--");
    EXPECT_EQ(list.CellText(0, 6), root);

    loggedIn = true;
    // Fill calls rootRows again, which now adds the protected folder.
    list.Fill(root);
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.CellText(1, 0), "Photo Protector");
    list.OpenRow(1);
    EXPECT_EQ(list.CurrentFolder(), protector);
    // Row 1 because row 0 is the ".." row.
    EXPECT_EQ(list.CellText(1, 0), "secret.jpg");
}
