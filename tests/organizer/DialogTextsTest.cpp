// The organizer's dialogs show only texts of the string table, so a language file reaches each.
#include <gtest/gtest.h>

#include "organizer/EditDescriptionDlg.h"
#include "organizer/ExifDlg.h"
#include "organizer/SearchDlg.h"
#include "platform/Strings.h"
#include "tests/common/LanguageMarks.h"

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
