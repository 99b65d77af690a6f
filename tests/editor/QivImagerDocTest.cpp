#include "editor/QivImagerDoc.h"

#include <gtest/gtest.h>

#include "editor/HandOverTrust.h"
#include "tests/editor/DocFixtures.h"

namespace {

using namespace doctest;

// An edit as the commands make it: the working image painted and the page marked changed.
void PaintWorkingImage(CQivImagerDoc& doc, QColor colour) {
    CRaster& working = *doc.m_workingImage;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            working.WritePixel(
                x, y, RGBQUAD{BYTE(colour.blue()), BYTE(colour.green()), BYTE(colour.red()), 0},
                false);
    doc.PageChanged = 1;
    doc.SetModifiedFlag();
}

std::unique_ptr<CRaster> Load(const std::string& path, int32_t type) {
    auto image = std::make_unique<CRaster>();
    image->LoadFile(path, type);
    return image;
}

TEST(QivImagerDoc, HandOverWithoutPageFileComposesFromBackgroundAndPhoto) {
    HandOver files;
    RecordingViews views;
    CQivImagerDoc doc;
    doc.HandOverAllowed = true;  // as for an ini the program trusts
    doc.SetViews(&views);
    ASSERT_TRUE(doc.OnOpenDocument(files.ini));
    EXPECT_FALSE(Exists(files.ini));  // consumed at once
    EXPECT_EQ(doc.PageMode, kPageModeComposed);
    EXPECT_EQ(doc.PhotoActive, 1);
    EXPECT_EQ(doc.GetTitle(), files.page);
    EXPECT_EQ(doc.GetPathName(), files.page);
    EXPECT_EQ(doc.Folder, files.folder + "/album/");
    EXPECT_EQ(views.hintTimers, 1);
    ASSERT_TRUE(doc.m_workingImage);
    EXPECT_EQ(doc.m_workingImage->Width(), kPageWidth - 90);
    EXPECT_EQ(doc.m_workingImage->Height(), kPageHeight);
    EXPECT_TRUE(Near(*doc.m_workingImage, 0, 0, QColor(0, 160, 0), 0));  // strip cut off
    // 200 x 100 fitted into (80, 39, 808, 585): 728 x 364, centred vertically.
    ASSERT_TRUE(doc.m_pagePhoto);
    const RECT place = doc.m_pagePhoto->Placement();
    EXPECT_EQ(place.left, 80);
    EXPECT_EQ(place.top, 130);
    EXPECT_EQ(place.right, 808);
    EXPECT_EQ(place.bottom, 494);
    ASSERT_TRUE(doc.PhotoFrameRegion);
    EXPECT_EQ(doc.PhotoFrameRegion->boundingRect(), QRect(80, 130, 728, 364));
    EXPECT_FALSE(doc.CanUndoAll());
    EXPECT_FALSE(doc.CanRedoAll());

    // Closing without a save leaves no page behind and takes the background away.
    doc.OnCloseDocument();
    EXPECT_FALSE(Exists(files.page));
    EXPECT_FALSE(Exists(files.background));
    EXPECT_TRUE(Exists(files.photo));
    EXPECT_TRUE(views.closed);
}

TEST(QivImagerDoc, SavingAChangedComposedPageWritesThePageAndFlattens) {
    HandOver files;
    CQivImagerDoc doc;
    doc.HandOverAllowed = true;  // as for an ini the program trusts
    ASSERT_TRUE(doc.OnOpenDocument(files.ini));
    doc.m_pagePhoto->SetBorder(6, RGB(255, 255, 0));
    PaintWorkingImage(doc, QColor(255, 255, 255));

    const std::string path = doc.GetPathName();
    ASSERT_TRUE(doc.DoSave(&path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.PageMode, kPageModeFinished);
    EXPECT_FALSE(doc.m_pagePhoto);
    EXPECT_EQ(testenv::ReadFile(files.page).substr(0, 3), "X9K");

    const auto page = Load(files.page, kImageAlbumPage);
    ASSERT_EQ(page->Width(), kPageWidth);
    EXPECT_TRUE(Near(*page, 10, 300, QColor(0, 0, 200)));      // the strip from the background
    EXPECT_TRUE(Near(*page, 100, 10, QColor(255, 255, 255)));  // the edit at working (10, 10)
    EXPECT_TRUE(Near(*page, 500, 300, QColor(255, 0, 0)));     // the photo
    EXPECT_TRUE(Near(*page, 500, 127, QColor(255, 255, 0)));   // its border above (130 - 3)
    EXPECT_TRUE(Near(*page, 500, 100, QColor(0, 160, 0)));     // background outside the frame
    EXPECT_TRUE(doc.CanUndoAll());

    doc.OnCloseDocument();
    EXPECT_TRUE(Exists(files.page));
    EXPECT_FALSE(Exists(files.background));
}

TEST(QivImagerDoc, UnchangedSaveWritesNothing) {
    HandOver files;
    CQivImagerDoc doc;
    doc.HandOverAllowed = true;  // as for an ini the program trusts
    ASSERT_TRUE(doc.OnOpenDocument(files.ini));
    const std::string path = doc.GetPathName();
    EXPECT_FALSE(doc.DoSave(&path));  // not modified: Ctrl+S does nothing
    EXPECT_FALSE(Exists(files.page));
    EXPECT_EQ(doc.SaveRequested, 1);
}

class ExistingPage : public testing::Test {
protected:
    void SetUp() override {
        QImage page = Background(QColor(200, 0, 200), QColor(0, 0, 0));
        ASSERT_TRUE(SavePicture(page, files.page, kImageAlbumPage));
        pageBytes = testenv::ReadFile(files.page);
        doc.HandOverAllowed = true;
        ASSERT_TRUE(doc.OnOpenDocument(files.ini));
    }

    HandOver files;
    std::string pageBytes;
    CQivImagerDoc doc;
};

TEST_F(ExistingPage, OpensFinishedAndUndoAllGoesBackToTheHandOver) {
    EXPECT_EQ(doc.PageMode, kPageModeFinished);
    EXPECT_FALSE(Exists(files.ini));
    EXPECT_TRUE(Near(*doc.m_workingImage, 5, 5, QColor(0, 0, 0)));
    EXPECT_TRUE(doc.CanUndoAll());
    EXPECT_FALSE(doc.CanRedoAll());

    doc.OnUndoAll();
    EXPECT_EQ(doc.PageMode, kPageModeComposed);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.PageChanged, 0);
    EXPECT_TRUE(doc.m_pagePhoto);
    EXPECT_TRUE(Near(*doc.m_workingImage, 5, 5, QColor(0, 160, 0), 0));
    EXPECT_TRUE(doc.CanRedoAll());

    doc.OnRedoAll();
    EXPECT_EQ(doc.PageMode, kPageModeFinished);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.m_pagePhoto);
    EXPECT_TRUE(Near(*doc.m_workingImage, 5, 5, QColor(0, 0, 0)));
}

TEST_F(ExistingPage, UndoAllThenSaveDeletesThePageAtClose) {
    doc.OnUndoAll();
    const std::string path = doc.GetPathName();
    EXPECT_TRUE(doc.DoSave(&path));
    EXPECT_EQ(testenv::ReadFile(files.page), pageBytes);  // nothing written
    doc.OnCloseDocument();
    EXPECT_FALSE(Exists(files.page));
    EXPECT_FALSE(Exists(files.background));
}

TEST_F(ExistingPage, UndoAllThenCloseWithoutSavingKeepsThePage) {
    doc.OnUndoAll();
    EXPECT_EQ(doc.GetTitle(), files.page);
    doc.OnCloseDocument();
    EXPECT_EQ(testenv::ReadFile(files.page), pageBytes);
    EXPECT_FALSE(Exists(files.background));
}

TEST_F(ExistingPage, SavingTheFinishedPageKeepsItsStrip) {
    PaintWorkingImage(doc, QColor(255, 255, 255));
    const std::string path = doc.GetPathName();
    ASSERT_TRUE(doc.DoSave(&path));
    EXPECT_EQ(doc.PageMode, kPageModeFinished);
    const auto page = Load(files.page, kImageAlbumPage);
    EXPECT_TRUE(Near(*page, 10, 10, QColor(200, 0, 200)));
    EXPECT_TRUE(Near(*page, 100, 10, QColor(255, 255, 255)));
    EXPECT_TRUE(Near(*page, 300, 300, QColor(0, 0, 0)));
}

TEST_F(ExistingPage, UndoAllWithTheBackgroundGoneKeepsThePage) {
    std::filesystem::remove(files.background);
    doc.OnUndoAll();
    EXPECT_EQ(doc.PageMode, kPageModeFinished);
    ASSERT_TRUE(doc.m_pageBackground);
    EXPECT_TRUE(doc.ComposePageImage());
}

TEST(QivImagerDoc, UnreadablePageFileIsDeletedAndThePageMadeAgain) {
    HandOver files;
    ASSERT_TRUE(testenv::WriteFile(files.page, "X9K not a picture"));
    CQivImagerDoc doc;
    doc.HandOverAllowed = true;  // as for an ini the program trusts
    ASSERT_TRUE(doc.OnOpenDocument(files.ini));
    EXPECT_EQ(doc.PageMode, kPageModeComposed);
    EXPECT_FALSE(Exists(files.page));
    EXPECT_TRUE(doc.m_pagePhoto);
}

TEST(QivImagerDoc, HandOverFailures) {
    {
        SCOPED_TRACE("undecodable background: fails after the ini is gone");
        HandOver files;
        ASSERT_TRUE(testenv::WriteFile(files.background, "BM garbage"));
        CQivImagerDoc doc;
        doc.HandOverAllowed = true;  // as for an ini the program trusts
        EXPECT_FALSE(doc.OnOpenDocument(files.ini));
        EXPECT_FALSE(Exists(files.ini));
    }
    {
        SCOPED_TRACE("undecodable photo: a page without photo");
        HandOver files;
        ASSERT_TRUE(testenv::WriteFile(files.photo, "not a jpeg"));
        CQivImagerDoc doc;
        doc.HandOverAllowed = true;  // as for an ini the program trusts
        ASSERT_TRUE(doc.OnOpenDocument(files.ini));
        EXPECT_FALSE(doc.m_pagePhoto);
        EXPECT_FALSE(doc.PhotoFrameRegion);
    }
    {
        SCOPED_TRACE("cover page: no photo path");
        HandOver files;
        files.WriteIni("");
        CQivImagerDoc doc;
        doc.HandOverAllowed = true;  // as for an ini the program trusts
        ASSERT_TRUE(doc.OnOpenDocument(files.ini));
        EXPECT_FALSE(doc.m_pagePhoto);
        EXPECT_EQ(doc.GetTitle(), files.folder + "/prog/qiv_cvpg.x9k");
    }
}

TEST(QivImagerDoc, UnsafeHandOverTouchesNoFile) {
    HandOver files;
    const std::string victim = files.folder + "/album/notes.txt";
    ASSERT_TRUE(testenv::WriteFile(victim, "keep me"));
    FilesAndPos record;
    record.pagePath = victim;  // not the photo's page file
    record.photoPath = files.photo;
    record.backgroundPath = files.background;
    record.photoRect = FilesAndPos::kPagePhotoRect;
    ASSERT_TRUE(WriteFilesAndPosIni(files.ini, record));
    CQivImagerDoc doc;
    doc.HandOverAllowed = true;  // as for an ini the program trusts
    EXPECT_FALSE(doc.OnOpenDocument(files.ini));
    EXPECT_FALSE(Exists(files.ini));
    EXPECT_EQ(testenv::ReadFile(victim), "keep me");
    EXPECT_TRUE(Exists(files.background));
    doc.OnCloseDocument();
    EXPECT_TRUE(Exists(victim));
    EXPECT_TRUE(Exists(files.background));

    // An ini that holds no hand-over is not the editor's to delete.
    const std::string other = files.folder + "/settings.ini";
    ASSERT_TRUE(testenv::WriteFile(other, "[General]\r\nx=1\r\n"));
    CQivImagerDoc second;
    EXPECT_FALSE(second.OnOpenDocument(other));
    EXPECT_TRUE(Exists(other));
}

TEST(QivImagerDoc, ImageFilesOpenByTheirLowerCasedExtension) {
    const std::string folder = testenv::MakeTempFolder();
    ASSERT_TRUE(SavePicture(Solid(30, 20, Qt::blue), folder + "/A.JPG", kImageJpeg));
    ASSERT_TRUE(SavePicture(Solid(30, 20, Qt::blue), folder + "/noext", kImageJpeg));
    RecordingViews views;
    CQivImagerDoc doc;
    doc.HandOverAllowed = true;  // as for an ini the program trusts
    doc.SetViews(&views);
    ASSERT_TRUE(doc.OnOpenDocument(folder + "/A.JPG"));
    EXPECT_EQ(doc.PageMode, kPageModeImage);
    EXPECT_EQ(doc.GetTitle(), folder + "/A.JPG");
    EXPECT_EQ(views.updates, std::vector<int>{kHintLayersChanged});
    EXPECT_FALSE(doc.CanUndoAll());
    CQivImagerDoc none;
    EXPECT_FALSE(none.OnOpenDocument(folder + "/noext"));
    EXPECT_FALSE(none.OnOpenDocument(folder + "/missing.jpg"));
    EXPECT_FALSE(none.OnNewDocument());

    EXPECT_EQ(CQivImagerDoc::GetImageType("jpeg"), kImageJpeg);
    EXPECT_EQ(CQivImagerDoc::GetImageType("JPG"), kImageUnknown);  // callers lower it first
    EXPECT_EQ(CQivImagerDoc::GetImageType("tiff"), kImageTiff);
    EXPECT_EQ(CQivImagerDoc::GetExtension("/a.b/name"), "");
    EXPECT_EQ(CQivImagerDoc::GetExtension("/a/name.tar.gz"), "gz");
}

TEST(QivImagerDoc, PhotoSavesAndSaveAsKeepTheOpenFilesType) {
    const std::string folder = testenv::MakeTempFolder();
    const std::string photo = folder + "/photo.jpg";
    ASSERT_TRUE(SavePicture(Solid(30, 20, Qt::blue), photo, kImageJpeg));
    RecordingViews views;
    CQivImagerDoc doc;
    doc.HandOverAllowed = true;  // as for an ini the program trusts
    doc.SetViews(&views);
    ASSERT_TRUE(doc.OnOpenDocument(photo));
    const std::string before = testenv::ReadFile(photo);

    EXPECT_FALSE(doc.DoSave(&photo));  // unchanged: nothing written
    EXPECT_EQ(testenv::ReadFile(photo), before);
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.DoSave(nullptr));  // read-only or missing: no dialog, no save
    EXPECT_TRUE(doc.DoSave(&photo));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(views.status[kPaneImageSize], "(30x20x24)");

    views.saveAsAnswer = folder + "/copy.bmp";
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.CanSaveAs());
    doc.OnFileSaveAs();
    EXPECT_EQ(views.askedExtension, "jpg");
    EXPECT_EQ(views.askedFilter, "Jpg Files(*.jpg;*.jpeg)|*.jpg;*.jpeg||");
    const std::string copy = testenv::ReadFile(folder + "/copy.bmp");
    ASSERT_GE(copy.size(), 2u);
    EXPECT_EQ(uint8_t(copy[0]), 0xFF);  // JPEG data under the .bmp name
    EXPECT_EQ(uint8_t(copy[1]), 0xD8);
    EXPECT_EQ(doc.GetPathName(), folder + "/copy.bmp");
    EXPECT_TRUE(doc.IsModified());  // Save As leaves the flag alone

    doc.OnCloseDocument();  // a photo document deletes nothing
    EXPECT_TRUE(Exists(photo));
    EXPECT_EQ(views.status[kPaneImageSize], "");
}

}  // namespace

TEST(HandOverTrust, OnlyAnIniInTheProgramFolderWithItsBackgroundInTheScratchFolder) {
    const std::string program = testenv::MakeTempFolder("program") + "/";
    std::filesystem::create_directories(program + "qivbktmp");
    const std::string elsewhere = testenv::MakeTempFolder("elsewhere") + "/";
    const auto write = [](const std::string& ini, const std::string& background) {
        FilesAndPos record;
        record.pagePath = "/album/beach.x9k";
        record.photoPath = "/album/beach.jpg";
        record.backgroundPath = background;
        record.photoRect = FilesAndPos::kPagePhotoRect;
        EXPECT_TRUE(WriteFilesAndPosIni(ini, record));
        return ini;
    };
    EXPECT_TRUE(IsTrustedHandOver(write(program + "tmp1.ini", program + "qivbktmp/Blue.bmp.jpg"), program));
    EXPECT_FALSE(IsTrustedHandOver(write(elsewhere + "tmp2.ini", program + "qivbktmp/Blue.bmp.jpg"), program));
    EXPECT_FALSE(IsTrustedHandOver(write(program + "tmp3.ini", elsewhere + "notes.txt"), program));
    EXPECT_FALSE(IsTrustedHandOver(write(program + "tmp4.ini", program + "qivbktmp/../qivimager.ini"), program));

    // The document leaves an ini it was not told to trust where it is.
    CQivImagerDoc doc;
    const std::string ini = write(elsewhere + "tmp5.ini", program + "qivbktmp/Blue.bmp.jpg");
    EXPECT_FALSE(doc.OnOpenDocument(ini));
    EXPECT_TRUE(Exists(ini));
}
