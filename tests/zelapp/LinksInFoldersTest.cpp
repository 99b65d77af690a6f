// Folders from outside may hold links: to a photo elsewhere, to a folder. On every way into the
// Folder-Album the links are skipped and named in one message while the photos arrive, so the
// album, and the Photo Protector above all, never holds a link leading out of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QWidget>
#include <filesystem>

#include "core/files/PathUtils.h"
#include "core/files/SharedRegistryKey.h"
#include "core/formats/MediaTypes.h"
#include "organizer/FileClipboard.h"
#include "organizer/FileList.h"
#include "organizer/FileListActions.h"
#include "organizer/FileTransfer.h"
#include "organizer/ShellHandOver.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "tests/common/TestEnvironment.h"
#include "tests/organizer/OrganizerFixture.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/ZELApp.h"

namespace fs = std::filesystem;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;

namespace {

enum class Way { Paste, Drop, HandOver, AlbumMove };

std::vector<std::string> LinksBelow(const std::string& folder) {
    std::vector<std::string> links;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_symlink()) links.push_back(entry.path().string());
    return links;
}

// Brings `trip` into the working folder of the Folder-Album at `root` the way the user does;
// answers where the Folder-Album is afterwards.
std::string Bring(Way way, const std::string& trip, const std::string& root, const std::string& working) {
    const bool protector = working == "Photo Protector";
    const std::string folder = root + "/" + working;
    fs::create_directories(folder);
    switch (way) {
    case Way::Paste:
    case Way::Drop: {
        QWidget view;
        CFileList list(nullptr, &view);
        auto* actions = new CFileListActions(list, {&view, [] { return true; }, root + "/Photo Protector"});
        list.FillFolder(folder, protector ? kCategoryProtectorPhotos : kCategoryOrganizerPhotos);
        if (way == Way::Drop) {
            actions->DropFiles({trip}, true);
        } else {
            QGuiApplication::clipboard()->setMimeData(MakeFileMimeData({trip}, false));
            actions->OnCommand(CFileListActions::kPaste);
        }
        return root;
    }
    case Way::HandOver: {
        HandOverActions hand;
        hand.loggedIn = [] { return true; };
        hand.organizerDir = root + "/Photo Organizer";
        hand.protectorDir = root + "/Photo Protector";
        hand.musicDir = root + "/Background Music";
        hand.copy = [](const std::vector<std::string>& paths, const std::string& into) {
            return TransferIntoFolder(nullptr, paths, into, true).AllArrived();
        };
        hand.warn = [](const std::string& text) { zel::ZelMessageBox(nullptr, text, "", 0); };
        hand.showWindow = hand.ejpDropHint = hand.refresh = [] {};
        platform::Registry::User().WriteValue(platform::RootKey::LocalMachine, kSharedKeyPath,
                                              protector ? "encline" : "cpline",
                                              platform::RegValue::String(trip + "/|"),
                                              platform::KeyDisposition::CreateWithParents);
        CShellHandOver(hand).PollShellCommands();
        return root;
    }
    case Way::AlbumMove: {
        const std::string moved = GetParentFolder(root) + "moved/Folder-Album";
        zel::ZelAppParts parts;
        parts.driveDialog = [moved](bool, const std::string&) {
            fs::create_directories(moved);
            return moved;
        };
        zel::CZELApp app(parts);
        app.m_Account.m_OptionBlock.root = root;
        app.m_Account.SaveOptionBlock();
        EXPECT_TRUE(app.SetupAlbumRoot(false));
        app.SetFolderGuard(false);
        return moved;
    }
    }
    return root;
}

}  // namespace

TEST(LinksInFolders, AreSkippedAndNamedOnEveryWayIntoTheFolderAlbum) {
    zeltest::MakeProgramFolder({}, {});
    const std::pair<Way, const char*> ways[] = {
        {Way::Paste, "paste"}, {Way::Drop, "drop"}, {Way::HandOver, "hand-over"}, {Way::AlbumMove, "Folder-Album move"}};
    int n = 0;
    for (const auto& [way, wayName] : ways)
        for (const char* working : {"Photo Organizer", "Photo Protector"}) {
            SCOPED_TRACE(std::string(wayName) + " into " + working);
            const std::string home = zeltest::MakeHomeFolder("links" + std::to_string(n++));
            const std::string root = home + "/Folder-Album";
            const std::string elsewhere = MakeFolder(home, "elsewhere");
            const std::string photo = MakePhoto(elsewhere, "v10.jpg");
            // From outside; the move takes what already lies in the Folder-Album.
            const std::string trip = way == Way::AlbumMove ? root + "/" + working + "/trip" : home + "/outside/trip";
            fs::create_directories(trip);
            MakePhoto(trip, "a.jpg");
            fs::create_symlink(photo, trip + "/b.jpg");
            fs::create_directory_symlink(elsewhere, trip + "/linked");
            zeltest::ScriptedMessageBoxes boxes(IDYES);

            const std::string album = Bring(way, trip, root, working);
            EXPECT_TRUE(fs::is_regular_file(album + "/" + working + "/trip/a.jpg"));
            EXPECT_EQ(LinksBelow(album), std::vector<std::string>{});
            int naming = 0;
            for (const auto& box : boxes.shown)
                naming += box.text.find(trip + "/b.jpg") != std::string::npos &&
                          box.text.find(trip + "/linked") != std::string::npos;
            EXPECT_EQ(naming, 1);
            EXPECT_TRUE(fs::is_regular_file(photo));
        }
}
