// The organizer's dialogs show only texts of the string table, so a language file reaches each.
#include <gtest/gtest.h>

#include "core/files/ReadOnlyTargets.h"
#include "organizer/EditDescriptionDlg.h"
#include "organizer/ExifDlg.h"
#include "organizer/FileItem.h"
#include "organizer/PhotoRotation.h"
#include "organizer/SearchDlg.h"
#include "platform/Strings.h"
#include "tests/common/LanguageMarks.h"
#include "tests/common/WriteTargets.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

using zel::CSearchDlg;
using zel::CSearchResultsDlg;

TEST(OrganizerDialogTexts, SearchEditDescriptionAndExifComeFromTheLanguageFile) {
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    CSearchDlg search(nullptr);
    CSearchResultsDlg results({}, testenv::MakeTempFolder("root"), nullptr);
    CEditDescriptionDlg edit(testenv::MakeTempFolder("photos") + "/gone.jpg", "", nullptr);
    EXPECT_EQ(testenv::UnmarkedTexts(&search), std::vector<std::string>{});
    EXPECT_EQ(testenv::UnmarkedTexts(&results), std::vector<std::string>{});
    EXPECT_EQ(testenv::UnmarkedTexts(&edit), std::vector<std::string>{});
    CExifDlg exif(nullptr);
    EXPECT_EQ(testenv::UnmarkedTexts(&exif), std::vector<std::string>{});
    platform::StringTable::DropLanguage();
}

// The coding process a JPEG names in its frame header is shown in words: each a text of the table.
TEST(OrganizerDialogTexts, EveryJpegProcessNameComesFromTheLanguageFile) {
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    std::vector<std::string> unmarked;
    for (const int process : {0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD,
                              0xCE, 0xCF, 0xC4 /* not a process */}) {
        ExifSummary summary{};
        summary.process = process;
        for (const auto& [label, value] : MakeExifLists(summary).miscellaneous)
            if (!testenv::IsMarked(value) && !value.empty())
                unmarked.push_back(std::to_string(process) + ": " + value);
    }
    EXPECT_EQ(unmarked, std::vector<std::string>{});
    platform::StringTable::DropLanguage();
}

// The list's Modified and Created columns write a time in the form the string table gives, and
// its Size column names its unit from the table.
TEST(OrganizerDialogTexts, TheListsTimesTakeTheirFormFromTheLanguageFile) {
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    const std::string photo = testenv::MakeTempFolder("photos") + "/p.jpg";
    ASSERT_TRUE(testenv::WriteFile(photo, "x"));
    CFileItem item;
    ASSERT_TRUE(item.Init(photo, 1, kCategoryOrganizerPhotos));
    EXPECT_TRUE(testenv::IsMarked(item.GetModifiedText())) << item.GetModifiedText();
    EXPECT_TRUE(testenv::IsMarked(item.GetCreatedText())) << item.GetCreatedText();
    // The size names its unit through the table too.
    EXPECT_TRUE(testenv::IsMarked(item.GetSizeText())) << item.GetSizeText();
    platform::StringTable::DropLanguage();
}

// ... and the names of its months from the language the file names.
TEST(OrganizerDialogTexts, TheListsTimesNameTheirMonthInTheLanguage) {
    const std::string german = testenv::MakeTempFolder("lang") + "/zelapp.lang";
    ASSERT_TRUE(testenv::WriteFile(german, "language\tde\n62146\t%d. %B %Y\n"));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(german));
    const std::string photo = testenv::MakeTempFolder("photos") + "/p.jpg";
    ASSERT_TRUE(testenv::WriteFile(photo, "x"));
    std::tm local{};
    local.tm_year = 2025 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 3;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const timespec times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, photo.c_str(), times, 0), 0);
    CFileItem item;
    ASSERT_TRUE(item.Init(photo, 1, kCategoryOrganizerPhotos));
    EXPECT_EQ(item.GetModifiedText(), "03. März 2025");
    platform::StringTable::DropLanguage();
}

// Rotate refuses a read-only photo and a link with a reason the language file gives, as Edit
// Description does (the same reasons); only the photo's path stays as it is.
TEST(OrganizerDialogTexts, TheRefusalsToChangeAPhotoInPlaceGiveTheirReasonFromTheLanguageFile) {
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    for (const testenv::WriteTarget kind : {testenv::WriteTarget::ReadOnly, testenv::WriteTarget::Link}) {
        SCOPED_TRACE(int(kind));
        const std::string photo = testenv::MakeTempFolder("album") + "/p.jpg";
        testenv::MakeWriteTarget(kind, photo, testenv::MakeTempFolder("outside") + "/p.jpg", "not turned");
        testenv::RecordedBoxes boxes;
        EXPECT_FALSE(RotatePhotoKeepingDescription(photo, nullptr));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Unmarked({photo}), std::vector<std::string>{});
        EXPECT_EQ(testenv::WordsBesideMarks(WhyNotWritableInPlace(photo)), "");
    }
    platform::StringTable::DropLanguage();
}
