// The organizer's own messages come from the string table, so a language file beside the program
// puts them into the user's language like every other text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/DirTree.h"
#include "organizer/DirTreeActions.h"
#include "organizer/ExternalPaths.h"
#include "organizer/FileTransfer.h"
#include "organizer/OrganizerStrings.h"
#include "platform/Strings.h"
#include "tests/common/TestEnvironment.h"
#include "tests/organizer/OrganizerFixture.h"

namespace {

using orgfixture::MakeFolder;

// Loads a German language file before each test and records every message box, so the tests can
// compare the boxes' texts with the language file's entries.
class GermanTexts : public ::testing::Test {
protected:
    void SetUp() override {
        zel::RegisterOrganizerStrings();
        // Each line of the language file holds a string id and its text, separated by a tab; the
        // first line names the language.
        const std::string lang = testenv::MakeTempFolder("lang") + "/zelapp.lang";
        ASSERT_TRUE(testenv::WriteFile(lang, "language\tde\n" +
                                                 std::to_string(zel::IDS_FOLDER_INTO_ITSELF) +
                                                 "\tEin Ordner kann nicht in sich selbst\n" +
                                                 std::to_string(zel::IDS_ITEMS_NOT_DELETED) +
                                                 "\tNicht geloescht\n" + std::to_string(zel::IDS_AND_MORE) +
                                                 "\t... und %s weitere\n" + std::to_string(zel::IDS_ITEMS_NOT_TAKEN) +
                                                 "\tNicht genommen (%s):\n" +
                                                 std::to_string(zel::IDS_REFUSED_NOT_LOCAL) + "\tnicht lokal\n"));
        // Loading must succeed; otherwise every expectation below would fail against the built-in
        // English texts.
        ASSERT_TRUE(platform::StringTable::LoadLanguageFile(lang));
    }
    void TearDown() override {
        // The language is dropped after each test, so the German texts do not leak into tests that
        // expect the English ones.
        platform::StringTable::DropLanguage();
        zel::SetZelMessageBoxAnswerer(previous_);
    }
    std::vector<std::string> boxes_;
    // As a member initializer, this runs at construction, before SetUp, so the answerer is already
    // in place for anything SetUp triggers; TearDown restores the answerer it replaced.
    zel::MessageBoxAnswerer previous_ = zel::SetZelMessageBoxAnswerer(
        [this](const std::string& text, const std::string&, uint32_t) {
            boxes_.push_back(text);
            return 1;
        });
};

// Two message boxes are expected: one from dropping a folder onto itself and one from the report
// of failed deletes. RefusedPathsText only returns text and shows no box.
TEST_F(GermanTexts, TheOrganizersMessagesFollowTheLanguageFile) {
    const std::string root = testenv::MakeTempFolder("Folder-Album");
    const std::string organizer = MakeFolder(root, "Photo Organizer");
    const std::string trip = MakeFolder(organizer, "Trip");
    QWidget view;
    auto* tree = new CDirTree(nullptr, &view);
    tree->SetRoots({organizer, MakeFolder(root, "Photo Protector"), MakeFolder(root, "Background Music")});
    tree->Rebuild();
    CDirTreeActions actions(*tree, {&view, nullptr});
    // The folder "Trip" is dropped onto its own tree item, which the actions refuse with the
    // "folder into itself" message.
    actions.DropFiles({trip}, tree->ItemOfPath(trip), false);

    std::vector<std::string> many;
    for (int i = 0; i < 10; ++i) many.push_back(root + "/gone" + std::to_string(i));
    // Ten missing names are reported, and the expectation at 220 requires the box to summarise the
    // rest as "2 more", in the language file's %s form.
    ReportFailedItems(nullptr, LoadResString(zel::IDS_ITEMS_NOT_DELETED), many);

    ExternalPaths offered;
    offered.Refuse("http://host/a.jpg", PathRefusal::NotLocal);
    const std::string refused = RefusedPathsText(offered);

    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].rfind("Ein Ordner kann nicht in sich selbst:", 0), 0u) << boxes_[0];
    EXPECT_EQ(boxes_[1].rfind("Nicht geloescht:", 0), 0u) << boxes_[1];
    EXPECT_NE(boxes_[1].find("\n... und 2 weitere"), std::string::npos) << boxes_[1];
    EXPECT_EQ(refused.rfind("Nicht genommen (nicht lokal):", 0), 0u) << refused;
}

}  // namespace
