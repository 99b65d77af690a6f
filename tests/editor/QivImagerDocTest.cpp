#include "editor/document/QivImagerDoc.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "core/account/AccountRecord.h"

#include "editor/app/PicturePrinting.h"
#include "editor/document/HandOverTrust.h"
#include "editor/strings/ImagerStrings.h"
#include "platform/Strings.h"
#include "tests/common/TestEnvironment.h"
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

// A save renews the screen copies only when it merged a lifted piece into the picture: a
// picture written as it is shown keeps the copies its window made of it.
TEST(QivImagerDoc, ASaveRedrawsThePictureOnlyWhenItMergedALiftedPiece) {
    const std::string folder = testenv::MakeTempFolder();
    for (const bool lifted : {false, true}) {
        SCOPED_TRACE(lifted ? "a piece lifted" : "nothing lifted");
        const std::string path = folder + "/photo.bmp";
        ASSERT_TRUE(SavePicture(Solid(40, 30, QColor(0, 0, 200)), path, kImageBmp));
        CQivImagerDoc doc;
        RecordingViews views;
        doc.SetViews(&views);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        if (lifted) {
            doc.SetSelectionRegion(QRegion(5, 5, 10, 8), CRaster::RGN_COPY);
            doc.MakeFloating();
            ASSERT_TRUE(doc.m_floating);
        }
        doc.SetModifiedFlag(true);
        ASSERT_TRUE(doc.DoSave(&path));
        EXPECT_EQ(views.repaints > 0, lifted);
        doc.SetViews(nullptr);
    }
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

// An open photo document with its views recorded, as after File Open.
struct OpenPhoto {
    std::string folder = testenv::MakeTempFolder();
    RecordingViews views;
    CQivImagerDoc doc;

    explicit OpenPhoto(const std::string& name) {
        RegisterImagerStrings();
        EXPECT_TRUE(SavePicture(Solid(30, 20, Qt::blue), folder + "/" + name, kImageJpeg));
        doc.SetViews(&views);
        EXPECT_TRUE(doc.OnOpenDocument(folder + "/" + name));
    }
};

// A JPEG cut short opens with what there is and a note that names it and says it is incomplete;
// a whole one opens without a word.
TEST(QivImagerDoc, AJpegCutShortOpensWithWhatThereIsAndANote) {
    OpenPhoto whole("whole.jpg");
    EXPECT_TRUE(whole.views.notices.Messages().empty());
    // A photo with detail, so that its data runs well past its header.
    QImage detail(240, 160, QImage::Format_RGB32);
    for (int y = 0; y < detail.height(); ++y)
        for (int x = 0; x < detail.width(); ++x)
            detail.setPixel(x, y, qRgb((x * 37) & 255, (y * 91) & 255, (x * y) & 255));
    const std::string path = whole.folder + "/cut.jpg";
    ASSERT_TRUE(SavePicture(detail, path, kImageJpeg));
    const CRaster all(path, kImageJpeg);
    const std::string bytes = testenv::ReadFile(path);
    ASSERT_TRUE(testenv::WriteFile(path, bytes.substr(0, bytes.size() * 6 / 10)));
    RecordingViews views;
    CQivImagerDoc doc;
    doc.SetViews(&views);
    ASSERT_TRUE(doc.OnOpenDocument(path)) << doc.OpenFailure();
    ASSERT_TRUE(doc.m_workingImage);
    EXPECT_EQ(doc.m_workingImage->Width(), 240);
    // The top, which the data holds, is there as the whole file has it.
    EXPECT_TRUE(CRaster::ColorsEqual(doc.m_workingImage->ReadPixel(100, 2), all.ReadPixel(100, 2)));
    ASSERT_EQ(views.notices.Messages().size(), 1u);
    const std::string note = views.notices.Messages()[0];
    EXPECT_EQ(note.find(path + " is incomplete"), 0u) << note;
    EXPECT_FALSE(doc.IsModified());
}

TEST(QivImagerDoc, SaveWritesThePhotoInTheTypeOfItsExtension) {
    for (const char* name : {"photo.jpg", "IMG_0001.JPG", "Scan.jpeg"}) {
        OpenPhoto open(name);
        const std::string path = open.folder + "/" + name;
        const std::string before = testenv::ReadFile(path);
        EXPECT_FALSE(open.doc.DoSave(&path)) << name;  // unchanged: nothing written
        EXPECT_EQ(testenv::ReadFile(path), before);
        open.doc.SetModifiedFlag();
        EXPECT_FALSE(open.doc.DoSave(nullptr));  // read-only or missing: no dialog, no save
        EXPECT_TRUE(open.doc.DoSave(&path)) << name << ": " << open.views.notices.Messages().size();
        EXPECT_FALSE(open.doc.IsModified()) << name;
        EXPECT_EQ(KindOfFile(path), "jpeg") << name;
        EXPECT_EQ(open.views.status[kPaneImageSize], "(30x20x24)");
        EXPECT_TRUE(open.views.notices.Messages().empty()) << name;
        open.doc.OnCloseDocument();  // a photo document deletes nothing
        EXPECT_TRUE(Exists(path));
        EXPECT_EQ(open.views.status[kPaneImageSize], "");
    }
}

// No save changes a file's mode without the user's word: a read-only photo is replaced only
// when the user answers Yes, and keeps its mode; a link is written through as it was opened,
// stays a link, and the file it leads to keeps its mode.
TEST(QivImagerDoc, SaveOverAReadOnlyPhotoOrThroughALinkAsksFirstAndKeepsTheMode) {
    const struct {
        const char* name;
        bool link;
        std::filesystem::perms mode;
        bool asked;
    } cases[] = {
        {"plain", false, std::filesystem::perms(0644), false},
        {"read-only", false, std::filesystem::perms(0444), true},
        {"link to plain", true, std::filesystem::perms(0640), false},
        {"link to read-only", true, std::filesystem::perms(0444), true},
    };
    for (const auto& c : cases) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (yes ? ", Yes" : ", No"));
            RegisterImagerStrings();
            const std::string folder = testenv::MakeTempFolder();
            const std::string photo = folder + "/photo.jpg";
            ASSERT_TRUE(SavePicture(Solid(60, 50, Qt::blue), photo, kImageJpeg));
            const std::string opened = c.link ? folder + "/shortcut.jpg" : photo;
            if (c.link)
                std::filesystem::create_symlink("photo.jpg", opened);
            std::filesystem::permissions(photo, c.mode);
            RecordingViews views;
            views.answerYes = yes;
            CQivImagerDoc doc;
            doc.SetViews(&views);
            ASSERT_TRUE(doc.OnOpenDocument(opened));
            const std::string before = testenv::ReadFile(photo);
            PaintWorkingImage(doc, Qt::yellow);

            const bool written = !c.asked || yes;
            EXPECT_EQ(doc.DoSave(&opened), written ? TRUE : FALSE);
            EXPECT_EQ(views.questions,
                      c.asked ? std::vector<std::string>{opened + " is read-only. Replace it?"}
                              : std::vector<std::string>{});
            EXPECT_EQ(testenv::ReadFile(photo) != before, written);
            EXPECT_EQ(std::filesystem::status(photo).permissions(), c.mode);
            EXPECT_EQ(std::filesystem::is_symlink(opened), c.link);
            EXPECT_EQ(doc.IsModified(), !written);
            EXPECT_TRUE(views.notices.Messages().empty());
        }
    }

    // Save As onto a read-only file asks the same.
    OpenPhoto open("photo.jpg");
    const std::string other = open.folder + "/other.jpg";
    ASSERT_TRUE(SavePicture(Solid(8, 8, Qt::red), other, kImageJpeg));
    std::filesystem::permissions(other, std::filesystem::perms(0400));
    const std::string before = testenv::ReadFile(other);
    open.views.saveAsAnswer = other;
    open.doc.OnFileSaveAs();
    EXPECT_EQ(open.views.questions, std::vector<std::string>{other + " is read-only. Replace it?"});
    EXPECT_EQ(testenv::ReadFile(other), before);
    EXPECT_EQ(open.doc.GetPathName(), open.folder + "/photo.jpg");
}

TEST(QivImagerDoc, SaveAsWritesTheTypeOfTheTypedNameAndAddsTheExtensionWhenThereIsNone) {
    const struct {
        const char* typed;
        const char* saved;
        const char* kind;
    } cases[] = {
        {"edited.bmp", "edited.bmp", "bmp"},
        {"holiday copy", "holiday copy.jpg", "jpeg"},
        {"scan.TIF", "scan.TIF", "tiff"},
        {"print.jpeg", "print.jpeg", "jpeg"},
        // A dot in a name is no picture type: the photo's own is added.
        {"Mr. Smith", "Mr. Smith.jpg", "jpeg"},
        {"version 1.0", "version 1.0.jpg", "jpeg"},
        {"Mt.Fuji", "Mt.Fuji.jpg", "jpeg"},
        {"St.Ives", "St.Ives.jpg", "jpeg"},
        {"a.jpg", "a.jpg", "jpeg"},
        {"a.tif", "a.tif", "tiff"},
        // The other names of the types it writes.
        {"scan.jpe", "scan.jpe", "jpeg"},
        {"scan.JFIF", "scan.JFIF", "jpeg"},
        {"scan.pjpeg", "scan.pjpeg", "jpeg"},
        {"scan.dib", "scan.dib", "bmp"},
    };
    for (const auto& c : cases) {
        OpenPhoto open("photo.jpg");
        open.views.saveAsAnswer = open.folder + "/" + c.typed;
        open.doc.SetModifiedFlag();
        ASSERT_TRUE(open.doc.CanSaveAs());
        open.doc.OnFileSaveAs();
        EXPECT_EQ(open.views.askedExtension, "jpg");
        const std::string saved = open.folder + "/" + c.saved;
        EXPECT_EQ(KindOfFile(saved), c.kind) << c.typed;
        EXPECT_EQ(open.doc.GetPathName(), saved) << c.typed;
        EXPECT_FALSE(open.doc.IsModified()) << c.typed;  // what is shown is what is saved
        if (std::string(c.typed) != c.saved) {
            EXPECT_FALSE(Exists(open.folder + "/" + c.typed)) << c.typed;
        }

        // Save then keeps writing the new file in its own type.
        const std::string before = testenv::ReadFile(saved);
        open.doc.m_workingImage->WritePixel(0, 0, RGBQUAD{0, 0, 255, 0}, false);
        open.doc.SetModifiedFlag();
        EXPECT_TRUE(open.doc.DoSave(&saved)) << c.typed;
        EXPECT_EQ(KindOfFile(saved), c.kind) << c.typed;
        EXPECT_TRUE(open.views.notices.Messages().empty()) << c.typed;
        CRaster reloaded(saved, CQivImagerDoc::GetImageType(CQivImagerDoc::GetLowerExtension(saved)));
        EXPECT_FALSE(reloaded.IsEmpty()) << c.typed;
    }

    // The dialog offers every type, the open file's first; a picture opened under a name of no
    // type the editor writes is offered, and saved, as a JPEG.
    OpenPhoto bitmap("photo.bmp");
    bitmap.doc.OnFileSaveAs();
    EXPECT_EQ(bitmap.views.askedExtension, "bmp");
    EXPECT_EQ(bitmap.views.askedFilter,
              "Bitmap Files(*.bmp)|*.bmp|Jpg Files(*.jpg;*.jpeg)|*.jpg;*.jpeg|"
              "Tif Files(*.tif;*.tiff)|*.tif;*.tiff||");
    OpenPhoto untyped("photo.png");
    untyped.views.saveAsAnswer = untyped.folder + "/copy";
    untyped.doc.OnFileSaveAs();
    EXPECT_EQ(untyped.views.askedExtension, "jpg");
    EXPECT_EQ(KindOfFile(untyped.folder + "/copy.jpg"), "jpeg");
    EXPECT_EQ(untyped.doc.GetPathName(), untyped.folder + "/copy.jpg");
}

// The words of a text that start with a dot (".jpg"), without a full stop after them.
std::set<std::string> DottedWordsOf(const std::string& text) {
    std::set<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.') {
            word += c;
            continue;
        }
        while (word.size() > 1 && word.back() == '.') word.pop_back();
        if (word.size() > 1 && word[0] == '.')
            words.insert(word);
        word.clear();
    }
    return words;
}

// A name typed with a picture type the editor does not write is answered with the types it
// writes; nothing is written, under that name or with an extension added, the edits stay unsaved
// and the dialog opens again with the name typed, to be mended.
TEST(QivImagerDoc, SaveAsRefusesANameOfAPictureTypeTheEditorDoesNotWrite) {
    // Any type the system knows that the editor does not write, not only pictures.
    for (const char* typed :
         {"holiday.png", "scan.GIF", "photo.webp", "IMG_0001.HEIC", "page.x9k", "locked.ejp", "x.txt", "notes.PDF"}) {
        OpenPhoto open("photo.jpg");
        open.views.saveAsAnswer = open.folder + "/" + typed;
        open.doc.SetModifiedFlag();
        open.doc.OnFileSaveAs();
        EXPECT_FALSE(Exists(open.folder + "/" + typed)) << typed;
        EXPECT_FALSE(Exists(open.folder + "/" + typed + ".jpg")) << typed;
        EXPECT_EQ(open.doc.GetPathName(), open.folder + "/photo.jpg") << typed;
        EXPECT_TRUE(open.doc.IsModified()) << typed;
        ASSERT_EQ(open.views.notices.Messages().size(), 1u) << typed;
        const std::string message = open.views.notices.Messages()[0];
        EXPECT_EQ(message.find(open.folder + "/" + typed + " could not be saved."), 0u) << message;
        const std::string extension = std::string(typed).substr(std::string(typed).rfind('.'));
        EXPECT_NE(message.find("cannot write " + extension + " files"), std::string::npos) << message;
        // The types it names are the typed one and every type Save As writes.
        std::set<std::string> named{extension, ".jpg", ".jpeg", ".jpe", ".jfif", ".pjpeg", ".bmp", ".dib", ".tif", ".tiff"};
        EXPECT_EQ(DottedWordsOf(message), named) << message;
        ASSERT_EQ(open.views.askedPaths.size(), 2u) << typed;
        EXPECT_EQ(open.views.askedPaths[1], open.folder + "/" + typed);
    }
}

// A language file written for the older refusal, with the typed type as its only value, still
// reads whole: the typed type in its place, nothing left over.
TEST(QivImagerDoc, SaveAsRefusalFromALanguageFilesOlderTextNamesTheTypedType) {
    const std::string lang = testenv::MakeTempFolder("lang") + "/x9kimager.lang";
    ASSERT_TRUE(testenv::WriteFile(lang, "language\tde\n" + std::to_string(IDS_UNWRITTEN_TYPE) +
                                             "\tDer Editor schreibt keine .%s-Dateien, nur .jpg, .bmp und .tif.\n"));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(lang));
    OpenPhoto open("photo.jpg");
    open.views.saveAsAnswer = open.folder + "/holiday.png";
    open.doc.OnFileSaveAs();
    platform::StringTable::DropLanguage();
    ASSERT_EQ(open.views.notices.Messages().size(), 1u);
    const std::string message = open.views.notices.Messages()[0];
    EXPECT_NE(message.find("Der Editor schreibt keine .png-Dateien, nur .jpg, .bmp und .tif."), std::string::npos)
        << message;
    EXPECT_EQ(message.find("%s"), std::string::npos) << message;
}

// An account whose Folder-Album's Photo Protector holds the album "Family".
struct ProtectorAlbum {
    std::string root;
    std::string family;
    bool saved = false;
};

ProtectorAlbum MakeProtectorAlbum() {
    ProtectorAlbum made;
    made.root = testenv::MakeHomeFolder("account") + "/Folder-Album";
    made.family = made.root + "/Photo Protector/Family";
    std::filesystem::create_directories(made.family);
    AccountRecord account;
    account.m_OptionBlock.root = made.root;
    made.saved = account.SaveOptionBlock();
    return made;
}

// The Photo Protector's walk locks JPEG and TIFF photos only: Save As never leaves a BMP in it,
// where it would stay readable by anyone for good, and offers the name again to be mended.
TEST(QivImagerDoc, SaveAsLeavesNoFileInThePhotoProtectorThatItsWalkLeavesPlain) {
    const ProtectorAlbum album = MakeProtectorAlbum();
    ASSERT_TRUE(album.saved);
    const std::string& root = album.root;
    const std::string& family = album.family;
    ASSERT_TRUE(SavePicture(Solid(30, 20, Qt::blue), family + "/photo.jpg", kImageJpeg));
    RegisterImagerStrings();
    RecordingViews views;
    CQivImagerDoc doc;
    doc.SetViews(&views);
    ASSERT_TRUE(doc.OnOpenDocument(family + "/photo.jpg"));
    doc.SetModifiedFlag();
    views.saveAsAnswer = family + "/copy.bmp";
    doc.OnFileSaveAs();
    EXPECT_FALSE(Exists(family + "/copy.bmp"));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(views.notices.Messages().size(), 1u);
    const std::string message = views.notices.Messages()[0];
    EXPECT_EQ(message.find(family + "/copy.bmp could not be saved."), 0u) << message;
    EXPECT_NE(message.find("Photo Protector"), std::string::npos) << message;
    ASSERT_EQ(views.askedPaths.size(), 2u);
    EXPECT_EQ(views.askedPaths[1], family + "/copy.bmp");

    // A JPEG there is locked at logout like every photo; a BMP outside it is the user's choice.
    views.answerYes = true;
    for (const std::string& fine : {family + "/copy.jpg", testenv::MakeTempFolder("outside") + "/copy.bmp"}) {
        views.saveAsAnswer = fine;
        doc.SetModifiedFlag();
        doc.OnFileSaveAs();
        EXPECT_TRUE(Exists(fine)) << fine;
    }
}

// A photo of the Photo Protector saved as a file outside it lies there in the clear, where anyone
// who may read that folder sees it and no logout locks it again: Save As asks first, as a copy
// out of it does, and No writes nothing and leaves the document as it was.
TEST(QivImagerDoc, SaveAsOfAPhotoOfThePhotoProtectorOutsideItAsksFirst) {
    const ProtectorAlbum album = MakeProtectorAlbum();
    ASSERT_TRUE(album.saved);
    const std::string& root = album.root;
    const std::string& family = album.family;
    const std::string inside = family + "/photo.jpg";
    ASSERT_TRUE(SavePicture(Solid(30, 20, Qt::blue), inside, kImageJpeg));
    const std::string elsewhere = testenv::MakeTempFolder("outside");
    const std::string outsidePhoto = elsewhere + "/own.jpg";
    ASSERT_TRUE(SavePicture(Solid(30, 20, Qt::blue), outsidePhoto, kImageJpeg));
    RegisterImagerStrings();
    const struct {
        const char* what;
        std::string opened, target;
        bool asked;
        bool lockedMeanwhile;  // the photo's file went into its .ejp while the editor held it
    } cases[] = {
        {"into a folder outside", inside, elsewhere + "/out.jpg", true, false},
        {"as another type outside", inside, elsewhere + "/out.bmp", true, false},
        {"into the Folder-Album's other album", inside, root + "/out.jpg", true, false},
        {"after a logout locked the photo", inside, elsewhere + "/late.jpg", true, true},
        {"inside the Photo Protector", inside, family + "/again.jpg", false, false},
        {"a photo from outside, outside", outsidePhoto, elsewhere + "/mine.jpg", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool yes : {false, true}) {
            std::filesystem::remove(c.target);
            RecordingViews views;
            views.answerYes = yes;
            CQivImagerDoc doc;
            doc.SetViews(&views);
            ASSERT_TRUE(doc.OnOpenDocument(c.opened));
            doc.SetModifiedFlag();
            const std::string hidden = c.opened + ".aside";
            if (c.lockedMeanwhile) std::filesystem::rename(c.opened, hidden);
            views.saveAsAnswer = c.target;
            doc.OnFileSaveAs();
            if (c.lockedMeanwhile) std::filesystem::rename(hidden, c.opened);
            if (!c.asked) {
                EXPECT_TRUE(views.questions.empty()) << views.questions.front();
                EXPECT_TRUE(Exists(c.target));
                continue;
            }
            ASSERT_EQ(views.questions.size(), 1u);
            const std::string& question = views.questions[0];
            EXPECT_NE(question.find("The photo " + c.opened + " is kept in the Photo Protector"), std::string::npos)
                << question;
            EXPECT_NE(question.find("Saved as " + c.target), std::string::npos) << question;
            EXPECT_EQ(Exists(c.target), yes);
            EXPECT_EQ(doc.GetPathName(), yes ? c.target : c.opened);
            EXPECT_EQ(doc.IsModified(), !yes);
            EXPECT_TRUE(views.notices.Messages().empty());
        }
    }
}

// JPEG holds true colour or grey only: a palette picture saved as one goes in true colour.
TEST(QivImagerDoc, APalettePictureSavedAsJpegIsWrittenInTrueColour) {
    RegisterImagerStrings();
    const std::string folder = testenv::MakeTempFolder();
    CRaster palette(20, 10, 4, kImageUnknown);
    for (uint32_t i = 0; i < palette.ColorsUsed(); ++i)
        palette.SetPaletteEntry(i, RGBQUAD{BYTE(i * 16), BYTE(200 - i * 8), BYTE(i * 5), 0});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) palette.WritePixelIndex(x, y, BYTE(x < 10 ? 2 : 9));
    ASSERT_TRUE(palette.SaveImageFile(folder + "/logo.bmp", kImageBmp));
    RecordingViews views;
    CQivImagerDoc doc;
    doc.SetViews(&views);
    ASSERT_TRUE(doc.OnOpenDocument(folder + "/logo.bmp"));
    ASSERT_EQ(doc.m_workingImage->BitCount(), 4);
    views.saveAsAnswer = folder + "/logo.jpg";
    doc.OnFileSaveAs();
    EXPECT_TRUE(views.notices.Messages().empty());
    EXPECT_EQ(KindOfFile(folder + "/logo.jpg"), "jpeg");
    CRaster saved(folder + "/logo.jpg", kImageJpeg);
    ASSERT_FALSE(saved.IsEmpty());
    EXPECT_TRUE(Near(saved, 3, 5, QColor(2 * 5, 200 - 2 * 8, 2 * 16)));
    EXPECT_EQ(doc.m_workingImage->BitCount(), 4);  // the document keeps its own picture
}

TEST(QivImagerDoc, AFailedSaveSaysWhyAndKeepsTheEditsUnsaved) {
    // A photo under a name of no type the editor writes (it opened by its content).
    OpenPhoto untyped("photo.png");
    untyped.doc.SetModifiedFlag();
    const std::string png = untyped.folder + "/photo.png";
    const std::string before = testenv::ReadFile(png);
    EXPECT_FALSE(untyped.doc.DoSave(&png));
    EXPECT_TRUE(untyped.doc.IsModified());
    EXPECT_EQ(testenv::ReadFile(png), before);
    ASSERT_EQ(untyped.views.notices.Messages().size(), 1u);
    EXPECT_NE(untyped.views.notices.Messages()[0].find(png), std::string::npos);
    EXPECT_NE(untyped.views.notices.Messages()[0].find(".jpg"), std::string::npos);

    // The folder went away under the open photo: the system's reason.
    OpenPhoto gone("photo.jpg");
    gone.doc.SetModifiedFlag();
    std::filesystem::remove_all(gone.folder);
    const std::string path = gone.folder + "/photo.jpg";
    EXPECT_FALSE(gone.doc.DoSave(&path));
    EXPECT_TRUE(gone.doc.IsModified());
    ASSERT_EQ(gone.views.notices.Messages().size(), 1u);
    EXPECT_EQ(gone.views.notices.Messages()[0],
              "Access to " + path + " was denied.\n\nNo such file or directory");
}

TEST(QivImagerDoc, AFileTheEditorRefusesSaysWhy) {
    RegisterImagerStrings();
    const AvailableMemoryStandIn available(kGiB * 2);
    const std::string folder = testenv::MakeTempFolder();
    const std::string tiff = folder + "/cut.tif";
    ASSERT_TRUE(SavePicture(Solid(300, 200, Qt::green), tiff, kImageTiff));
    const std::string whole = testenv::ReadFile(tiff);
    ASSERT_TRUE(testenv::WriteFile(tiff, whole.substr(0, whole.size() / 3)));
    std::filesystem::create_directories(folder + "/album.jpg");
    std::string bmpHeader(54, '\0');
    bmpHeader[0] = 'B', bmpHeader[1] = 'M', bmpHeader[14] = 40, bmpHeader[26] = 1, bmpHeader[28] = 24;
    bmpHeader[18] = char(0x20), bmpHeader[19] = char(0x4E);  // 20000 wide
    bmpHeader[22] = char(0x20), bmpHeader[23] = char(0x4E);  // 20000 high
    ASSERT_TRUE(testenv::WriteFile(folder + "/huge.bmp", bmpHeader));
    ASSERT_TRUE(testenv::WriteFile(folder + "/bomb.gif", "GIF89a\x10\x27\x10\x27\xF7\0\0"));

    const struct {
        std::string path;
        std::string reason;  // a part of the message
    } cases[] = {
        {JpegDeclaring(folder + "/huge.jpg", 30000, 30000),
         "30000 x 30000 pixels, more than the 134 million pixels the editor can hold"},
        {JpegDeclaring(folder + "/under-cap.jpg", 11585, 11585),
         "11585 x 11585 pixels. Editing it would need about 1280 MB"},
        {folder + "/huge.bmp", "20000 x 20000 pixels"},
        {tiff, "no JPEG, BMP or TIFF picture the editor can read, or it is damaged.\n("},
        {folder + "/bomb.gif", "no JPEG, BMP or TIFF picture"},
        {folder + "/noextension", "The editor opens .jpg"},
        {folder + "/album.jpg", "a folder or a device"},
        {folder + "/missing.jpg", "No such file or directory"},
    };
    for (const auto& c : cases) {
        CQivImagerDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(c.path)) << c.path;
        EXPECT_NE(doc.OpenFailure().find(c.reason), std::string::npos)
            << c.path << ": " << doc.OpenFailure();
        EXPECT_FALSE(doc.m_workingImage);
    }
    // The system's reason is in the language file's words.
    {
        const std::string language = testenv::MakeTempFolder("lang") + "/x9kimager.lang";
        ASSERT_TRUE(testenv::WriteFile(language, "language\tde\n62651\tDatei oder Verzeichnis nicht gefunden\n") &&
                    platform::StringTable::LoadLanguageFile(language));
        CQivImagerDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(folder + "/missing.jpg"));
        platform::StringTable::DropLanguage();
        EXPECT_NE(doc.OpenFailure().find("Datei oder Verzeichnis nicht gefunden"), std::string::npos)
            << doc.OpenFailure();
    }

    // A photo within the budget opens as before.
    CQivImagerDoc doc;
    ASSERT_TRUE(SavePicture(Solid(64, 48, Qt::red), folder + "/fine.jpg", kImageJpeg));
    EXPECT_TRUE(doc.OnOpenDocument(folder + "/fine.jpg"));
    EXPECT_EQ(doc.OpenFailure(), "");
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

namespace {

// A photo named on an old system: its name is no valid UTF-8 (Latin-1 "café"). It opens, saves
// and is proposed for printing under its own bytes, and nothing else appears beside it.
TEST(QivImagerDoc, APhotoWhoseNameIsNotUtf8OpensAndSavesUnderItsOwnBytes) {
    const std::string folder = testenv::MakeTempFolder("latin1");
    const std::string photo = folder + "/caf\xe9.jpg";
    ASSERT_TRUE(SavePicture(Solid(30, 20, Qt::blue), photo, kImageJpeg));
    RecordingViews views;
    CQivImagerDoc doc;
    doc.SetViews(&views);
    ASSERT_TRUE(doc.OnOpenDocument(photo)) << doc.OpenFailure();
    EXPECT_EQ(doc.GetPathName(), photo);
    const std::string before = testenv::ReadFile(photo);
    PaintWorkingImage(doc, Qt::red);
    ASSERT_TRUE(doc.DoSave(&photo)) << views.notices.Messages().size();
    EXPECT_NE(testenv::ReadFile(photo), before);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"caf\xe9.jpg"});
    EXPECT_EQ(imager::PrintToFileProposal(photo, "/nowhere/program/", "/nowhere/pictures", "/nowhere/protector"),
              folder + "/caf\xe9.pdf");
}

}  // namespace
