/*
 * Checks that a Pocketreel frame's settings dialog shows its link label in the expected font, and
 * that a click on the label hands the label's own URL to the opener. The frame is created on a
 * playable album first because the dialog is built from it.
 */
#include "players/PlayerSettingsDlg.h"

#include <gtest/gtest.h>

#include <QTest>

#include "albumview/ZELDoc.h"
#include "core/ui/HyperlinkLabel.h"
#include "players/PlayerFrame.h"
#include "tests/players/AlbumFixture.h"

using namespace playertest;

namespace {

class PlayerSettingsDlgTest : public PlayerAlbumTest {};

TEST_F(PlayerSettingsDlgTest, TheLinkToTheMakersPageOpensItInTheBrowser) {
    CZELDoc document;
    player::CMainFrame frame(PlayerKind::Pocketreel, document,
                             player::PlayerPackage{AlbumProgram(PlayableAlbum("[attrib]\r\n"))});
    ASSERT_TRUE(frame.OnCreate());
    player::CPlayerSettingsDlg dialog(frame);
    // The link label is a QLabel without a meta-object of its own: picked out by its type.
    CLinkLabel* link = nullptr;
    // If more than one label is a CLinkLabel, the last one found is the one checked.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (auto* found = dynamic_cast<CLinkLabel*>(label))
            link = found;
    ASSERT_NE(link, nullptr);
    dialog.show();
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->Url().rfind("https://", 0), 0u) << link->Url();
    EXPECT_EQ(link->font().family(), "Arial");
    EXPECT_EQ(link->font().pixelSize(), 16);
    EXPECT_EQ(link->font().weight(), QFont::DemiBold);
    EXPECT_TRUE(link->font().underline());

    std::string opened;
    // The opener is replaced so that the click records its target instead of opening anything. It
    // is reset to nullptr straight after the click so that this lambda, which captures a local,
    // does not outlive the test.
    CLinkLabel::SetOpener([&opened](const std::string& target) {
        opened = target;
        return kOpenOk;
    });
    QTest::mouseClick(link, Qt::LeftButton);
    CLinkLabel::SetOpener(nullptr);
    EXPECT_EQ(opened, link->Url());
}

}  // namespace
