// A language file renames what the user reads, never the folders that hold the photos: the
// working folders of a Folder-Album keep the names they were made with, whatever language file
// comes or goes later, and the tree shows them under the language's names.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "core/ui/ZelStrings.h"
#include "organizer/DirTree.h"
#include "organizer/OrgView.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "uninstall/UninstallSteps.h"
#include "zelapp/MainFrame.h"
#include "zelapp/ZELApp.h"

namespace fs = std::filesystem;
using namespace zel;

namespace {

const char* const kGerman =
    "language\tde\n57833\tFoto-Organizer\n57834\tFoto-Schutz\n57835\tHintergrundmusik\n";
const std::string kEnglishNames[] = {"Photo Organizer", "Photo Protector", "Background Music"};
const std::string kGermanNames[] = {"Foto-Organizer", "Foto-Schutz", "Hintergrundmusik"};

enum class Language { English, German };

struct Start {
    std::string organizer, protector, music;
    std::vector<std::string> treeRoots;     // the texts of the tree's top-level items
    std::vector<std::string> organizerRows; // the folders the tree lists below the first root
    std::vector<std::string> musicRows;
};

// One start of ZELapp under `language` on the Folder-Album `root`, up to the tree's first fill.
Start StartOnce(const std::string& program, Language language, const std::string& root) {
    fs::remove(program + "zelapp.lang");
    if (language == Language::German) {
        EXPECT_TRUE(testenv::WriteFile(program + "zelapp.lang", kGerman));
    }
    RegisterZelStrings();
    ZelAppParts parts;
    parts.driveDialog = [root](bool, const std::string&) {
        fs::create_directories(root);
        return root;
    };
    parts.uninstallSequence = [] {};
    CZELApp app(parts);
    Start seen;
    if (!app.InitInstance({})) {
        ADD_FAILURE() << "ZELapp did not start";
        return seen;
    }
    seen = {app.m_szOrganizerDir, app.m_szProtectorDir, app.m_szMusicDir, {}, {}, {}};
    auto* view = app.MainFrame() ? dynamic_cast<COrgView*>(app.MainFrame()->m_pOrgView) : nullptr;
    if (view) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->IsBuilt(); }, testenv::kEventLimitMs));
        QTreeWidget* tree = view->Tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            seen.treeRoots.push_back(tree->topLevelItem(i)->text(0).toStdString());
        const auto rows = [&](int at, std::vector<std::string>& names) {
            QTreeWidgetItem* item = tree->topLevelItem(at);
            for (int i = 0; item && i < item->childCount(); ++i)
                names.push_back(item->child(i)->text(0).toStdString());
        };
        rows(0, seen.organizerRows);
        rows(tree->topLevelItemCount() - 1, seen.musicRows);
    } else {
        ADD_FAILURE() << "no organizer";
    }
    app.ExitInstance();
    return seen;
}

class WorkingFolderNames : public ::testing::Test {
protected:
    void SetUp() override { DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl"); }
};

}  // namespace

// Each row makes a Folder-Album under one language, puts a photo, a song and a locked photo in
// it, then starts again with the language file added or removed, and back. A Folder-Album made by
// an older version has nothing remembered of its folders: they are found on the disk at the next
// start (under a German file still there for one made under it) and remembered from then on.
TEST_F(WorkingFolderNames, StayWhateverLanguageFileComesOrGoes) {
    using enum Language;
    struct Row {
        const char* name;
        Language made;
        std::vector<Language> later;
        bool madeByOlderVersion;
    };
    for (const Row& row : {Row{"made in English", English, {German, English}, false},
                           Row{"made under German", German, {English, German}, false},
                           Row{"made in English by an older version", English, {German, English}, true},
                           Row{"made under German by an older version", German, {German, English, German}, true}}) {
        SCOPED_TRACE(row.name);
        DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
        const std::string program = zeltest::MakeProgramFolder({}, {});
        const std::string root = zeltest::MakeHomeFolder("names") + "/Folder-Album";
        const Start made = StartOnce(program, row.made, root);
        const auto* names = row.made == German ? kGermanNames : kEnglishNames;
        ASSERT_EQ(made.organizer, root + "/" + names[0]);
        ASSERT_EQ(made.protector, root + "/" + names[1]);
        ASSERT_EQ(made.music, root + "/" + names[2]);
        ASSERT_TRUE(testenv::WriteFile(made.organizer + "/Trip/Beach.jpg", "photo"));
        ASSERT_TRUE(testenv::WriteFile(made.music + "/Songs/song.mp3", "music"));
        ASSERT_TRUE(testenv::WriteFile(made.protector + "/Kept/locked.jpg.ejp", "locked"));
        if (row.madeByOlderVersion)
            for (const char* value : {"orgfolder", "protfolder", "musicfolder"})
                DeleteRegValue(HKEY_LOCAL_MACHINE, kSharedKeyPath, value);

        for (const Language language : row.later) {
            SCOPED_TRACE(language == German ? "under German" : "in English");
            const Start later = StartOnce(program, language, root);
            EXPECT_EQ(later.organizer, made.organizer);
            EXPECT_EQ(later.protector, made.protector);
            EXPECT_EQ(later.music, made.music);
            const auto* shown = language == German ? kGermanNames : kEnglishNames;
            EXPECT_EQ(later.treeRoots, (std::vector<std::string>{shown[0], shown[1], shown[2]}));
            EXPECT_EQ(later.organizerRows, std::vector<std::string>{"Trip"});
            EXPECT_EQ(later.musicRows, std::vector<std::string>{"Songs"});
            EXPECT_TRUE(fs::exists(later.protector + "/Kept/locked.jpg.ejp"));
            // No empty twin was made beside them.
            EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 3);
            // The uninstaller, which reads no language file of ZELapp, finds the locked photo too.
            EXPECT_EQ(uninst::CountProtectorFiles(root), 1);
        }
    }
}
