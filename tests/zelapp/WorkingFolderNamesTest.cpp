// A language file renames what the user reads, never the folders that hold the photos: the
// working folders of a Folder-Album keep the names they were made with, whatever language file
// comes or goes later, and the tree shows them under the language's names.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QTest>
#include <QTreeWidget>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "core/ui/ZelStrings.h"
#include "organizer/DirTree.h"
#include "organizer/OrgView.h"
#include "tests/common/ScopedUmask.h"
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
    "language\tde\n57833\tFoto-Organizer\n57834\tFoto-Schutz\n57835\tHintergrundmusik\n"
    "62656\tDie Datei existiert bereits\n";
const std::string kEnglishNames[] = {"Photo Organizer", "Photo Protector", "Background Music"};
const std::string kGermanNames[] = {"Foto-Organizer", "Foto-Schutz", "Hintergrundmusik"};

enum class Language { English, German };

struct Start {
    std::string organizer, protector, music;
    std::vector<std::string> boxes;         // the texts of the message boxes the start showed
    bool madeBeforeTold = false;            // a folder a box names was made before it came
    std::vector<std::string> treeRoots;     // the texts of the tree's top-level items
    std::vector<std::string> organizerRows; // the folders the tree lists below the first root
    std::vector<std::string> musicRows;
};

// One start of ZELapp under `language` on the Folder-Album `root`, up to the tree's first fill.
// `whileTold` is what the user does while a box is up, before he answers it.
Start StartOnce(const std::string& program, Language language, const std::string& root,
                const std::function<void()>& whileTold = {}) {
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
    SetZelMessageBoxAnswerer([&](const std::string& text, const std::string&, uint32_t) {
        seen.boxes.push_back(text);
        if (whileTold)
            whileTold();
        for (const std::string& name : {kEnglishNames[0], kGermanNames[0]})
            if (text.find(root + "/" + name) != std::string::npos && fs::is_directory(root + "/" + name))
                seen.madeBeforeTold = true;
        return IDOK;
    });
    const bool started = app.InitInstance({});
    SetZelMessageBoxAnswerer({});
    if (!started) {
        ADD_FAILURE() << "ZELapp did not start";
        return seen;
    }
    seen.organizer = app.m_szOrganizerDir;
    seen.protector = app.m_szProtectorDir;
    seen.music = app.m_szMusicDir;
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
        const std::string* olderTwins = nullptr;  // empty folders an older version left beside
    };
    for (const Row& row : {Row{"made in English", English, {German, English}, false},
                           Row{"made under German", German, {English, German}, false},
                           Row{"made in English by an older version", English, {German, English}, true},
                           Row{"made under German by an older version", German, {German, English, German}, true},
                           Row{"made in English beside an older version's empty German folders", English,
                               {German, English}, false, kGermanNames}}) {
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
        const long twins = row.olderTwins ? 3 : 0;
        for (long i = 0; i < twins; ++i)
            fs::create_directory(root + "/" + row.olderTwins[i]);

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
            EXPECT_EQ(later.boxes, std::vector<std::string>{});
            // No empty twin was made beside them.
            EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 3 + twins);
            // The uninstaller, which reads no language file of ZELapp, finds the locked photo too.
            EXPECT_EQ(uninst::CountProtectorFiles(root), 1);
        }
    }
}

// The Photo Organizer folder is renamed while ZELapp is closed, or moved elsewhere (another disk)
// and a link to it put at its name, or a file put at its name. A start tells of a remembered
// folder gone before it makes it again, empty, at the name remembered, and tells why when it
// cannot; a link to a folder at a working folder's name is that folder, whatever names the
// language file gives.
TEST_F(WorkingFolderNames, AFolderGoneOrLinkedWhileClosedIsToldOrFollowedAtTheNextStart) {
    using enum Language;
    enum class Change { Renamed, GivenBackWhileTold, Linked, FileInItsPlace, LinkedToADiskNotConnected };
    struct Row {
        const char* name;
        Language made;
        bool madeByOlderVersion;
        Change change;
        Language later;
        const char* olderTwin;  // an empty folder an older version left beside, or null
    };
    const Row rows[] = {
        {"renamed, in English", English, false, Change::Renamed, English, nullptr},
        {"renamed, made under German, started in English", German, false, Change::Renamed, English, nullptr},
        {"renamed, beside an older version's empty English twin", German, false, Change::Renamed, German,
         "Photo Organizer"},
        {"renamed, given back its name while told", English, false, Change::GivenBackWhileTold, English,
         nullptr},
        {"a file in its place", English, false, Change::FileInItsPlace, English, nullptr},
        {"a file in its place, started under German", English, false, Change::FileInItsPlace, German, nullptr},
        {"linked, in English", English, false, Change::Linked, English, nullptr},
        {"linked, made under German", German, false, Change::Linked, German, nullptr},
        {"linked, made by an older version, started under German", English, true, Change::Linked, German,
         nullptr},
        {"linked to a disk not connected", English, false, Change::LinkedToADiskNotConnected, English, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
        const std::string program = zeltest::MakeProgramFolder({}, {});
        const std::string root = zeltest::MakeHomeFolder("gone") + "/Folder-Album";
        const Start made = StartOnce(program, row.made, root);
        ASSERT_TRUE(testenv::WriteFile(made.organizer + "/Trip/Beach.jpg", "photo"));
        if (row.madeByOlderVersion)
            for (const char* value : {"orgfolder", "protfolder", "musicfolder"})
                DeleteRegValue(HKEY_LOCAL_MACHINE, kSharedKeyPath, value);
        if (row.olderTwin) {
            ASSERT_TRUE(fs::create_directory(root + "/" + row.olderTwin));
        }
        const std::string renamed = root + "/My Photos";
        const std::string elsewhere = testenv::MakeTempFolder("other disk") + "/Photos";
        const bool linked = row.change == Change::Linked || row.change == Change::LinkedToADiskNotConnected;
        if (!linked) {
            fs::rename(made.organizer, renamed);
            if (row.change == Change::FileInItsPlace) {
                ASSERT_TRUE(testenv::WriteFile(made.organizer, "a file"));
            }
        } else {
            fs::copy(made.organizer, elsewhere, fs::copy_options::recursive);
            fs::remove_all(made.organizer);
            fs::create_directory_symlink(elsewhere, made.organizer);
            if (row.change == Change::LinkedToADiskNotConnected)
                fs::rename(elsewhere, elsewhere + " unplugged");
        }
        const auto entries = [&] {
            return std::distance(fs::directory_iterator(root), fs::directory_iterator());
        };
        const long before = entries();

        const Start later = StartOnce(program, row.later, root, [&] {
            if (row.change == Change::GivenBackWhileTold)
                fs::rename(renamed, made.organizer);
        });
        EXPECT_EQ(later.organizer, made.organizer);
        EXPECT_EQ(later.protector, made.protector);
        EXPECT_EQ(later.music, made.music);
        EXPECT_EQ(entries(), before + (row.change == Change::Renamed ? 1 : 0));
        if (row.change == Change::GivenBackWhileTold) {
            EXPECT_EQ(later.boxes.size(), 1u);
            EXPECT_EQ(later.organizerRows, std::vector<std::string>{"Trip"});
            EXPECT_EQ(testenv::ReadFile(made.organizer + "/Trip/Beach.jpg"), "photo");
        } else if (row.change == Change::LinkedToADiskNotConnected) {
            // One box: the link, where it leads, that it is not there now; no folder is promised
            // or made in the link's place, so the photos are there once the disk is back.
            ASSERT_EQ(later.boxes.size(), 1u);
            const std::string& box = later.boxes[0];
            EXPECT_NE(box.find(made.organizer), std::string::npos) << box;
            EXPECT_NE(box.find(elsewhere), std::string::npos) << box;
            EXPECT_EQ(box.find("empty"), std::string::npos) << box;
            EXPECT_TRUE(fs::is_symlink(made.organizer));
            fs::rename(elsewhere + " unplugged", elsewhere);
            const Start connected = StartOnce(program, row.later, root);
            EXPECT_EQ(connected.boxes, std::vector<std::string>{});
            EXPECT_EQ(connected.organizerRows, std::vector<std::string>{"Trip"});
            continue;
        } else if (row.change == Change::Linked) {
            EXPECT_EQ(later.boxes, std::vector<std::string>{});
            EXPECT_TRUE(fs::is_symlink(made.organizer));
            EXPECT_EQ(later.organizerRows, std::vector<std::string>{"Trip"});
        } else {
            EXPECT_EQ(later.boxes.size(), row.change == Change::Renamed ? 1u : 2u);
            for (const std::string& box : later.boxes)
                EXPECT_NE(box.find(made.organizer), std::string::npos) << box;
            EXPECT_FALSE(later.madeBeforeTold);
            EXPECT_EQ(later.organizerRows, std::vector<std::string>{});
            EXPECT_EQ(testenv::ReadFile(renamed + "/Trip/Beach.jpg"), "photo");
        }
        if (row.change == Change::FileInItsPlace) {
            const std::string last = later.boxes.empty() ? std::string() : later.boxes.back();
            // The system's reason in the words of the language file.
            const std::string reason = row.later == German ? "Die Datei existiert bereits" : std::strerror(EEXIST);
            EXPECT_NE(last.find(reason), std::string::npos) << last;
            if (row.later == German) {
                EXPECT_EQ(last.find(std::strerror(EEXIST)), std::string::npos) << last;
            }
            EXPECT_EQ(testenv::ReadFile(made.organizer), "a file");
            continue;
        }
        // Once made again, or followed, the folder is simply there.
        EXPECT_TRUE(fs::is_directory(made.organizer));
        EXPECT_EQ(StartOnce(program, row.later, root).boxes, std::vector<std::string>{});
    }
}

// The Photo Protector holds plain photos while its owner is logged in: every start leaves it to
// its owner alone, the one it makes and one an older version made open to others, under any
// name, reached through a link or not.
TEST_F(WorkingFolderNames, ThePhotoProtectorIsItsOwnersAloneAfterEveryStart) {
    const testenv::ScopedUmask usualMask(022);
    const auto modeOf = [](const std::string& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    };
    enum class Before { Fresh, OpenToOthers, LinkedOpenToOthers };
    struct Row {
        const char* name;
        Language language;
        Before before;
    };
    const Row rows[] = {
        {"made by the first start", Language::English, Before::Fresh},
        {"made by the first start under German", Language::German, Before::Fresh},
        {"left open to others by an older version", Language::English, Before::OpenToOthers},
        {"left open to others, under German", Language::German, Before::OpenToOthers},
        {"a link to a folder open to others", Language::English, Before::LinkedOpenToOthers},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
        const std::string program = zeltest::MakeProgramFolder({}, {});
        const std::string root = zeltest::MakeHomeFolder("private") + "/Folder-Album";
        std::string protector = StartOnce(program, row.language, root).protector;
        ASSERT_FALSE(protector.empty());
        if (row.before == Before::OpenToOthers) {
            ASSERT_EQ(chmod(protector.c_str(), 0755), 0);
            protector = StartOnce(program, row.language, root).protector;
        } else if (row.before == Before::LinkedOpenToOthers) {
            const std::string elsewhere = testenv::MakeTempFolder("other disk") + "/kept";
            ASSERT_TRUE(fs::create_directory(elsewhere));
            ASSERT_EQ(chmod(elsewhere.c_str(), 0755), 0);
            fs::remove_all(protector);
            fs::create_directory_symlink(elsewhere, protector);
            EXPECT_EQ(StartOnce(program, row.language, root).boxes, std::vector<std::string>{});
            EXPECT_EQ(modeOf(elsewhere), 0700u);
        }
        EXPECT_EQ(modeOf(protector), 0700u);
    }
}
