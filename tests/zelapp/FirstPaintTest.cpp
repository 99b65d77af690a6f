// The first window is the closed cover: nothing of what the Folder-Album holds is read before it
// is on the screen, so that the start does not wait longer the more photos the albums hold.
// The folders are watched from outside the program, through the kernel's own notices
// (inotify): a folder whose entries are read reports that it was opened and read.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QWindow>
#include <filesystem>
#include <map>
#include <set>

#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "organizer/OrgView.h"
#include "platform/MessageBoxFlags.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/organizer/OrganizerFixture.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/MainFrame.h"
#include "zelapp/ZELApp.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWaitMs = testenv::kEventLimitMs;

// Every folder below `root` (and the root) that was opened or had its entries read, since the
// watch began or the last call.
class FolderReads {
public:
    explicit FolderReads(const std::string& root) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        Watch(root);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory())
                Watch(entry.path().string());
        Take();  // the walk above read them all
    }
    ~FolderReads() { close(m_fd); }
    bool Watching() const { return m_fd >= 0 && !m_folders.empty(); }

    std::set<std::string> Take() {
        std::set<std::string> read;
        alignas(inotify_event) char buffer[16384];
        ssize_t got = 0;
        while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Events of the folder itself, not of a file inside it.
                if (event->len == 0 && (event->mask & (IN_OPEN | IN_ACCESS)))
                    read.insert(m_folders[event->wd]);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return read;
    }

private:
    void Watch(const std::string& folder) {
        const int wd = inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_ACCESS | IN_ONLYDIR);
        if (wd >= 0)
            m_folders[wd] = folder;
    }

    int m_fd;
    std::map<int, std::string> m_folders;
};

// Calls `onPainted` once, right after the first window that shows has painted itself.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void()> onPainted) : m_onPainted(std::move(onPainted)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool Seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (m_seen || event->type() != QEvent::Expose || !window || !window->isExposed())
            return false;
        m_seen = true;
        QCoreApplication::sendEvent(window, event);
        m_onPainted();
        return true;
    }

private:
    std::function<void()> m_onPainted;
    bool m_seen = false;
};

std::string CoverJpeg() {
    QImage cover(120, 90, QImage::Format_RGB32);
    cover.fill(QColor(0x30, 0x60, 0x90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    cover.save(&buffer, "JPEG");
    return bytes.toStdString();
}

}  // namespace

// A user who has used the program before: albums in the Photo Organizer, a song, and a photo an
// interrupted session left plain in the Photo Protector, whose question comes over the window.
TEST(FirstPaint, TheStartReadsNoAlbumFolderBeforeTheCoverIsOnTheScreen) {
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
    zeltest::MakeProgramFolder(zeltest::SkinBody(8), zeltest::SkinHeader(),
                               {{"coverpg/Autumn Brown.jpg", CoverJpeg()}});
    const std::string root = zeltest::MakeHomeFolder("paint") + "/Folder-Album";
    for (const char* folder : {"Photo Organizer/Trip", "Photo Organizer/Home/Garden",
                               "Photo Protector/Kept", "Background Music"})
        fs::create_directories(root + "/" + folder);
    orgfixture::MakePhoto(root + "/Photo Organizer/Trip", "a.jpg");
    orgfixture::MakePhoto(root + "/Photo Organizer/Home/Garden", "b.jpg");
    orgfixture::MakePhoto(root + "/Photo Protector/Kept", "c.jpg");
    ASSERT_TRUE(testenv::WriteFile(root + "/Background Music/song.mp3", "music"));
    {
        AccountRecord account;
        account.m_OptionBlock.root = root;
        ASSERT_TRUE(account.SaveOptionBlock());
    }
    FolderReads reads(root);
    ASSERT_TRUE(reads.Watching());
    zeltest::ScriptedMessageBoxes boxes(IDCANCEL);
    std::set<std::string> readBeforePaint;
    size_t boxesBeforePaint = 0;
    FirstPaint firstPaint([&] {
        readBeforePaint = reads.Take();
        boxesBeforePaint = boxes.shown.size();
    });

    zel::CZELApp app;
    ASSERT_TRUE(app.InitInstance({}));
    const auto* view = dynamic_cast<const COrgView*>(app.MainFrame()->m_pOrgView);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->PagePreview(), nullptr) << "the start shows the closed cover";
    ASSERT_TRUE(orgfixture::WaitFor([&] { return firstPaint.Seen(); }, kWaitMs));
    EXPECT_EQ(readBeforePaint, std::set<std::string>{});
    EXPECT_EQ(boxesBeforePaint, 0u);
    // Behind the painted cover the start goes on: the organizer reads its tree, and the plain
    // photo's question comes, in whichever order a busy machine gives them.
    std::set<std::string> readAfterPaint;
    EXPECT_TRUE(orgfixture::WaitFor(
        [&] {
            readAfterPaint.merge(reads.Take());
            return readAfterPaint.count(root + "/Photo Organizer") == 1;
        },
        kWaitMs));
    ASSERT_TRUE(orgfixture::WaitFor([&] { return !boxes.shown.empty(); }, kWaitMs));
    EXPECT_TRUE(fs::exists(root + "/Photo Protector/Kept/c.jpg")) << "Cancel keeps it as it is";
    app.ExitInstance();
}
