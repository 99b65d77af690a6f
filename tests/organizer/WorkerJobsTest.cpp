// The organizer's file jobs run on a worker: the window answers (paints, handles what is posted
// to it) while photos are dropped or turned, and the job ends before its call returns.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImageReader>
#include <QMetaObject>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "core/image/PageFileCompanions.h"
#include "core/ui/ShellFileOperation.h"
#include "organizer/FileList.h"
#include "organizer/FileListActions.h"
#include "organizer/PhotoTurnJob.h"
#include "tests/common/FolderChangeWait.h"
#include "tests/common/TestEnvironment.h"
#include "tests/organizer/GuiThreadFileCalls.h"
#include "tests/organizer/OrganizerFixture.h"

namespace {

namespace fs = std::filesystem;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;
using orgfixture::ViewStandIn;
using testenv::BlockUntilInFolder;

QSize SizeOf(const std::string& photo) {
    return QImageReader(QString::fromStdString(photo)).size();
}

// Posts `check` to the GUI thread: it runs when the thread is back in its event loop, which a
// job on the GUI thread itself reaches only after its end.
void PostToGuiThread(const std::function<void()>& check) {
    QMetaObject::invokeMethod(qApp, check, Qt::QueuedConnection);
}

// A drop of photos, the first and the last of which ask to replace one already in the album.
// What the first answer posts runs while the files are still on their way: it blocks the GUI
// thread until the last plain photo has arrived, which only a copy beside it can bring. By the
// last question the rows of the photos that arrived are shown.
TEST(WorkerJobsTest, TheWindowAnswersWhileADropCopies) {
    const std::string root = testenv::MakeTempFolder("Folder-Album");
    const std::string outside = testenv::MakeTempFolder("camera");
    const std::string album = MakeFolder(MakeFolder(root, "Photo Organizer"), "Trip");
    ViewStandIn view;
    CFileList list(nullptr, &view);
    CFileListActions* actions =
        new CFileListActions(list, {&view, [] { return false; }, root + "/Photo Protector"});
    MakePhoto(album, "first.jpg");
    MakePhoto(album, "last.jpg");
    ASSERT_TRUE(list.FillFolder(album, 0));
    std::vector<std::string> dropped{MakePhoto(outside, "first.jpg")};
    constexpr int kPlain = 40;
    for (int i = 0; i < kPlain; ++i)
        dropped.push_back(MakePhoto(outside, "p" + std::to_string(i) + ".jpg"));
    dropped.push_back(MakePhoto(outside, "last.jpg"));
    const std::string lastPlain = album + "/p" + std::to_string(kPlain - 1) + ".jpg";

    bool dropping = false, postedRan = false, arrivedMeanwhile = false;
    int questions = 0, rowsAtLastQuestion = 0;
    CShellFileOperation::SetAskerOverride([&](const platform::FileOpQuestion&) {
        if (++questions == 1)
            PostToGuiThread([&] {
                postedRan = dropping;
                arrivedMeanwhile = BlockUntilInFolder(album, [&] { return fs::exists(lastPlain); });
            });
        else
            rowsAtLastQuestion = list.RowCount();
        return platform::FileOpAnswer::Yes;
    });
    dropping = true;
    const std::vector<std::string> arrived = actions->DropFiles(dropped, true);
    dropping = false;
    CShellFileOperation::SetAskerOverride(nullptr);

    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(postedRan) << "the window answered only after the drop";
    EXPECT_TRUE(arrivedMeanwhile) << "the copy stood still while the window answered";
    EXPECT_EQ(rowsAtLastQuestion, kPlain + 2) << "rows wait for the whole drop";
    EXPECT_EQ(arrived.size(), dropped.size());
    EXPECT_EQ(list.RowCount(), kPlain + 2);
}

// The GUI thread's own share of a drop looks at no dropped photo: the checks before the copy,
// the look at what arrived, the page files that follow, the album's order and the rows' look
// at the disk run on workers, so its work between two events stays the same for ten photos or
// a thousand. Its file-system calls are counted; a look per photo would come to hundreds.
TEST(WorkerJobsTest, TheGuiThreadLooksAtNoDroppedPhotoItself) {
    const std::string root = testenv::MakeTempFolder("Folder-Album");
    const std::string outside = testenv::MakeTempFolder("camera");
    const std::string album = MakeFolder(MakeFolder(root, "Photo Organizer"), "Trip");
    ViewStandIn view;
    CFileList list(nullptr, &view);
    CFileListActions* actions =
        new CFileListActions(list, {&view, [] { return false; }, root + "/Photo Protector"});
    MakePhoto(album, "already.jpg");
    ASSERT_TRUE(list.FillFolder(album, 0));
    constexpr int kPhotos = 150;
    std::vector<std::string> dropped;
    for (int i = 0; i < kPhotos; ++i) {
        dropped.push_back(MakePhoto(outside, "p" + std::to_string(i) + ".jpg"));
        // Every tenth one was made into an album page, which follows it.
        std::string page;
        if (i % 10 == 0 && CompanionPagePath(dropped.back(), page))
            std::filesystem::copy_file(dropped.back(), page);
    }

    size_t looks = 0, flushes = 0;
    std::vector<std::string> arrived;
    {
        CGuiThreadFileCalls calls;
        arrived = actions->DropFiles(dropped, true);
        looks = calls.Looks();
        flushes = calls.Flushes();
    }
    EXPECT_EQ(arrived.size(), dropped.size());
    EXPECT_EQ(list.RowCount(), kPhotos + 1);
    std::string page;
    ASSERT_TRUE(CompanionPagePath(album + "/p0.jpg", page));
    EXPECT_TRUE(fs::exists(page)) << "the page file did not follow its photo";
    EXPECT_LT(looks, size_t{kPhotos / 10}) << "the GUI thread looked at the dropped photos itself";
    EXPECT_EQ(flushes, 0u) << "the GUI thread waited for the disk";
}

// A turn: what is posted before it runs while the photo is being turned, and the photo that the
// call says is turned shows turned when it returns; the GUI thread reads, writes and flushes
// nothing of the photo itself.
TEST(WorkerJobsTest, TheWindowAnswersWhileAPhotoTurns) {
    const std::string folder = testenv::MakeTempFolder("album");
    const std::string photo = MakePhoto(folder, "wide.jpg", 64, 16);
    bool turning = false, postedRan = false, turnedMeanwhile = false;
    PostToGuiThread([&] {
        postedRan = turning;
        turnedMeanwhile =
            BlockUntilInFolder(folder, [&] { return SizeOf(photo) == QSize(16, 64); });
    });
    size_t flushes = 0;
    turning = true;
    {
        CGuiThreadFileCalls calls;
        EXPECT_TRUE(TurnPhotoOnWorker(photo, nullptr));
        flushes = calls.Flushes();
    }
    turning = false;
    EXPECT_TRUE(postedRan) << "the window answered only after the turn";
    EXPECT_TRUE(turnedMeanwhile);
    EXPECT_EQ(SizeOf(photo), QSize(16, 64));
    EXPECT_EQ(flushes, 0u) << "the turn was written on the GUI thread";
}

// A turn that fails says so once it is over: its box never stands under the "Processing!" window
// that a turn taking longer than the window's delay brings up.
TEST(WorkerJobsTest, ATurnsFailureIsToldAfterItsProcessingWindowWent) {
    const std::string folder = testenv::MakeTempFolder("album");
    const std::string photo = orgfixture::MakeFile(folder, "broken.jpg", 100);
    const auto visibleWindows = [] {
        int shown = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            shown += widget->isVisible() ? 1 : 0;
        return shown;
    };
    const int before = visibleWindows();
    int boxes = 0, windowsBesideTheBox = 0;
    const zel::MessageBoxAnswerer previous =
        zel::SetZelMessageBoxAnswerer([&](const std::string&, const std::string&, uint32_t) {
            ++boxes;
            // Longer than the window's delay: a turn still running would bring its window up now.
            QTest::qWait(800);
            windowsBesideTheBox = visibleWindows() - before;
            return 1;
        });
    EXPECT_FALSE(TurnPhotoOnWorker(photo, nullptr));
    zel::SetZelMessageBoxAnswerer(previous);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(windowsBesideTheBox, 0);
    EXPECT_EQ(visibleWindows(), before);
}

}  // namespace
