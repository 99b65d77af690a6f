/*
 * Checks the pieces that hand a photo or page over to the image editor: file stamps and the change
 * test built on them, the argument lists that start the editor, the page record made from a photo,
 * the temporary ini it is written to and read back from, and the background picture the editor is
 * given. Tests that write into the program folder use a fixture that points the program folder at
 * a fresh temporary folder first.
 */
#include "core/formats/EditorHandOver.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "core/image/DibHelpers.h"
#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;
using namespace zel;

namespace {

// Sets both the access and the modification time to whole seconds, so a stamp can be compared with
// an exact nanosecond figure.
void SetModified(const std::string& path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Each test gets its own program folder; the destructor passes an empty folder back so the
// override does not outlast the test.
struct EditorHandOverFiles : ::testing::Test {
    std::string program = testenv::MakeTempFolder("program");
    EditorHandOverFiles() { platform::OverrideProgramFolder(program); }
    ~EditorHandOverFiles() override { platform::OverrideProgramFolder(""); }
};

}  // namespace

TEST(EditorHandOver, StampOfMissingFileOrFolderIsZero) {
    const std::string folder = testenv::MakeTempFolder("stamp");
    // A missing file, a folder and an empty path all give the default stamp, so none of them looks
    // like a real file.
    EXPECT_EQ(TakeFileStamp(folder + "/missing"), FileStamp{});
    EXPECT_EQ(TakeFileStamp(folder), FileStamp{});
    EXPECT_EQ(TakeFileStamp(""), FileStamp{});
    testenv::WriteFile(folder + "/a", "12345");
    SetModified(folder + "/a", 1'000'000);
    // 1,000,000 seconds is 1,000,000,000,000,000 nanoseconds, and "12345" makes the size 5.
    EXPECT_EQ(TakeFileStamp(folder + "/a"), (FileStamp{1'000'000LL * 1'000'000'000, 5}));
}

TEST(EditorHandOver, ChangeIsToldByTimeOrSizeAndNotByAGoneFile) {
    const std::string folder = testenv::MakeTempFolder("watch");
    const std::string file = folder + "/page.x9k";
    struct Case {
        const char* name;
        bool existsBefore;
        const char* after;  // nullptr: deleted
        time_t afterTime;
        bool changed;
    };
    // A file that is gone afterwards, whether deleted or never there, is not reported as changed;
    // one that appears is.
    const Case cases[] = {
        {"created", false, "new", 1000, true},
        {"untouched", true, "same", 1000, false},
        {"same bytes, new time", true, "same", 1002, true},
        {"new size, same time", true, "longer", 1000, true},
        {"deleted", true, nullptr, 0, false},
        {"never there", false, nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        if (c.existsBefore) {
            testenv::WriteFile(file, "same");
            SetModified(file, 1000);
        }
        const FileStamp before = TakeFileStamp(file);
        // The file is always removed and written again, so even the untouched case is a new file
        // and only its time and size can tell the cases apart.
        fs::remove(file);
        if (c.after) {
            testenv::WriteFile(file, c.after);
            SetModified(file, c.afterTime);
        }
        EXPECT_EQ(WatchedFileChanged(before, file), c.changed);
    }
}

TEST_F(EditorHandOverFiles, CommandsHandOneAbsolutePathAsItStands) {
    const std::string editor = platform::ProgramFolder() + "x9kimager";
    // Quotes, a semicolon and $( ) stay inside the single argument, since no shell reads the list.
    const std::string photo = "/photos/my \"best\" photo; rm -rf ~ $(x).jpg";
    EXPECT_EQ(PhotoEditorCommand(photo), (std::vector<std::string>{editor, photo}));
    EXPECT_EQ(PageEditorCommand(program + "/tmpAb12Cd.ini"),
              (std::vector<std::string>{editor, program + "/tmpAb12Cd.ini"}));
    // A relative path could be read as an option or against the editor's own folder.
    EXPECT_EQ(PhotoEditorCommand("-rf.jpg"), std::nullopt);
    EXPECT_EQ(PhotoEditorCommand(""), std::nullopt);
    EXPECT_EQ(PageEditorCommand("tmp1.ini"), std::nullopt);
    // Even an absolute path in the program folder is refused when it is not a tmp .ini like the
    // one above.
    EXPECT_EQ(PageEditorCommand(program + "/photo.jpg"), std::nullopt);
}

TEST(EditorHandOver, PageHandOverOfAPhoto) {
    const std::optional<FilesAndPos> jpeg = MakePageHandOver("/a/b.JPG", "/s/bg.bmp.jpg");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->pagePath, "/a/b.x9k");
    EXPECT_EQ(jpeg->photoPath, "/a/b.JPG");
    EXPECT_EQ(jpeg->backgroundPath, "/s/bg.bmp.jpg");
    // The rectangle is 898 − 170 = 728 wide and 585 − 39 = 546 high.
    EXPECT_EQ(jpeg->photoRect.left, 170);
    EXPECT_EQ(jpeg->photoRect.top, 39);
    EXPECT_EQ(jpeg->photoRect.right, 898);
    EXPECT_EQ(jpeg->photoRect.bottom, 585);
    // A .tif keeps its extension and gains .x9k, while a .png gets no record at all.
    EXPECT_EQ(MakePageHandOver("/a/b.tif", "/bg")->pagePath, "/a/b.tif.x9k");
    EXPECT_EQ(MakePageHandOver("/a/b.png", "/bg"), std::nullopt);
}

TEST_F(EditorHandOverFiles, HandOverIniIsANewTmpFileInTheProgramFolder) {
    const FilesAndPos record = *MakePageHandOver("/photos/b c.jpg", "/skin/bg.bmp.jpg");
    const std::optional<std::string> first = WriteHandOverIni(record);
    // The same record written twice gives two different files, so one hand-over never overwrites
    // another.
    const std::optional<std::string> second = WriteHandOverIni(record);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    const std::string name = fs::path(*first).filename().string();
    EXPECT_EQ(fs::path(*first).parent_path(), fs::path(program));
    EXPECT_EQ(name.rfind("tmp", 0), 0u);
    EXPECT_EQ(fs::path(name).extension(), ".ini");
    EXPECT_EQ(ReadFilesAndPosIni(*first), record);
}

TEST_F(EditorHandOverFiles, HandOverIniRefusesRecordsTheEditorWouldMisread) {
    FilesAndPos relative = *MakePageHandOver("/photos/b.jpg", "bg.bmp.jpg");
    FilesAndPos wrongPage = *MakePageHandOver("/photos/b.jpg", "/bg.bmp.jpg");
    wrongPage.pagePath = "/elsewhere/b.x9k";
    // "/photos/" plus 250 letters plus ".jpg" makes a 262-character photo path.
    const std::string deep = "/photos/" + std::string(250, 'd') + ".jpg";
    FilesAndPos tooLong = *MakePageHandOver(deep, "/bg.bmp.jpg");
    for (const FilesAndPos* record : {&relative, &wrongPage, &tooLong})
        EXPECT_EQ(WriteHandOverIni(*record), std::nullopt);
    // A refused record leaves no file behind in the program folder.
    EXPECT_TRUE(FilesIn(program).empty());
}

TEST(EditorHandOver, BackgroundIsThemeColourWithThePictureAtTheTopLeft) {
    const COLORREF theme = RGB(0x11, 0x22, 0x33);
    QImage small(10, 5, QImage::Format_RGB32);
    small.fill(QColor(255, 0, 0));
    const PackedDib picture = BitmapToDib(small, BI_RGB, 24);

    const PackedDib composed = ComposeEditorBackground(picture, theme);
    ASSERT_EQ(GetDibWidth(composed), 978);
    ASSERT_EQ(GetDibHeight(composed), 622);
    EXPECT_EQ(GetDibBitCount(composed), 24);
    const QImage shown = DibToImage(composed);
    // The low 24 bits of a QRgb are the RGB value, so 0xFF0000 is the red picture and 0x112233 the
    // theme colour.
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown.pixel(9, 4) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown.pixel(10, 0) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(shown.pixel(0, 5) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(shown.pixel(977, 621) & 0xFFFFFF, 0x112233u);

    // With no picture, the whole background is the theme colour.
    const QImage plain = DibToImage(ComposeEditorBackground(PackedDib{}, theme));
    EXPECT_EQ(plain.pixel(0, 0) & 0xFFFFFF, 0x112233u);
}

TEST(EditorHandOver, BackgroundPathFollowsTheExtractedPicture) {
    EXPECT_EQ(EditorBackgroundPath("/p/qivbktmp/insidepg/Leaf.bmp", "/p/qivbktmp"),
              "/p/qivbktmp/insidepg/Leaf.bmp.jpg");
    // With no extracted picture, the path falls back to a fixed plain name under the temporary
    // folder.
    EXPECT_EQ(EditorBackgroundPath("", "/p/qivbktmp"), "/p/qivbktmp/insidepg_plain.bmp.jpg");
}
