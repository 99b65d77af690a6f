#include "organizer/FolderContents.h"

#include "organizer/ZeldeskIni.h"
#include "platform/HiddenFiles.h"
#include "platform/Profile.h"
#include "tests/common/TestEnvironment.h"
#include "tests/organizer/OrganizerFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using orgfixture::MakeFile;
using orgfixture::MakeFolder;
using orgfixture::WriteOrder;

class FolderContents : public ::testing::Test {
protected:
    void SetUp() override { folder = testenv::MakeTempFolder("album"); }

    // The names in array order; fails the test when an index is not its position + 1.
    std::vector<std::string> Names(const CFolderContents& contents) {
        std::vector<std::string> names;
        for (int i = 0; i < contents.GetCount(); ++i) {
            EXPECT_EQ(contents.GetAt(i)->GetIndex(), i + 1) << contents.GetAt(i)->GetPath();
            names.push_back(contents.GetAt(i)->GetNamePart(kNameWithExtension));
        }
        return names;
    }
    std::string Ini() const { return folder + "/Zeldesk.ini"; }

    std::string folder;
};

using Order = std::vector<std::string>;

TEST_F(FolderContents, WithoutOrderFileLoadsFittingEntriesByName) {
    MakeFile(folder, "b.JPG");
    MakeFile(folder, "a.tif");
    MakeFile(folder, "clip.avi");
    MakeFolder(folder, "Trip");  // an empty sub-folder is an item
    MakeFile(folder, "empty.jpg", 0);
    MakeFile(folder, "a.x9k");
    MakeFile(folder, "song.mp3");
    MakeFile(folder, "notes.txt");
    MakeFile(folder, "Thumb.db");
    CFolderContents contents;
    EXPECT_EQ(contents.Load(folder + "/", kCategoryOrganizerPhotos), 4);
    EXPECT_EQ(Names(contents), (Order{"a.tif", "b.JPG", "clip.avi", "Trip"}));
    EXPECT_EQ(contents.GetFolderPath(), folder);
    EXPECT_EQ(contents.Load(folder, kCategoryMusic), 2);
    EXPECT_EQ(Names(contents), (Order{"song.mp3", "Trip"}));
}

TEST_F(FolderContents, OrderFileComesFirstThenUnlistedEntries) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"})
        MakeFile(folder, name);
    MakeFile(folder, "gone-empty.jpg", 0);
    // Key 7 is missing: "c.jpg" of key 8 only comes back as an unlisted entry, after "a" and
    // "b". "e.jpg" is listed twice; "vanished.jpg" and the empty file are skipped without
    // leaving a gap; of two keys "1" the first counts.
    WriteOrder(folder,
               "[FILES]\r\n1=f.jpg\r\n2=vanished.jpg\r\n3=gone-empty.jpg\r\n4=E.JPG\r\n"
               "5=e.jpg\r\n6=d.jpg\r\n8=c.jpg\r\n1=b.jpg\r\n");
    CFolderContents contents;
    EXPECT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 6);
    // "E.JPG" was written where names keep no case: it stands for "e.jpg".
    EXPECT_EQ(Names(contents), (Order{"f.jpg", "e.jpg", "d.jpg", "a.jpg", "b.jpg", "c.jpg"}));
}

// A value starting with a backslash ends the list: what follows it counts as not listed, in name order.
TEST_F(FolderContents, BackslashValueEndsTheOrder) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) MakeFile(folder, name);
    WriteOrder(folder, "[FILES]\r\n1=c.jpg\r\n2=\\end\r\n3=b.jpg\r\n");
    CFolderContents contents;
    EXPECT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 3);
    EXPECT_EQ(Names(contents), (Order{"c.jpg", "a.jpg", "b.jpg"}));
}

TEST_F(FolderContents, HandEditedOrderFileNeverReachesOutsideTheFolder) {
    const std::string outside = testenv::MakeTempFolder("outside");
    const std::string secret = MakeFile(outside, "secret.jpg");
    chmod(secret.c_str(), 0444);
    MakeFile(folder, "p.jpg");
    const std::string relative = "../" + fs::path(outside).filename().string() + "/secret.jpg";
    WriteOrder(folder, "[files]\n1=" + relative + "\n2=" + secret +
                           "\n3=..\n4=\n5=\"p.jpg\"\n6=\\x\n7=q.jpg\n");
    MakeFile(folder, "q.jpg");
    CFolderContents contents;
    EXPECT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 2);
    EXPECT_EQ(Names(contents), (Order{"p.jpg", "q.jpg"}));
    struct stat status;
    ASSERT_EQ(stat(secret.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444u) << "a file outside the album was changed";
}

TEST_F(FolderContents, LoadLeavesReadOnlyItemsAsTheyAre) {
    const std::string photo = MakeFile(folder, "p.jpg");
    chmod(photo.c_str(), 0444);
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 1);
    struct stat status;
    ASSERT_EQ(stat(photo.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444u);
}

TEST_F(FolderContents, FolderThatCannotBeListed) {
    CFolderContents contents;
    EXPECT_EQ(contents.Load(folder + "/missing", kCategoryOrganizerPhotos), -1);
    EXPECT_FALSE(contents.IsLoaded());
    EXPECT_EQ(contents.GetCount(), 0);
    EXPECT_EQ(contents.SaveOrder(), 0);
    EXPECT_FALSE(fs::exists(folder + "/missing"));
    std::vector<CFileItem*> added;
    EXPECT_EQ(contents.AddNewEntries(&added, kCategoryOrganizerPhotos), -1);
    EXPECT_FALSE(contents.IsOrderConsistent());
    EXPECT_FALSE(contents.SortByIndex());
    EXPECT_EQ(contents.FindItem("p.jpg", kNameWithExtension), nullptr);
}

TEST_F(FolderContents, SaveOrderWritesBothSectionsAndHidesTheFile) {
    MakeFile(folder, "p.jpg");
    MakeFolder(folder, "Trip");
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 2);
    ASSERT_EQ(Names(contents), (Order{"p.jpg", "Trip"}));
    ASSERT_EQ(contents.SaveOrder(), 1);
    EXPECT_EQ(testenv::ReadFile(Ini()), "[FILES]\r\n1=p.jpg\r\n2=Trip\r\n[FOLDER]\r\nTrip=2\r\n");
    EXPECT_TRUE(platform::IsHiddenPath(Ini()));
    EXPECT_EQ(ReadFolderIndex(folder, "trip"), 2);
    EXPECT_EQ(ReadFolderIndex(folder, "Other"), kUnlistedFolderIndex);
    // Saving again lists the file as hidden only once.
    ASSERT_EQ(contents.SaveOrder(), 1);
    EXPECT_EQ(testenv::ReadFile(folder + "/.hidden"), "Zeldesk.ini\n");
}

// Every folder change saves the order; an unchanged order must not cost a durable rewrite,
// while a changed one is still written.
TEST_F(FolderContents, SaveOrderRewritesTheFileOnlyWhenTheOrderChanged) {
    for (const char* name : {"a.jpg", "b.jpg"}) MakeFile(folder, name);
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 2);
    ASSERT_EQ(contents.SaveOrder(), 1);
    struct stat first {};
    ASSERT_EQ(stat(Ini().c_str(), &first), 0);

    CFolderContents reopened;
    ASSERT_EQ(reopened.Load(folder, kCategoryOrganizerPhotos), 2);
    ASSERT_EQ(reopened.SaveOrder(), 1);
    struct stat same {};
    ASSERT_EQ(stat(Ini().c_str(), &same), 0);
    EXPECT_EQ(same.st_ino, first.st_ino);

    ASSERT_TRUE(reopened.MoveItems({reopened.GetAt(1)}, 0));
    ASSERT_EQ(reopened.SaveOrder(), 1);
    struct stat changed {};
    ASSERT_EQ(stat(Ini().c_str(), &changed), 0);
    EXPECT_NE(changed.st_ino, first.st_ino);
    EXPECT_EQ(testenv::ReadFile(Ini()), "[FILES]\r\n1=b.jpg\r\n2=a.jpg\r\n");
}

// The save of an unchanged order trusts what the load read only while the file is still that
// one: an order another program wrote meanwhile, in place or as a new file, is written over.
TEST_F(FolderContents, ASaveAfterTheFileChangedBehindItsBackWritesItsOrderAgain) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) MakeFile(folder, name);
    const std::string ours = "[FILES]\r\n1=c.jpg\r\n2=b.jpg\r\n3=a.jpg\r\n";
    WriteOrder(folder, ours);
    ASSERT_EQ(chmod(Ini().c_str(), 0644), 0);
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 3);
    ASSERT_EQ(Names(contents), (Order{"c.jpg", "b.jpg", "a.jpg"}));
    ASSERT_EQ(contents.SaveOrder(), 1);

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"rewritten in place", [&] { WriteOrder(folder, "[FILES]\r\n1=a.jpg\r\n"); }},
        {"replaced by a file of the same length",
         [&] {
             testenv::WriteFile(folder + "/new.ini", "[FILES]\r\n1=a.jpg\r\n2=c.jpg\r\n3=b.jpg\r\n");
             fs::rename(folder + "/new.ini", Ini());
         }},
        {"made read-only", [&] { chmod(Ini().c_str(), 0444); }},
        {"deleted", [&] { fs::remove(Ini()); }},
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        make();
        ASSERT_EQ(contents.SaveOrder(), 1);
        EXPECT_EQ(testenv::ReadFile(Ini()), ours);
        // Saved again unchanged, it stays the file just written.
        struct stat written {};
        ASSERT_EQ(stat(Ini().c_str(), &written), 0);
        ASSERT_EQ(contents.SaveOrder(), 1);
        struct stat again {};
        ASSERT_EQ(stat(Ini().c_str(), &again), 0);
        EXPECT_EQ(again.st_ino, written.st_ino);
    }
}

TEST_F(FolderContents, SavedOrderSurvivesReloadAndNewFilesAreAppended) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) MakeFile(folder, name);
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 4);
    // c and a, in that order, before b.
    ASSERT_TRUE(contents.MoveItems({contents.GetAt(2), contents.GetAt(0)}, 1));
    ASSERT_EQ(Names(contents), (Order{"c.jpg", "a.jpg", "b.jpg", "d.jpg"}));
    ASSERT_EQ(contents.SaveOrder(), 1);

    fs::remove(folder + "/a.jpg");
    MakeFile(folder, "0new.jpg");
    CFolderContents reloaded;
    EXPECT_EQ(reloaded.Load(folder, kCategoryOrganizerPhotos), 4);
    EXPECT_EQ(Names(reloaded), (Order{"c.jpg", "b.jpg", "d.jpg", "0new.jpg"}));
}

TEST_F(FolderContents, SaveOrderKeepsOddNamesApart) {
    // Names the profile reader would change, or that would break the file's lines.
    const Order odd = {" lead.jpg", "\"quoted\".jpg", "a=b.jpg", "[x].jpg", ";semi.jpg", "ü ß.JPG"};
    for (const std::string& name : odd) MakeFile(folder, name);
    MakeFolder(folder, "[Folder]");
    MakeFolder(folder, "a=b");
    MakeFolder(folder, "Plain");
    MakeFolder(folder, "Trail ");
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 10);
    // Reverse the order so that a reload in name order could not pass by chance.
    std::vector<CFileItem*> all;
    for (int i = contents.GetCount() - 1; i >= 0; --i) all.push_back(contents.GetAt(i));
    ASSERT_TRUE(contents.MoveItems(all, 0));
    const Order saved = Names(contents);
    ASSERT_EQ(contents.SaveOrder(), 1);

    CFolderContents reloaded;
    ASSERT_EQ(reloaded.Load(folder, kCategoryOrganizerPhotos), 10);
    EXPECT_EQ(Names(reloaded), saved);
    EXPECT_EQ(ReadFolderIndex(folder, "Plain"),
              1 + (std::find(saved.begin(), saved.end(), "Plain") - saved.begin()));
    // A folder name that cannot be a key is left out of FOLDER without spoiling the section.
    EXPECT_EQ(ReadFolderIndex(folder, "[Folder]"), kUnlistedFolderIndex);
    EXPECT_EQ(platform::GetPrivateProfileSectionNames(Ini()), (Order{"FILES", "FOLDER"}));
}

TEST_F(FolderContents, NameWithLineBreakIsLeftOutWithoutGap) {
    MakeFile(folder, "a.jpg");
    MakeFile(folder, "b\nc.jpg");
    MakeFile(folder, "d.jpg");
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 3);
    ASSERT_TRUE(contents.MoveItems({contents.GetAt(2)}, 0));  // d, a, b\nc
    ASSERT_TRUE(contents.MoveItems({contents.GetAt(2)}, 0));  // b\nc, d, a
    ASSERT_EQ(contents.SaveOrder(), 1);
    EXPECT_EQ(platform::GetPrivateProfileString("FILES", "2", "", Ini()), "a.jpg");
    CFolderContents reloaded;
    ASSERT_EQ(reloaded.Load(folder, kCategoryOrganizerPhotos), 3);
    EXPECT_EQ(Names(reloaded), (Order{"d.jpg", "a.jpg", "b\nc.jpg"}));
}

TEST_F(FolderContents, SaveOrderFailureKeepsTheOldOrder) {
    MakeFile(folder, "p.jpg");
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 1);
    // Something that is no file holds the name: it cannot be replaced.
    fs::create_directories(Ini() + "/inner");
    EXPECT_EQ(contents.SaveOrder(), 0);
    EXPECT_TRUE(fs::is_directory(Ini() + "/inner"));
}

// An empty list has no order to give: whatever emptied it (the photos went, the folder was
// empty when listed, an order file came since), the order file stays as it is.
TEST_F(FolderContents, AnEmptyListNeverDeletesTheOrderFile) {
    const std::string gone = "[FILES]\r\n1=gone.jpg\r\n";
    WriteOrder(folder, gone);
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 0);
    EXPECT_TRUE(contents.IsOrderConsistent());
    EXPECT_EQ(contents.SaveOrder(), 1);
    EXPECT_EQ(testenv::ReadFile(Ini()), gone);

    MakeFile(folder, "p.jpg");
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 1);
    ASSERT_EQ(contents.SaveOrder(), 1);
    ASSERT_EQ(ReadOrderedNames(folder), Order{"p.jpg"});
    fs::remove(folder + "/p.jpg");
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 0);
    EXPECT_EQ(contents.SaveOrder(), 1);
    EXPECT_EQ(ReadOrderedNames(folder), Order{"p.jpg"});
}

// The folder went and another one took its place (made anew, or the old one put back): an order
// is written only by a list filled from the folder there now.
TEST_F(FolderContents, AListOfAFolderNoLongerThereWritesNoOrder) {
    for (const char* name : {"a.jpg", "b.jpg"}) MakeFile(folder, name);
    const std::string order = "[FILES]\r\n1=b.jpg\r\n2=a.jpg\r\n";
    WriteOrder(folder, order);
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 2);
    const std::string away = folder + ".away";
    fs::rename(folder, away);
    fs::create_directory(folder);
    EXPECT_EQ(contents.SaveOrder(), 1);
    EXPECT_FALSE(fs::exists(Ini())) << "the new folder holds none of these items";

    // Filled from the new folder, emptied as it is: the old one put back keeps its order.
    std::vector<CFileItem*> added;
    contents.RemoveAt(1);
    contents.RemoveAt(0);
    ASSERT_EQ(contents.AddNewEntries(&added, kCategoryOrganizerPhotos), 0);
    MakeFile(folder, "new.jpg");
    ASSERT_EQ(contents.AddNewEntries(&added, kCategoryOrganizerPhotos), 1);
    fs::remove_all(folder);
    fs::rename(away, folder);
    EXPECT_EQ(contents.SaveOrder(), 1);
    EXPECT_EQ(testenv::ReadFile(Ini()), order);

    // Filled from the folder there now, its order is written again.
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 2);
    ASSERT_TRUE(contents.MoveItems({contents.GetAt(1)}, 0));
    ASSERT_EQ(contents.SaveOrder(), 1);
    EXPECT_EQ(ReadOrderedNames(folder), (Order{"a.jpg", "b.jpg"}));

    // Moved with its folder (the Folder-Album's move), the list still knows where it is.
    const std::string moved = testenv::MakeTempFolder("moved") + "/album";
    fs::rename(folder, moved);
    contents.ReplacePathPrefix(folder, moved);
    ASSERT_TRUE(contents.MoveItems({contents.GetAt(1)}, 0));
    ASSERT_EQ(contents.SaveOrder(), 1);
    EXPECT_EQ(ReadOrderedNames(moved), (Order{"b.jpg", "a.jpg"}));
}

TEST_F(FolderContents, OrderFileFromWindowsWithOtherCaseIsUsed) {
    MakeFile(folder, "a.jpg");
    MakeFile(folder, "b.jpg");
    testenv::WriteFile(folder + "/ZELDESK.INI", "[FILES]\r\n1=b.jpg\r\n");
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 2);
    EXPECT_EQ(Names(contents), (Order{"b.jpg", "a.jpg"}));
    ASSERT_EQ(contents.SaveOrder(), 1);
    EXPECT_FALSE(fs::exists(Ini()));
    EXPECT_EQ(platform::GetPrivateProfileString("FILES", "1", "", folder + "/ZELDESK.INI"),
              "b.jpg");
}

TEST_F(FolderContents, MoveItemsPlacesBlockBeforeTarget) {
    struct Case {
        std::vector<int> move;
        int position;
        bool result;
        Order expected;
    } cases[] = {
        {{0}, 4, true, {"b", "c", "d", "a"}},      // the count moves to the end
        {{3, 1}, 0, true, {"d", "b", "a", "c"}},   // in the order given
        {{1, 2}, 1, false, {"a", "b", "c", "d"}},  // onto itself: no index changes
        {{0}, 5, false, {"a", "b", "c", "d"}},     // beyond the end
        {{0}, -1, false, {"a", "b", "c", "d"}},   {{}, 0, false, {"a", "b", "c", "d"}},
        {{2, 2}, 0, true, {"c", "a", "b", "d"}},  // one item given twice moves once
    };
    for (const char* name : {"a", "b", "c", "d"}) MakeFolder(folder, name);
    for (const Case& c : cases) {
        CFolderContents contents;
        ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 4);
        std::vector<CFileItem*> items;
        for (int position : c.move) items.push_back(contents.GetAt(position));
        EXPECT_EQ(contents.MoveItems(items, c.position), c.result) << c.position;
        EXPECT_EQ(Names(contents), c.expected) << c.position;
    }
}

TEST_F(FolderContents, MoveItemsIgnoresItemsOfOtherContents) {
    for (const char* name : {"a", "b", "c"}) MakeFolder(folder, name);
    CFolderContents contents, other;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 3);
    ASSERT_EQ(other.Load(folder, kCategoryOrganizerPhotos), 3);
    EXPECT_FALSE(contents.MoveItems({other.GetAt(2)}, 0));
    EXPECT_EQ(Names(contents), (Order{"a", "b", "c"}));
    // Not moved while the indexes do not follow the positions.
    contents.GetAt(0)->SetIndex(7);
    EXPECT_FALSE(contents.MoveItems({contents.GetAt(1)}, 0));
}

TEST_F(FolderContents, InsertFilesAddsNewPathsAsOneBlock) {
    MakeFile(folder, "a.jpg");
    MakeFile(folder, "b.jpg");
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 2);
    const std::string x = MakeFile(folder, "x.jpg"), y = MakeFile(folder, "y.jpg");
    const std::string text = MakeFile(folder, "t.txt");
    std::vector<CFileItem*> added;
    contents.InsertFiles({x, folder + "/a.jpg", text, y, x}, added, 1, kCategoryOrganizerPhotos);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0]->GetPath(), x);
    EXPECT_EQ(added[1]->GetPath(), y);
    EXPECT_EQ(Names(contents), (Order{"a.jpg", "x.jpg", "y.jpg", "b.jpg"}));

    const std::string z = MakeFile(folder, "z.jpg");
    contents.InsertFiles({z}, added, -1, kCategoryOrganizerPhotos);
    EXPECT_EQ(Names(contents).back(), "z.jpg");
    const std::string w = MakeFile(folder, "w.jpg");
    contents.InsertFiles({w}, added, 99, kCategoryOrganizerPhotos);
    EXPECT_EQ(Names(contents).back(), "w.jpg");

    CFolderContents empty;
    empty.InsertFiles({y, x}, added, 5, kCategoryOrganizerPhotos);
    EXPECT_EQ(Names(empty), (Order{"y.jpg", "x.jpg"}));
}

TEST_F(FolderContents, AddNewEntriesAppendsWhatAppeared) {
    MakeFile(folder, "b.jpg");
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 1);
    MakeFile(folder, "c.jpg");
    MakeFile(folder, "a.jpg");
    MakeFile(folder, "a.x9k");
    EXPECT_EQ(contents.AddNewEntries(nullptr, kCategoryOrganizerPhotos), 0);
    std::vector<CFileItem*> added;
    EXPECT_EQ(contents.AddNewEntries(&added, kCategoryOrganizerPhotos), 2);
    EXPECT_EQ(Names(contents), (Order{"b.jpg", "a.jpg", "c.jpg"}));
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0], contents.GetAt(1));
    EXPECT_EQ(contents.AddNewEntries(&added, kCategoryOrganizerPhotos), 0);
    EXPECT_TRUE(added.empty());
}

TEST_F(FolderContents, RemoveRenumberAndFind) {
    for (const char* name : {"a.jpg", "B.jpg", "c.jpg"}) MakeFile(folder, name);
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 3);
    CFileItem* b = contents.FindItem("b.JPG", kNameWithExtension);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(contents.FindItem(folder + "/c.jpg", kNameFullPath), contents.GetAt(2));
    EXPECT_EQ(contents.FindItem("B", kNameWithoutExtension), b);
    EXPECT_EQ(contents.FindItem("d.jpg", kNameWithExtension), nullptr);
    EXPECT_EQ(contents.IndexOf(b), 1);
    EXPECT_EQ(contents.IndexOf(nullptr), -1);

    std::unique_ptr<CFileItem> taken = contents.RemoveAt(1);
    EXPECT_EQ(taken.get(), b);
    EXPECT_EQ(contents.RemoveAt(2), nullptr);
    EXPECT_EQ(contents.IndexOf(b), -1);
    EXPECT_FALSE(contents.IsOrderConsistent());
    EXPECT_TRUE(contents.Renumber());
    EXPECT_FALSE(contents.Renumber());
    EXPECT_TRUE(contents.IsOrderConsistent());
    EXPECT_EQ(Names(contents), (Order{"a.jpg", "c.jpg"}));
}

TEST_F(FolderContents, FindItemPrefersTheExactName) {
    MakeFile(folder, "a.jpg");
    MakeFile(folder, "A.jpg");  // two entries on Linux
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 2);
    EXPECT_EQ(contents.FindItem("A.jpg", kNameWithExtension)->GetNamePart(kNameWithExtension),
              "A.jpg");
    EXPECT_EQ(contents.FindItem("a.jpg", kNameWithExtension)->GetNamePart(kNameWithExtension),
              "a.jpg");
}

TEST_F(FolderContents, SortByIndexFollowsTheIndexes) {
    for (const char* name : {"a", "b", "c", "d", "e"}) MakeFolder(folder, name);
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 5);
    const int reverse[] = {5, 4, 3, 2, 1};
    for (int i = 0; i < 5; ++i) contents.GetAt(i)->SetIndex(reverse[i]);
    EXPECT_TRUE(contents.SortByIndex());
    EXPECT_EQ(Names(contents), (Order{"e", "d", "c", "b", "a"}));
    const int rotated[] = {2, 3, 4, 5, 1};
    for (int i = 0; i < 5; ++i) contents.GetAt(i)->SetIndex(rotated[i]);
    EXPECT_TRUE(contents.SortByIndex());
    EXPECT_EQ(Names(contents), (Order{"a", "e", "d", "c", "b"}));
    // Indexes that are not 1..n each once never settle, and never reach past the array.
    contents.GetAt(0)->SetIndex(9);
    EXPECT_FALSE(contents.SortByIndex());
    contents.GetAt(0)->SetIndex(2);
    EXPECT_FALSE(contents.SortByIndex());
}

TEST_F(FolderContents, ReplacePathPrefixMovesFolderAndItems) {
    MakeFile(folder, "p.jpg");
    CFolderContents contents;
    ASSERT_EQ(contents.Load(folder, kCategoryOrganizerPhotos), 1);
    const std::string parent = fs::path(folder).parent_path().string();
    contents.ReplacePathPrefix("/elsewhere/", "/x/");
    EXPECT_EQ(contents.GetFolderPath(), folder);
    contents.ReplacePathPrefix(folder + "/", "/new/place/");
    EXPECT_EQ(contents.GetFolderPath(), "/new/place");
    EXPECT_EQ(contents.GetAt(0)->GetPath(), "/new/place/p.jpg");
    contents.ReplacePathPrefix("/NEW", "/old");
    EXPECT_EQ(contents.GetFolderPath(), "/old/place");
    EXPECT_EQ(contents.GetAt(0)->GetPath(), "/old/place/p.jpg");
}

}  // namespace
