// The frame's skin composed from the start of the run, before the program's own set-up: it is
// the skin the window would compose itself, for the width the window opens at only.
#include <gtest/gtest.h>

#include <cstring>
#include <future>

#include "albumview/BookFrameSkin.h"
#include "core/image/DibHelpers.h"
#include "tests/common/TestEnvironment.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/MainFrame.h"
#include "zelapp/StartFrameSkin.h"
#include "zelapp/ZELApp.h"

using namespace zel;

namespace {

bool SameDib(const PackedDib& a, const PackedDib& b) {
    return !a.IsNull() && !b.IsNull() && a.Size() == b.Size() && std::memcmp(a.Data(), b.Data(), a.Size()) == 0;
}

FrameSkin ComposedFrom(int redMargin, int width) {
    return ComposeFrameSkin(width, BitmapToDib(zeltest::SkinBody(redMargin), BI_RGB, 24),
                            BitmapToDib(zeltest::SkinHeader(), BI_RGB, 24));
}

}  // namespace

TEST(StartFrameSkin, IsTheArchivesSkinForItsWidthTakenOnce) {
    const std::string folder = zeltest::MakeProgramFolder(zeltest::SkinBody(8), zeltest::SkinHeader());
    CStartFrameSkin early(folder, 800);
    early.QtReady();
    EXPECT_FALSE(early.Take(640).valid()) << "a window of another width composes its own";
    std::future<FrameSkin> taken = early.Take(800);
    ASSERT_TRUE(taken.valid());
    EXPECT_FALSE(early.Take(800).valid()) << "taken once";
    const FrameSkin skin = taken.get();
    const FrameSkin own = ComposedFrom(8, 800);
    EXPECT_TRUE(SameDib(skin.dib, own.dib));
    EXPECT_EQ(skin.skinLeft, own.skinLeft);
    EXPECT_EQ(skin.cornerStrip, own.cornerStrip);

    // The archive opened for it is the program's from then on.
    CSkinArchive program(folder);
    ASSERT_TRUE(early.HandOverArchive(program));
    PackedDib body;
    ASSERT_TRUE(program.ReadSkinDib(kFrameBodyEntry, body));
    EXPECT_EQ(GetDibWidth(body), kSkinBodyWidth);
}

TEST(StartFrameSkin, WithoutAnArchiveIsUndecoratedAndEndsWithoutQt) {
    const std::string empty = testenv::MakeTempFolder("no-skin");
    {
        CStartFrameSkin early(empty, 600);
        early.QtReady();
        std::future<FrameSkin> taken = early.Take(600);
        ASSERT_TRUE(taken.valid());
        EXPECT_TRUE(SameDib(taken.get().dib, ComposeFrameSkin(600, {}, {}).dib));
        CSkinArchive program(empty);
        EXPECT_FALSE(early.HandOverArchive(program));
    }
    // A start that ends before Qt is up (a second instance, a failed start) does not wait for it.
    CStartFrameSkin neverUsed(zeltest::MakeProgramFolder(zeltest::SkinBody(8), zeltest::SkinHeader()), 800);
}

TEST(StartFrameSkin, TheWindowOpensWithTheSkinComposedAtTheStart) {
    // The start's skin comes from a folder whose body has a wider red margin than the archive the
    // program opens later: the window's outline tells which one it took.
    const std::string startFolder = zeltest::MakeProgramFolder(zeltest::SkinBody(12), zeltest::SkinHeader());
    CStartFrameSkin early(startFolder, CMainFrame::StartWidth());
    early.QtReady();
    zeltest::MakeProgramFolder(zeltest::SkinBody(8), zeltest::SkinHeader());
    ZelAppParts parts;
    parts.startFrameSkin = [&early](int width) { return early.Take(width); };
    CZELApp app(std::move(parts));
    app.OpenSkinArchive();
    app.m_Account.m_OptionBlock.root = testenv::MakeTempFolder("root") + "/Folder-Album";
    CMainFrame frame(nullptr, nullptr);
    const FrameSkin expected = ComposedFrom(12, CMainFrame::StartWidth());
    ASSERT_NE(expected.skinLeft, ComposedFrom(8, CMainFrame::StartWidth()).skinLeft);
    EXPECT_EQ(frame.m_nSkinLeft, expected.skinLeft);
    EXPECT_TRUE(SameDib(frame.m_pSkinDib, expected.dib));
}
