#include <gtest/gtest.h>

#include "albumview/FileReportList.h"
#include "create/ScreenSaverDlg.h"
#include "tests/common/TestEnvironment.h"

// The dialog lists the album's photos in page order with the photo columns, so the user sees
// what the saver will show.
TEST(ScreenSaverDlgTest, ListsThePagesInOrderWithThePhotoColumns) {
    const std::string album = testenv::MakeTempFolder("album");
    const std::vector<std::string> pages{album + "/b.jpg", album + "/a.jpg"};
    for (const std::string& page : pages) ASSERT_TRUE(testenv::WriteFile(page, "x"));
    CScreenSaverDlg dialog(nullptr, pages, "album");
    const auto* list = dialog.findChild<CFileReportList*>("1000");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->columnCount(), 7);
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->CellText(0, 0), "b.jpg");
    EXPECT_EQ(list->CellText(1, 0), "a.jpg");
    EXPECT_EQ(list->CellText(1, 1), "2");
    EXPECT_EQ(list->CellText(1, 2), "1 KB");
    EXPECT_EQ(list->CellText(1, 6), album + "/") << "the folder as it stands, not below a root";
}
