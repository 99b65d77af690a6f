// The box about files a walk left as they were, as it is laid out on a 1024x768 screen: every
// file it names is there to read (scrolling, if need be, inside the box), the box and its button
// fit the screen, and what the user must know and do (the disk, what it lacks, log out again) is
// in view without scrolling, in English and in German.
#include <gtest/gtest.h>

#include <QDialog>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "core/files/LogFile.h"
#include "core/ui/ExtMessageBox.h"
#include "platform/Strings.h"
#include "protector/ProtectorNotices.h"
#include "protector/ProtectorStrings.h"
#include "tests/common/BoxOnScreen.h"
#include "tests/common/TestEnvironment.h"

namespace leftfilesbox {

const QSize kScreen(1024, 768);

// Names of `bytes` bytes, each its own.
std::vector<std::string> Names(size_t count, size_t bytes) {
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        std::string name = "Sunset over the harbour " + std::to_string(i + 1) + " ";
        while (name.size() < bytes - 4) name += bytes > 100 ? "_evening_light" : "x";
        names.push_back(name.substr(0, bytes - 4) + ".jpg");
    }
    return names;
}

struct Case {
    const char* name;
    size_t files;
    size_t nameBytes;
    bool fullDisk;
};

const Case kCases[] = {
    {"six immutable photos", 6, 52, false},
    {"seven photos on a full disk", 7, 52, true},
    {"twelve names of 40-60 bytes", 12, 56, false},
    {"twelve names of 249 bytes", 12, 249, true},
    {"a hundred and fifty names", 150, 52, true},
};

// The box names the first hundred; the log names every one.
constexpr size_t kNamed = 100;

const char* const kGerman =
    "language\tde\n"
    "57609\tDer Speicherplatz von\n"
    "57610\treicht nicht aus\n"
    "61119\tDer Foto-Schutz braucht dort noch %s freien Speicherplatz.\n"
    "61120\t%d Datei(en) im Foto-Schutz konnten nicht verschl\u00fcsselt werden:\\n\\n%s\\n"
    "Sie sind weiterhin beim Foto-Schutz angemeldet. Beheben Sie die Ursache und melden Sie sich "
    "erneut ab.\n"
    "61126\tIhre andere Form konnte nicht neben ihr geschrieben werden.\n"
    "61130\tSie konnte nicht entfernt werden, nachdem ihre andere Form geschrieben war, und bleibt "
    "daher, wie sie war.\n"
    "61137\tDas System meldet: %s.\n"
    "62650\tVorgang nicht zul\u00e4ssig\n"
    "62665\tAuf dem Ger\u00e4t ist kein Speicherplatz mehr verf\u00fcgbar\n";

class LeftFilesBoxTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        RegisterProtectorStrings();
        if (GetParam()) {
            const std::string file = testenv::MakeTempFolder("lang") + "/zelapp.lang";
            ASSERT_TRUE(testenv::WriteFile(file, kGerman));
            ASSERT_TRUE(platform::StringTable::LoadLanguageFile(file).has_value());
        }
    }
    void TearDown() override { platform::StringTable::DropLanguage(); }
};

TEST_P(LeftFilesBoxTest, ShowsEveryFileTheDiskAndWhatToDoWithinTheScreen) {
    const std::string folder = "/home/anna/Folder-Album/Photo Protector/Trip 2024/";
    const std::string disk = "/home";
    const std::string room = RoomShortText(disk, uint64_t{1500} << 20);
    for (const Case& row : kCases) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> left;
        std::vector<WalkFailure> failures;
        for (const std::string& name : Names(row.files, row.nameBytes)) {
            left.push_back(folder + name);
            failures.push_back(row.fullDisk ? WalkFailure{left.back(), WalkStep::Write, ENOSPC}
                                            : WalkFailure{left.back(), WalkStep::RemoveOldForm, EPERM});
        }
        CMsgBoxTemplate box(LeftFilesBox(IDS_PROTECTOR_NOT_ENCRYPTED_NAMED, left, failures, room),
                            MB_OK | MB_ICONWARNING, 0, kScreen);
        std::unique_ptr<QDialog> dialog(box.Build(nullptr, "Warning!"));
        const testenv::BoxOnScreen seen = testenv::LookAtBox(*dialog, kScreen);
        EXPECT_EQ(seen.why, std::vector<std::string>{}) << "a box " << seen.height << " px tall";
        std::vector<std::string> byPath = left;
        std::sort(byPath.begin(), byPath.end());
        for (size_t i = 0; i < std::min(byPath.size(), kNamed); ++i)
            EXPECT_NE(seen.whole.find(byPath[i]), std::string::npos) << byPath[i] << " in\n" << seen.whole;
        if (left.size() > kNamed) {
            EXPECT_NE(seen.whole.find(std::to_string(left.size() - kNamed)), std::string::npos);
            EXPECT_NE(seen.whole.find(LogFilePath()), std::string::npos) << seen.whole;
        }
        // What to do, the disk and what it lacks, without scrolling.
        const std::string logOutAgain = GetParam() ? "erneut ab." : "log out again.";
        EXPECT_NE(seen.inView.find(logOutAgain), std::string::npos) << seen.inView;
        if (row.fullDisk) {
            EXPECT_NE(seen.inView.find("[" + disk + "]"), std::string::npos) << seen.inView;
            EXPECT_NE(seen.inView.find(GetParam() ? "1,46 GB" : "1.46 GB"), std::string::npos) << seen.inView;
        }
    }
}

// The walk's workers finish in any order: the box lists the files by their paths, so that the
// user finds one and the hundred named are always the same hundred.
TEST(LeftFilesBoxOrder, ListsTheFilesByTheirPathsWhateverOrderTheWalkLeftThem) {
    RegisterProtectorStrings();
    const std::string folder = "/home/anna/Folder-Album/Photo Protector/";
    const std::vector<std::string> left = {folder + "Trip/photo 7.jpg", folder + "Trip/photo 1.jpg",
                                           folder + "Beach.jpg", folder + "Trip/photo 4.jpg"};
    std::vector<WalkFailure> failures;
    for (const std::string& path : left) failures.push_back({path, WalkStep::RemoveOldForm, EPERM});
    const std::string list = LeftFilesBox(IDS_PROTECTOR_NOT_ENCRYPTED_NAMED, left, failures, "").list;
    std::vector<size_t> at;
    for (const char* name : {"Beach.jpg", "Trip/photo 1.jpg", "Trip/photo 4.jpg", "Trip/photo 7.jpg"})
        at.push_back(list.find(folder + name));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && at.back() != std::string::npos) << list;
}

INSTANTIATE_TEST_SUITE_P(Languages, LeftFilesBoxTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "German" : "English"; });

}  // namespace leftfilesbox
