/*
 * Checks CFileItem and FileFitsCategory against real files in a fresh temporary folder. The tests
 * cover which names fit each category, what Init refuses, the name parts, the column texts,
 * renaming with the .x9k page file carried along, and case-blind prefix replacement. The Item
 * helper makes an initialised item with index 1. The FileItemRename fixture records each message
 * box as caption|text|type and returns a chosen answer, so rename questions can be answered yes or
 * no.
 */
#include "organizer/FileItem.h"

#include "core/image/PhotoDescription.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/TiffFixtures.h"
#include "tests/organizer/OrganizerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using orgfixture::MakeFile;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;

class FileItem : public ::testing::Test {
protected:
    void SetUp() override { folder = testenv::MakeTempFolder("items"); }
    // An item made for the path; fails the test when it cannot be.
    std::unique_ptr<CFileItem> Item(const std::string& path,
                                    int category = kCategoryOrganizerPhotos) {
        auto item = std::make_unique<CFileItem>();
        // EXPECT rather than ASSERT: a failed Init is reported, but the test goes on with the
        // item.
        EXPECT_TRUE(item->Init(path, 1, category)) << path;
        return item;
    }
    std::string folder;
};

TEST_F(FileItem, WhatFitsEachCategory) {
    const std::string sub = MakeFolder(folder, "Trip.2005");
    struct Case {
        std::string name;
        bool photos, protector, music;
    } cases[] = {
        {"a.JPG", true, true, false},   {"b.jpeg", true, true, false},
        {"c.Tif", true, true, false},   {"d.tiff", true, true, false},
        {"e.AVI", true, true, false},   {"f.mov", true, true, false},
        {"g.mp3", false, false, true},  {"h.WMA", false, false, true},
        {"i.mid", false, false, true},  {"j.wav", false, false, true},
        {"k.x9k", false, false, false}, {"Zeldesk.ini", false, false, false},
        {"l.txt", false, false, false}, {"jpg", false, false, false},
    };
    for (const Case& c : cases) {
        const std::string path = MakeFile(folder, c.name);
        EXPECT_EQ(FileFitsCategory(path, kCategoryOrganizerPhotos), c.photos) << c.name;
        EXPECT_EQ(FileFitsCategory(path, kCategoryProtectorPhotos), c.protector) << c.name;
        EXPECT_EQ(FileFitsCategory(path, kCategoryMusic), c.music) << c.name;
        // Category 3 takes no file at all.
        EXPECT_FALSE(FileFitsCategory(path, 3)) << c.name;
    }
    // A folder fits every category, 3 and -1 included; a missing file or a name ending ".jp" fits
    // none.
    for (int category : {0, 1, 2, 3, -1}) EXPECT_TRUE(FileFitsCategory(sub, category));
    EXPECT_FALSE(FileFitsCategory(folder + "/missing.jpg", kCategoryOrganizerPhotos));
    EXPECT_FALSE(FileFitsCategory("a.jp", kCategoryOrganizerPhotos));
}

TEST_F(FileItem, InitRefusesWhatCannotBeAnItem) {
    const std::string pipe = folder + "/pipe.jpg";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    // Longer than the album's records can hold.
    const std::string deep = MakeFolder(folder, std::string(200, 'd'));
    for (const std::string& path :
         {MakeFile(folder, "empty.jpg", 0), MakeFile(folder, "page.x9k"), pipe,
          MakeFile(deep, std::string(80, 'p') + ".jpg"), folder + "/missing.jpg"}) {
        CFileItem item;
        EXPECT_FALSE(item.Init(path, 1, kCategoryOrganizerPhotos)) << path;
        // A refused Init leaves index and category at -1.
        EXPECT_EQ(item.GetIndex(), -1);
        EXPECT_EQ(item.GetCategory(), -1);
    }

    const std::string photo = MakeFile(folder, "p.jpg");
    // Both access and modification times are set to 1000000000 seconds, so the modified time read
    // back has a known value.
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, photo.c_str(), times, 0), 0);
    CFileItem item;
    ASSERT_TRUE(item.Init(photo, 7, kCategoryProtectorPhotos));
    EXPECT_EQ(item.GetIndex(), 7);
    EXPECT_EQ(item.GetCategory(), kCategoryProtectorPhotos);
    EXPECT_EQ(item.GetModifiedTime(), 1000000000);
    // What the one look at the file learned is kept, so the list need not ask again.
    EXPECT_EQ(item.GetSize(), static_cast<int64_t>(fs::file_size(photo)));
    EXPECT_FALSE(item.WasFolder());
    EXPECT_EQ(item.IsFolder(), 0);
    fs::remove(photo);
    // IsFolder looks again and gives -1 once the file is gone, while WasFolder keeps what Init
    // saw.
    EXPECT_EQ(item.IsFolder(), -1);
    EXPECT_TRUE(Item(MakeFolder(folder, "Trip"))->WasFolder());
}

TEST_F(FileItem, NameParts) {
    auto photo = Item(MakeFile(folder, "Beach.day.JPG"));
    auto sub = Item(MakeFolder(folder, "Trip.2005"));
    int freeChars = 0;
    EXPECT_EQ(photo->GetNamePart(kNameFullPath, &freeChars), folder + "/Beach.day.JPG");
    // Worked example: a 20-character folder gives 259 - 21 - 4 = 234; the 4 is the length of
    // ".JPG".
    EXPECT_EQ(freeChars, 259 - static_cast<int>(folder.size() + 1) - 4);
    EXPECT_EQ(photo->GetNamePart(kNameWithExtension), "Beach.day.JPG");
    EXPECT_EQ(photo->GetNamePart(kNameWithoutExtension), "Beach.day");
    EXPECT_EQ(photo->GetNamePart(kNameFolder), folder);
    // An unknown name-part code, here 9, gives the name with its extension.
    EXPECT_EQ(photo->GetNamePart(9), "Beach.day.JPG");
    // A folder's name keeps its dots: "Trip.2005" loses no extension.
    EXPECT_EQ(sub->GetNamePart(kNameWithoutExtension), "Trip.2005");
    EXPECT_EQ(photo->GetIndexText(), "1");
    auto song = Item(MakeFile(folder, "a.MP3"), kCategoryMusic);
    EXPECT_TRUE(song->IsMp3());
    EXPECT_FALSE(song->IsMidi() || song->IsWave());
    EXPECT_TRUE(Item(MakeFile(folder, "b.Mid"), kCategoryMusic)->IsMidi());
    EXPECT_TRUE(Item(MakeFile(folder, "c.WAV"), kCategoryMusic)->IsWave());
}

TEST_F(FileItem, SizeTextInKilobytesRoundedUp) {
    struct Case {
        int64_t bytes;
        const char* text;
    } cases[] = {
        {1, "1 KB"},
        {1024, "1 KB"},
        {1025, "2 KB"},
        {1048576, "1,024 KB"},
        {3LL * 1024 * 1024 * 1024 + 1, "3,145,729 KB"},  // past 32 bits
    };
    for (const Case& c : cases) {
        // The same file is made again for each case, then grown to the case's size.
        const std::string path = MakeFile(folder, "s.avi");
        fs::resize_file(path, static_cast<uintmax_t>(c.bytes));  // sparse: no disk space used
        EXPECT_EQ(Item(path)->GetSizeText(), c.text) << c.bytes;
    }
    EXPECT_EQ(Item(MakeFolder(folder, "Trip"))->GetSizeText(), "--");
    auto gone = Item(MakeFile(folder, "gone.jpg"));
    fs::remove(gone->GetPath());
    // A file removed after Init shows "0 KB".
    EXPECT_EQ(gone->GetSizeText(), "0 KB");
}

TEST_F(FileItem, TimeTexts) {
    auto photo = Item(MakeFile(folder, "p.jpg"));
    const auto listTime =
        testing::MatchesRegex("[01][0-9]:[0-5][0-9][AP]M [0-3][0-9] [A-Z][a-z][a-z] 20[0-9][0-9]");
    EXPECT_THAT(photo->GetModifiedText(), listTime);
    EXPECT_THAT(photo->GetCreatedText(), listTime);
    EXPECT_GT(photo->GetCreatedTime(), 0);
    fs::remove(photo->GetPath());
    // Once the file is gone, the created time reads as "--" and 0.
    EXPECT_EQ(photo->GetCreatedText(), "--");
    EXPECT_EQ(photo->GetCreatedTime(), 0);
}

TEST_F(FileItem, PropertiesOfPhotosOnly) {
    const std::string tiff = folder + "/t.TIF";
    ASSERT_TRUE(tifffixture::WriteRgbTiff(tiff, 5, 4));
    // The form is width x height, then "16M" and the type, e.g. an 8 by 6 JPEG gives "8x6x16M
    // jpeg".
    EXPECT_EQ(Item(MakePhoto(folder, "p.jpg", 8, 6))->GetPropertiesText(), "8x6x16M jpeg");
    EXPECT_EQ(Item(tiff)->GetPropertiesText(), "5x4x16M tif");
    EXPECT_EQ(Item(MakeFile(folder, "broken.jpg"))->GetPropertiesText(), "--");
    EXPECT_EQ(Item(MakeFile(folder, "broken.tif"))->GetPropertiesText(), "--");
    EXPECT_EQ(Item(MakeFile(folder, "v.mpg"))->GetPropertiesText(), "--");
    // Unreadable photos, videos, music and a folder named like a photo all show "--".
    EXPECT_EQ(Item(MakeFolder(folder, "f.jpg"))->GetPropertiesText(), "--");
    EXPECT_EQ(Item(MakeFile(folder, "m.wav"), kCategoryMusic)->GetPropertiesText(), "--");
}

TEST_F(FileItem, DescriptionTextIsCutAfterTwentyCharacters) {
    struct Case {
        std::string description, text;
    } cases[] = {
        {"", "Click Here To Edit Description"},
        {"12345678901234567890", "12345678901234567890"},
        {"123456789012345678901", "12345678901234567890..."},
        {"äöüäöüäöüäöüäöüäöüäöü", "äöüäöüäöüäöüäöüäöüäö..."},  // characters, not bytes
    };
    for (const Case& c : cases) {
        const std::string photo = MakePhoto(folder, "d.jpg");
        if (!c.description.empty()) {
            ASSERT_TRUE(WritePhotoDescription(photo, c.description));
        }
        auto item = Item(photo);
        EXPECT_EQ(item->GetDescriptionText(), c.text);
        // GetDescription always returns the whole text, uncut.
        EXPECT_EQ(item->GetDescription(), c.description);
    }
    EXPECT_EQ(Item(MakeFolder(folder, "Trip"))->GetDescriptionText(), "--");
    EXPECT_EQ(Item(MakeFile(folder, "v.avi"))->GetDescriptionText(), "--");
    EXPECT_EQ(Item(MakeFile(folder, "m.mp3"), kCategoryMusic)->GetDescriptionText(), "--");
}

TEST_F(FileItem, PageFileText) {
    auto tiff = Item(MakeFile(folder, "x.tif"));
    auto jpeg = Item(MakeFile(folder, "y.jpeg"));
    EXPECT_EQ(tiff->GetPageFileText(), "--");
    // The page files are made after the items, so the page is looked up when the text is asked
    // for; x.tif finds x.tif.x9k and y.jpeg finds y.x9k.
    MakeFile(folder, "x.tif.x9k");
    MakeFile(folder, "y.x9k");
    EXPECT_EQ(tiff->GetPageFileText(), "x.tif.x9k");
    EXPECT_EQ(jpeg->GetPageFileText(), "y.x9k");
    EXPECT_EQ(Item(MakeFolder(folder, "z"))->GetPageFileText(), "--");
}

class FileItemRename : public FileItem {
protected:
    void SetUp() override {
        FileItem::SetUp();
        previous = zel::SetZelMessageBoxAnswerer(
            [this](const std::string& text, const std::string& caption, uint32_t type) {
                shown.push_back(caption + "|" + text + "|" + std::to_string(type));
                return answer;
            });
    }
    void TearDown() override { zel::SetZelMessageBoxAnswerer(previous); }
    zel::MessageBoxAnswerer previous;
    std::vector<std::string> shown;
    // Returned for every box shown; tests set IDNO or IDYES before a rename that asks.
    int answer = 1;
};

TEST_F(FileItemRename, PhotoKeepsItsExtensionAndTakesItsPageFile) {
    auto photo = Item(MakeFile(folder, "x.tif"));
    MakeFile(folder, "x.tif.x9k");
    // The new name is given without an extension: the photo keeps ".tif", and its page x.tif.x9k
    // becomes y.tif.x9k.
    ASSERT_TRUE(photo->Rename("y", nullptr));
    EXPECT_EQ(photo->GetPath(), folder + "/y.tif");
    EXPECT_TRUE(fs::exists(folder + "/y.tif"));
    EXPECT_TRUE(fs::exists(folder + "/y.tif.x9k"));
    EXPECT_FALSE(fs::exists(folder + "/x.tif.x9k"));

    auto sub = Item(MakeFolder(folder, "Trip.2005"));
    // A folder takes the new name whole.
    ASSERT_TRUE(sub->Rename("Holiday", nullptr));
    EXPECT_EQ(sub->GetPath(), folder + "/Holiday");
    EXPECT_TRUE(fs::is_directory(folder + "/Holiday"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(FileItemRename, AnExistingPageOfTheNewNameIsReplacedOnlyWhenTheUserSaysSo) {
    // The replaced page must end up in this trash, which starts empty.
    const fs::path trash = orgfixture::EmptiedTrash();
    auto photo = Item(MakeFile(folder, "a.jpg"));
    testenv::WriteFile(folder + "/a.x9k", "edited page of a");
    testenv::WriteFile(folder + "/b.x9k", "edited page of b");
    // b.x9k is in the way of a's page, so the rename asks; No refuses it and sets declined, and
    // both pages keep their contents.
    answer = IDNO;
    bool declined = false;
    EXPECT_FALSE(photo->Rename("b", nullptr, &declined));
    EXPECT_TRUE(declined);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("'b.x9k' already exists"), std::string::npos) << shown[0];
    EXPECT_EQ(photo->GetPath(), folder + "/a.jpg");
    EXPECT_EQ(testenv::ReadFile(folder + "/a.x9k"), "edited page of a");
    EXPECT_EQ(testenv::ReadFile(folder + "/b.x9k"), "edited page of b");

    answer = IDYES;
    // Yes renames; a's page becomes b.x9k, and the old b.x9k goes to the trash.
    ASSERT_TRUE(photo->Rename("b", nullptr, &declined));
    EXPECT_FALSE(declined);
    EXPECT_EQ(testenv::ReadFile(folder + "/b.x9k"), "edited page of a");
    EXPECT_FALSE(fs::exists(folder + "/a.x9k"));
    EXPECT_EQ(testenv::ReadFile((trash / "b.x9k").string()), "edited page of b");
}

TEST_F(FileItemRename, BadNamesAreRefusedWithAWarning) {
    auto photo = Item(MakeFile(folder, "p.jpg"));
    // A slash, a backslash, ".." and "." each give one warning box and leave the name as it was.
    for (const char* name : {"a/b", "a\\b", "..", "."}) {
        EXPECT_FALSE(photo->Rename(name, nullptr)) << name;
    }
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "Warning!|Invalid FileName!|" + std::to_string(MB_OK | MB_ICONWARNING));
    // A name that is taken is no success and changes nothing.
    MakeFile(folder, "q.jpg", 3);
    EXPECT_FALSE(photo->Rename("q", nullptr));
    EXPECT_EQ(photo->GetPath(), folder + "/p.jpg");
    EXPECT_EQ(testenv::ReadFile(folder + "/q.jpg"), "xxx");
    EXPECT_EQ(testenv::ReadFile(folder + "/p.jpg"), std::string(10, 'x'));
}

TEST_F(FileItem, ReplacePathPrefixWithoutRegardToCase) {
    auto photo = Item(MakeFile(folder, "p.jpg"));
    // A prefix that does not match leaves the path as it was.
    photo->ReplacePathPrefix("/nowhere/", "/x/");
    EXPECT_EQ(photo->GetPath(), folder + "/p.jpg");
    std::string upper = folder + "/";
    // The folder is upper-cased, so it matches the stored path only without regard to case.
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    photo->ReplacePathPrefix(upper, "/new/");
    EXPECT_EQ(photo->GetPath(), "/new/p.jpg");
}

}  // namespace
