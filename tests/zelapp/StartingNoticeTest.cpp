// The "Starting To Use!" notice after a first start tells the user that the sample folders it
// names were made for him to look at and delete: it is shown only when the start made them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <filesystem>
#include <map>

#include "core/files/RegistryHelpers.h"
#include "core/formats/ZipWriter.h"
#include "tests/common/TestEnvironment.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/FolderNoticeDlg.h"
#include "zelapp/MainFrame.h"
#include "zelapp/OrganizerLink.h"
#include "zelapp/ZELApp.h"

namespace fs = std::filesystem;
using namespace zel;

namespace {

using Files = std::map<std::string, std::string>;  // path below a folder -> bytes

const Files kSamples = {
    {"Sample Folder 1/Sample Album 1/beach.jpg", "a sample photo"},
    {"Sample Folder 1/Sample Album 1/dunes.jpg", "another sample photo"},
    {"Sample Folder 2/harbour.jpg", "a third sample photo"},
};

void WriteArchive(const std::string& path, const Files& files) {
    CZipWriter writer;
    ASSERT_TRUE(writer.Create(path));
    for (const auto& [name, bytes] : files) ASSERT_TRUE(writer.AddBuffer(bytes, name, 0));
    ASSERT_TRUE(writer.Close());
}

// Closes every starting notice as soon as it is up and keeps the texts of each. The organizer
// shows its own notice a moment after the first paint, which can come while the start is still
// busy (it serves events while its look into the Photo Protector runs on a worker): the closer
// is there from before the start, so a notice shown then is answered too.
class NoticeCloser {
public:
    NoticeCloser() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* notice = dynamic_cast<CStartingNoticeDlg*>(QApplication::activeModalWidget());
            if (!notice)
                return;
            std::vector<std::string> texts;
            for (const QLabel* label : notice->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    texts.push_back(label->text().toStdString());
            m_shown.push_back(texts);
            notice->reject();
        });
        m_timer.start(5);
    }
    // The texts of the first notice shown, or nothing when none was.
    std::vector<std::string> FirstShown() const { return m_shown.empty() ? std::vector<std::string>{} : m_shown.front(); }

private:
    QTimer m_timer;
    std::vector<std::vector<std::string>> m_shown;
};

// The organizer's first-start step, as the organizer takes it after its first paint.
void TakeStartingNoticeStep(CZELApp& app) {
    COrganizerLink link(app, *app.MainFrame());
    link.ShowStartingNotice(app.MainFrame());
}

}  // namespace

// Each row is a first start: the program folder holds the samples, or no longer does, or the
// Folder-Album already holds folders of the samples' names (a root chosen again), so that the
// samples are left out.
TEST(StartingNotice, IsShownOnlyWhenTheStartMadeTheSampleFoldersItNames) {
    struct Row {
        const char* name;
        bool archive;
        Files alreadyThere;  // below the Photo Organizer folder before the start
        std::vector<std::string> made;
    };
    const Row rows[] = {
        {"samples unpacked", true, {}, {"Sample Folder 1", "Sample Folder 2"}},
        {"no samples in the program folder", false, {}, {}},
        {"every sample left out", true, kSamples, {}},
        {"one sample folder already there", true,
         {{"Sample Folder 1/Sample Album 1/beach.jpg", "the user's own photo"}}, {"Sample Folder 2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
        const std::string program = zeltest::MakeProgramFolder({}, {});
        if (row.archive)
            WriteArchive(program + "samfolder.dat", kSamples);
        const std::string root = zeltest::MakeHomeFolder("first") + "/Folder-Album";
        for (const auto& [name, bytes] : row.alreadyThere)
            ASSERT_TRUE(testenv::WriteFile(root + "/Photo Organizer/" + name, bytes));
        ZelAppParts parts;
        parts.driveDialog = [root](bool, const std::string&) {
            fs::create_directories(root);
            return root;
        };
        parts.uninstallSequence = [] {};
        NoticeCloser closer;
        CZELApp app(parts);
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(app.m_bFirstRun, 1);
        EXPECT_EQ(app.m_SampleFolders, row.made);
        TakeStartingNoticeStep(app);
        const std::vector<std::string> notice = closer.FirstShown();
        if (row.made.size() == 2) {
            ASSERT_FALSE(notice.empty());
            EXPECT_NE(notice.front().find("\"Sample Folder 1\" and \"Sample Folder 2\""), std::string::npos)
                << notice.front();
        } else {
            EXPECT_EQ(notice, std::vector<std::string>{});
        }
        for (const auto& [name, bytes] : row.alreadyThere)
            EXPECT_EQ(testenv::ReadFile(root + "/Photo Organizer/" + name), bytes);
        app.ExitInstance();
    }
}
