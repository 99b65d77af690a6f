#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>

#include "editor/app/PicturePrinting.h"
#include "editor/document/QivImagerDoc.h"
#include "platform/Paths.h"
#include "tests/create/WhenShown.h"
#include "tests/editor/DocFixtures.h"

namespace {

TEST(PicturePrinting, PlacementKeepsThePhysicalSizeOrShrinksToThePageCentred) {
    const QRect page(0, 0, 4800, 6600);  // A4-ish at 600 dpi
    struct Case {
        QSize picture;
        QSizeF dpi;
        QRect expected;
    } cases[] = {
        // 4 x 2 inches at 300 dpi stay 4 x 2 inches at 600 dpi, centred.
        {{1200, 600}, {300, 300}, QRect(1200, 2700, 2400, 1200)},
        // Too wide for the page: made as wide as the page, proportions kept.
        {{9600, 2400}, {300, 300}, QRect(0, 2700, 4800, 1200)},
        // Too tall: as tall as the page.
        {{1000, 13200}, {300, 300}, QRect(2150, 0, 500, 6600)},
        // No resolution in the file: taken at 96 dpi.
        {{96, 48}, {0, 0}, QRect(2100, 3150, 600, 300)},
        // Different resolutions across and down.
        {{300, 300}, {300, 150}, QRect(2100, 2700, 600, 1200)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imager::PrintedPlacement(c.picture, c.dpi, page, QSizeF(600, 600)), c.expected)
            << c.picture.width() << "x" << c.picture.height();
    EXPECT_TRUE(imager::PrintedPlacement({}, {300, 300}, page, {600, 600}).isEmpty());
    EXPECT_TRUE(imager::PrintedPlacement({10, 10}, {300, 300}, QRect(), {600, 600}).isEmpty());
    // Offset printable areas keep their offset.
    EXPECT_EQ(imager::PrintedPlacement({600, 600}, {600, 600}, QRect(100, 200, 600, 600), {600, 600}),
              QRect(100, 200, 600, 600));
}

// Print to File proposes a PDF beside the photo, whatever the editor's current folder: started
// from ZELapp that is the program folder, which only holds what was installed.
TEST(PicturePrinting, PrintToFileProposesThePhotosFolderNotTheCurrentOne) {
    // Below the home folder, where an installation lives (Qt's dialog proposes the current
    // folder only there).
    const std::string program = std::string(getenv("HOME")) + "/.local/share/mnemora-print";
    std::filesystem::create_directories(program);
    const std::string album = testenv::MakeTempFolder("album");
    const std::string photo = album + "/flower.jpg";
    ASSERT_TRUE(doctest::SavePicture(doctest::Solid(40, 30, Qt::yellow), photo, kImageJpeg));
    CQivImagerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(photo));
    platform::OverrideProgramFolder(program);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(program)));

    QString proposed = "(no dialog)";
    WhenShown<QPrintDialog>([&proposed](QPrintDialog& dialog) {
        if (auto* name = dialog.findChild<QLineEdit*>("filename"))
            proposed = name->text();
        dialog.reject();
    });
    EXPECT_FALSE(imager::PrintDocument(nullptr, doc));
    QDir::setCurrent(before);
    platform::OverrideProgramFolder("");
    EXPECT_EQ(proposed.toStdString(), album + "/flower.pdf");
}

TEST(PicturePrinting, PrintToFileNeverProposesTheProgramFolder) {
    namespace fs = std::filesystem;
    const std::string base = testenv::MakeTempFolder("proposal");
    const std::string program = base + "/mnemora/", album = base + "/album", pictures = base + "/Pictures";
    for (const std::string& folder : {program + "sample folders", album, pictures}) fs::create_directories(folder);
    fs::create_directory_symlink(program, base + "/linked");
    const std::string home = QDir::homePath().toStdString();
    struct Case {
        const char* what;
        std::string picture, pictures, expected;
    } cases[] = {
        {"a photo of an album", album + "/flower.jpg", pictures, album + "/flower.pdf"},
        {"the organizer's cover in the program folder", program + "qiv_cvpg.x9k", pictures,
         pictures + "/qiv_cvpg.pdf"},
        {"a photo below the program folder", program + "sample folders/tree.tif", pictures, pictures + "/tree.pdf"},
        {"the program folder by a link", base + "/linked/flower.jpg", pictures, pictures + "/flower.pdf"},
        {"a new picture", "", pictures, pictures + "/print.pdf"},
        {"a new picture, no Pictures folder", "", base + "/missing", home + "/print.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imager::PrintToFileProposal(c.picture, program, c.pictures), c.expected) << c.what;
    if (geteuid() != 0) {  // the superuser writes any folder
        fs::permissions(album, fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_EQ(imager::PrintToFileProposal(album + "/flower.jpg", program, pictures), pictures + "/flower.pdf");
        fs::permissions(album, fs::perms::owner_write, fs::perm_options::add);
    }
}

}  // namespace
