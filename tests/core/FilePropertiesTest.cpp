/*
 * Checks what the file Properties window shows: size and date wording, and thousands grouping that
 * follows a loaded language file. It also checks the FileProperties read for a file, a folder or
 * several paths, and the dialog CShellItemMenu opens for one item. Tests that load a language drop
 * it again before they end.
 */
#include "core/ui/FileProperties.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>

#include <filesystem>

#include "core/files/TextHelpers.h"
#include "core/image/PhotoPropertiesText.h"
#include "platform/Strings.h"
#include "tests/common/LanguageMarks.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

TEST(FilePropertiesTest, SizesReadLikeTheFileManagers) {
    EXPECT_EQ(FormatSizeText(512), "512 bytes");
    // 1500 / 1024 is 1.4648, shown to two decimals as 1.46 KB beside the grouped byte count;
    // 1234567 / 1048576 is 1.177, shown as 1.18 MB.
    EXPECT_EQ(FormatSizeText(1500), "1.46 KB (1,500 bytes)");
    EXPECT_EQ(FormatSizeText(1234567), "1.18 MB (1,234,567 bytes)");
    EXPECT_EQ(FormatDateText(QDateTime()), "Unknown");
    EXPECT_EQ(FormatDateText(QDateTime(QDate(2026, 12, 14), QTime(17, 5, 9))),
              "Monday, December 14, 2026, 5:05:09 PM");
}

// Figures are grouped as the language file's language groups them, and the words beside them
// (units, kinds of photo) come from the string table.
TEST(FilePropertiesTest, FiguresAndUnitsSpeakTheLanguage) {
    EXPECT_EQ(FormatThousands(7958), "7,958");
    EXPECT_EQ(JpegPropertiesText(100, 68), "100x68x16M jpeg");
    EXPECT_EQ(TiffPropertiesText(4000, 3000), "4000x3000x16M tif");
    const std::string german = testenv::MakeTempFolder("grouping") + "/zelapp.lang";
    // The file is a tab-separated table: a language line, then numbered texts that replace the
    // size formats.
    ASSERT_TRUE(testenv::WriteFile(german, "language\tde\n61956\t%s KB (%s)\n61936\t%s Byte\n"));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(german));
    EXPECT_EQ(FormatThousands(7958), "7.958");
    EXPECT_EQ(FormatThousands(1234567), "1.234.567");
    // 7958 / 1024 is 7.77, written with a decimal comma and a dot-grouped byte count in the file's
    // own format.
    EXPECT_EQ(FormatSizeText(7958), "7,77 KB (7.958 Byte)");
    platform::StringTable::DropLanguage();
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    for (const std::string& text : {JpegPropertiesText(100, 68), TiffPropertiesText(100, 68), FormatSizeText(7958)})
        EXPECT_TRUE(testenv::IsMarked(text)) << text;
    platform::StringTable::DropLanguage();
}

TEST(FilePropertiesTest, ReadsFilesFoldersAndSummaries) {
    const std::string dir = testenv::MakeTempFolder();
    testenv::WriteFile(dir + "/album/photo.jpg", std::string(1500, 'x'));
    testenv::WriteFile(dir + "/album/sub/page.x9k", std::string(500, 'y'));
    testenv::WriteFile(dir + "/album/.hidden", "sub\n");
    // Removing the owner's write bit is what makes readOnly true below; the bit is added back at
    // the end of the test.
    fs::permissions(dir + "/album/photo.jpg", fs::perms::owner_write, fs::perm_options::remove);

    const FileProperties photo = ReadFileProperties(dir + "/album/photo.jpg");
    EXPECT_TRUE(photo.exists);
    EXPECT_EQ(photo.name, "photo.jpg");
    EXPECT_EQ(photo.folder, dir + "/album");
    EXPECT_EQ(photo.size, 1500);
    EXPECT_NE(photo.type.find("(.jpg)"), std::string::npos);
    EXPECT_TRUE(photo.readOnly);
    EXPECT_FALSE(photo.hidden);
    EXPECT_TRUE(photo.modified.isValid());

    // A name that is no valid UTF-8 (Latin-1 "café") is looked at by its own bytes.
    testenv::WriteFile(dir + "/album/caf\xe9.jpg", std::string(1500, 'x'));
    const FileProperties latin1 = ReadFileProperties(dir + "/album/caf\xe9.jpg");
    EXPECT_NE(latin1.type.find("(.jpg)"), std::string::npos) << latin1.type;
    EXPECT_TRUE(latin1.modified.isValid());
    EXPECT_TRUE(latin1.accessed.isValid());
    fs::remove(dir + "/album/caf\xe9.jpg");

    EXPECT_TRUE(ReadFileProperties(dir + "/album/sub").hidden);  // listed in .hidden
    EXPECT_TRUE(ReadFileProperties(dir + "/album/.hidden").hidden);
    // Everything beneath the folder counts. photo.jpg, sub/page.x9k and .hidden are three files
    // and sub is one folder. The size adds 1500, 500 and the 4 bytes of "sub" plus newline.
    const FileProperties album = ReadFileProperties(dir + "/album");
    EXPECT_EQ(album.type, "Folder");
    EXPECT_EQ(album.files, 3);
    EXPECT_EQ(album.folders, 1);
    EXPECT_EQ(album.size, 1500 + 500 + 4);

    // The missing path is skipped, so two items are counted; the size adds photo.jpg's 1500 and
    // the 500 held in sub.
    const FileProperties two =
        ReadFilesProperties({dir + "/album/photo.jpg", dir + "/album/sub", dir + "/gone"});
    EXPECT_EQ(two.itemCount, 2);
    EXPECT_EQ(two.name, "2 items");
    EXPECT_EQ(two.type, "Multiple types");
    EXPECT_EQ(two.size, 2000);
    EXPECT_FALSE(ReadFilesProperties({dir + "/gone"}).exists);
    fs::permissions(dir + "/album/photo.jpg", fs::perms::owner_write, fs::perm_options::add);
}

TEST(FilePropertiesTest, DialogShowsTheFields) {
    const std::string dir = testenv::MakeTempFolder();
    testenv::WriteFile(dir + "/.photo.jpg", "abc");
    CShellItemMenu menu;
    menu.SetObject(dir + "/missing.jpg");
    // A missing object gives no dialog.
    EXPECT_EQ(menu.ShowProperties(), nullptr);
    menu.SetObject(dir + "/.photo.jpg");
    QDialog* dialog = menu.ShowProperties();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), ".photo.jpg Properties");
    EXPECT_EQ(dialog->findChild<QLabel*>("size")->text(), "3 bytes");
    EXPECT_EQ(dialog->findChild<QLabel*>("folder")->text().toStdString(), dir);
    // The leading dot alone makes the file hidden, and its three bytes show as 3 bytes.
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("hidden")->isChecked());
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("readOnly")->isChecked());
    dialog->close();
}
