/*
 * Drives CZELView through its commands, keys, frame messages and pointer events, with
 * collaborators that record what the view asks of them. Album supplies page files and cover paths,
 * and Frame counts organizer switches, settings dialogs, edits, backdrop changes and region
 * changes. The fixture writes cover, back and two photo JPEGs plus a page-turn settings file, then
 * builds a view on a shared CZELDoc, registers it and activates it. Page turns run through the
 * event loop, so tests wait with Settle until a turn is over.
 */
#include "albumview/DrawObj.h"
#include "albumview/PageTurnEngine.h"
#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/files/MessageSink.h"
#include "core/image/DibHelpers.h"
#include "platform/Messages.h"
#include "tests/albumview/PageFixtures.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

class Album : public IAlbumPageSource {
public:
    std::vector<std::string> pages;
    std::string cover, back;
    int PageCount() const override { return static_cast<int>(pages.size()); }
    // An index outside the list gives an empty path rather than failing.
    std::string PagePath(int index) const override {
        return index >= 0 && index < PageCount() ? pages[static_cast<size_t>(index)] : "";
    }
    int StartPage() const override { return kPageNotOpen; }
    // 0 asks for the front cover file; any other value gives the back cover.
    std::string CoverPageFile(int which) override { return which == 0 ? cover : back; }
    std::string InsideTheme() const override { return "Blue"; }
    // The inside page and header images are empty, and the frame skin is null.
    PackedDib LoadInsidePageImage() override { return {}; }
    COLORREF InsideThemeColor() const override { return RGB(230, 240, 250); }
    PackedDib LoadHeaderImage() override { return {}; }
    const PackedDib* FrameSkin() const override { return nullptr; }
    int SkinLeft() const override { return 0; }
};

// The frame as the view uses it, recording what it was asked.
class Frame : public IAlbumFrame {
public:
    std::string ini;
    int organizerSwitches = 0, settingsOpened = 0, edits = 0;
    std::vector<bool> backdrops;
    bool backdropMode = false;
    int autoplaySeconds = 5;
    int form = 1;
    std::vector<int> regionUpdates;
    int RegionForm() const override { return form; }
    // Records every requested form and applies it, so RegionForm answers with the latest; the
    // rectangle is left untouched.
    void UpdateFrameRegion(int newForm, RECT&) override {
        regionUpdates.push_back(newForm);
        form = newForm;
    }
    int AutoplaySeconds() const override { return autoplaySeconds; }
    void SwitchToOrganizer() override { ++organizerSwitches; }
    void OpenAlbumSettings() override { ++settingsOpened; }
    bool BackdropMode() const override { return backdropMode; }
    void ShowBackdrop(bool show, COLORREF) override { backdrops.push_back(show); }
    // Every turn direction gets the fixture's settings file and an empty second path.
    PageTurnFiles TurnFiles(TurnDirection) override { return PageTurnFiles{ini, ""}; }
    // Counts edit requests and reports failure for each.
    bool EditInImageEditor(const std::string&, const std::string&, const std::string&) override {
        ++edits;
        return false;
    }
    // Returns a 20x20 grey picture captured as a DIB for any skin file asked for.
    PackedDib LoadSkinPicture(const std::string&) override {
        QImage picture(20, 20, QImage::Format_RGB888);
        picture.fill(Qt::gray);
        return CaptureDcToDib(picture, 0, 0, picture.width(), picture.height());
    }
};

class ZELViewCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testenv::MakeTempFolder("commands");
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/cover.jpg", 60, 40, Qt::yellow));
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/back.jpg", 60, 40, Qt::cyan));
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/red.jpg", 80, 60, Qt::red));
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/blue.jpg", 80, 60, Qt::blue));
        ASSERT_TRUE(testenv::WriteFile(folder + "/flip.ini", "[SETTING]\nTOTAL=2\nSLEEP=1\n"));
        Open({folder + "/red.jpg", folder + "/blue.jpg"});
    }

    void Open(std::vector<std::string> pages) {
        // The previous view is destroyed before a new one is built on the same document, so one
        // view of the album exists at a time.
        view.reset();
        auto source = std::make_unique<Album>();
        source->pages = std::move(pages);
        source->cover = folder + "/cover.jpg";
        source->back = folder + "/back.jpg";
        view = std::make_unique<CZELView>(document, std::move(source), sink);
        auto frameStub = std::make_unique<Frame>();
        frameStub->ini = folder + "/flip.ini";
        // The raw pointer stays valid while the view owns the frame and is replaced each time Open
        // builds a new view.
        frame = frameStub.get();
        view->SetAlbumFrame(std::move(frameStub));
        view->resize(320, 240);
        // Registered with the document and then activated; the tests expect the front cover to
        // show after this.
        document.AddView(view.get());
        view->OnActivateView(true);
    }

    bool Settle() {
        // Waits through the event loop until no page turn runs, up to the shared limit; false
        // means the turn never ended.
        return QTest::qWaitFor([this] { return !view->IsPageTurn(); }, testenv::kEventLimitMs);
    }

    std::string folder;
    CZELDoc document;
    CCollectingSink sink;
    std::unique_ptr<CZELView> view;
    Frame* frame = nullptr;
};

}  // namespace

// First and last are reached at once, without a turn, and pressing either where the album already
// is changes nothing. PageDown and Up reach the last and first pages; Right turns forward from the
// front cover to photo 0 and Left back to the cover, each turn waited out before the next key.
TEST_F(ZELViewCommandsTest, FirstAndLastJumpWithoutATurnAndNotPastTheCovers) {
    ASSERT_EQ(view->GetPageIndex(), kPageFrontCover);
    view->OnCommand(ID_FIRST_PAGE);  // already on the front cover
    EXPECT_EQ(view->GetPageIndex(), kPageFrontCover);
    view->OnCommand(ID_LAST_PAGE);
    EXPECT_EQ(view->GetPageIndex(), kPageBackCover);
    EXPECT_FALSE(view->IsPageTurn());
    view->OnCommand(ID_LAST_PAGE);
    EXPECT_EQ(view->GetPageIndex(), kPageBackCover);
    view->OnCommand(ID_FIRST_PAGE);
    EXPECT_EQ(view->GetPageIndex(), kPageFrontCover);

    // The keys reach the same commands; Right and Left turn a page.
    QTest::keyClick(view.get(), Qt::Key_PageDown);
    EXPECT_EQ(view->GetPageIndex(), kPageBackCover);
    QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(view->GetPageIndex(), kPageFrontCover);
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(view->GetPageIndex(), 0);
    ASSERT_TRUE(Settle());
    QTest::keyClick(view.get(), Qt::Key_Left);
    EXPECT_EQ(view->GetPageIndex(), kPageFrontCover);
    ASSERT_TRUE(Settle());
}

// While autoplay runs, the first press of a guarded command only stops it and the second one
// works. From the back cover Next starts a turn to the front cover, and Last pressed during that
// turn does not move the page.
TEST_F(ZELViewCommandsTest, GuardedCommandsFirstOnlyStopAutoplayAndWaitForTheTurn) {
    view->OnCommand(ID_AUTOPLAY);
    EXPECT_TRUE(view->IsAutoplay());
    EXPECT_EQ(view->GetPageIndex(), 0) << "autoplay turns the first page at once";
    ASSERT_TRUE(Settle());
    view->OnCommand(ID_LAST_PAGE);
    EXPECT_FALSE(view->IsAutoplay());
    EXPECT_EQ(view->GetPageIndex(), 0) << "the press only stopped autoplay";
    view->OnCommand(ID_LAST_PAGE);
    EXPECT_EQ(view->GetPageIndex(), kPageBackCover);

    view->OnCommand(ID_NEXT_PAGE);  // a turn to the front cover
    ASSERT_TRUE(view->IsPageTurn());
    view->OnCommand(ID_LAST_PAGE);  // held while it runs
    EXPECT_EQ(view->GetPageIndex(), kPageFrontCover);
    ASSERT_TRUE(Settle());
}

// With a one-second interval the first page turns on the command, an immediate tick is refused,
// and page 1 arrives no sooner than 1000 ms after the start. After Stop, waiting 1600 ms, longer
// than the interval, shows that no further turn comes.
TEST_F(ZELViewCommandsTest, AutoplayTurnsAtTheIntervalByItself) {
    frame->autoplaySeconds = 1;
    QElapsedTimer clock;
    clock.start();
    view->OnCommand(ID_AUTOPLAY);
    EXPECT_EQ(view->GetPageIndex(), 0) << "the first page turns at once";
    EXPECT_FALSE(view->OnAutoplayTick()) << "the interval has not passed";
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return view->GetPageIndex() == 1; }, testenv::kEventLimitMs));
    EXPECT_GE(clock.elapsed(), 1000) << "the next page comes a whole interval later";
    view->OnCommand(ID_STOP);
    EXPECT_FALSE(view->IsAutoplay());
    ASSERT_TRUE(Settle());
    QTest::qWait(1600);
    EXPECT_EQ(view->GetPageIndex(), 1) << "stopped autoplay turns no page";
}

// Exit switches to the organizer and leaves no page open: the document's objects, the shown
// selection, the page tip and the backdrop all go. Activating the view again reopens the album at
// the front cover with a single object.
TEST_F(ZELViewCommandsTest, ExitAlbumEmptiesThePageAndTheNextAlbumOpensAtItsCover) {
    view->OnCommand(ID_LAST_PAGE);
    view->SetSelectionShown(true);
    view->OnCommand(ID_EXIT);
    EXPECT_EQ(frame->organizerSwitches, 1);
    EXPECT_EQ(view->GetPageIndex(), kPageNotOpen);
    EXPECT_TRUE(document.GetObjects().empty());
    EXPECT_FALSE(view->IsSelectionShown());
    EXPECT_FALSE(view->IsPageTipActive());
    ASSERT_FALSE(frame->backdrops.empty());
    EXPECT_FALSE(frame->backdrops.back()) << "the backdrop goes with the album";

    view->OnActivateView(true);
    EXPECT_EQ(view->GetPageIndex(), kPageFrontCover);
    EXPECT_EQ(document.GetObjects().size(), 1u);
}

TEST_F(ZELViewCommandsTest, SettingsStopAutoplayAndOpenTheFramesDialog) {
    view->OnCommand(ID_AUTOPLAY);
    ASSERT_TRUE(Settle());
    // Unlike the other buttons' first click, Setting's is not spent on stopping the album.
    view->OnCommand(ID_ALBUM_SETTING);
    EXPECT_FALSE(view->IsAutoplay());
    EXPECT_EQ(frame->settingsOpened, 1);
}

// Exit pressed during autoplay's first turn is not spent on stopping: it waits for the turn, then
// switches to the organizer once and leaves autoplay off.
TEST_F(ZELViewCommandsTest, ExitLeavesTheAlbumAtTheFirstPressWhileItPlays) {
    view->OnCommand(ID_AUTOPLAY);
    ASSERT_TRUE(view->IsPageTurn());
    view->OnCommand(ID_EXIT);
    EXPECT_EQ(frame->organizerSwitches, 0) << "held while the page turns";
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame->organizerSwitches == 1; }, testenv::kEventLimitMs))
        << "and done once the turn is over";
    EXPECT_FALSE(view->IsAutoplay());
}

// An empty album makes no edit request; with one photo the frame is asked once, although it
// reports failure.
TEST_F(ZELViewCommandsTest, EditingNeedsAPhotoInTheAlbum) {
    Open({});
    view->OnCommand(ID_EDIT_PAGE);
    EXPECT_EQ(frame->edits, 0) << "an album without photos has no cover page to edit";
    Open({folder + "/red.jpg"});
    view->OnCommand(ID_EDIT_PAGE);
    EXPECT_EQ(frame->edits, 1);
}

// UM_CLOSE_ALBUM takes the view from the back cover to the front cover, WM_COMMAND carrying a
// command id acts as OnCommand does, and UM_RESTART_MUSIC shows the backdrop when the frame is in
// backdrop mode.
TEST_F(ZELViewCommandsTest, FrameMessagesFromTheFrame) {
    view->OnCommand(ID_LAST_PAGE);
    platform::SendUserMessage(view.get(), UM_CLOSE_ALBUM);
    EXPECT_EQ(view->GetPageIndex(), kPageFrontCover);
    platform::SendUserMessage(view.get(), WM_COMMAND, ID_LAST_PAGE);
    EXPECT_EQ(view->GetPageIndex(), kPageBackCover);
    frame->backdropMode = true;
    platform::SendUserMessage(view.get(), UM_RESTART_MUSIC);
    EXPECT_TRUE(view->IsBackdropShown());
}

// The header goes while the pointer is on the page and comes back once it is above the page or
// has left the view; a window system that reports no position after the pointer left (Wayland)
// must not keep the header away, or its buttons could never be reached again.
TEST_F(ZELViewCommandsTest, HeaderHidesOverThePageAndReturnsWhenThePointerLeaves) {
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), testenv::kEventLimitMs));
    // In the 320x240 view, y 200 lies over the page and y 30 in the header band.
    const QPoint onPage(160, 200), inHeader(160, 30);
    const auto enter = [&](QPoint at) {
        QEnterEvent event(at, at, view->mapToGlobal(at));
        QApplication::sendEvent(view.get(), &event);
    };
    const auto move = [&](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(view.get(), &event);
    };
    const auto leave = [&](QPoint) {
        QEvent event(QEvent::Leave);  // the last position seen stays on the page
        QApplication::sendEvent(view.get(), &event);
    };
    // Each step sends one event, polls the shape once and names the form the frame must then have:
    // 0 while the pointer is over the page, 1 otherwise.
    const struct {
        const char* what;
        std::function<void(QPoint)> act;
        QPoint at;
        int form;
    } steps[] = {
        {"enters over the page", enter, onPage, 0},
        {"goes up to the header band", move, inHeader, 1},
        {"comes back down", move, onPage, 0},
        {"leaves the view", leave, onPage, 1},
    };
    for (const auto& step : steps) {
        step.act(step.at);
        view->OnShapePoll();
        EXPECT_EQ(frame->form, step.form) << step.what;
    }
    EXPECT_EQ(frame->regionUpdates, (std::vector<int>{0, 1, 0, 1})) << "one change a step";
}

// Showing photo 0 activates a tip naming its file; the back cover has none, so the tip goes
// inactive and its text empties.
TEST_F(ZELViewCommandsTest, TooltipClearedWhenThePageMoves) {
    view->ShowNextPage();  // photo 0
    ASSERT_TRUE(view->IsPageTipActive());
    EXPECT_NE(view->PageTipText(0).find("red.jpg"), std::string::npos);
    view->OnCommand(ID_LAST_PAGE);  // the back cover has no tip
    EXPECT_FALSE(view->IsPageTipActive());
    EXPECT_EQ(view->PageTipText(0), "");
}

// JPEG and TIFF pictures red above and blue below are each opened as a one-photo album, and the
// rendered page is sampled at the photo's centre column.
TEST_F(ZELViewCommandsTest, PhotosAreDrawnTheRightWayUp) {
    for (const char* name : {"/updown.jpg", "/updown.tif"}) {
        const std::string path = folder + name;
        const bool tiff = std::string(name).ends_with(".tif");
        ASSERT_TRUE(tiff ? pagefixture::WriteTopBottomTiff(path, 80, 60, Qt::red, Qt::blue)
                         : pagefixture::WriteTopBottomJpeg(path, 80, 60, Qt::red, Qt::blue));
        Open({path});
        view->ShowNextPage();
        const QImage page = view->RenderPage();
        ASSERT_EQ(document.GetObjects().size(), 1u);
        const RECT photo = document.GetObjects().front()->m_position;
        const int x = (photo.left + photo.right) / 2;
        // Sampled four rows inside the top edge and four inside the exclusive bottom edge, with a
        // tolerance of 30 for decoding and scaling.
        EXPECT_TRUE(pagefixture::Near(page.pixel(x, photo.top + 4), Qt::red, 30)) << name;
        EXPECT_TRUE(pagefixture::Near(page.pixel(x, photo.bottom - 5), Qt::blue, 30)) << name;
    }
}

// CAlbumToolbar reads its button slots from an ini layout in which btnnums gives the highest slot
// index.
TEST(AlbumToolbarTest, SlotsComeFromTheLayoutFileAndATwentiethSlotMakesNone) {
    const std::string folder = testenv::MakeTempFolder("toolbar");
    const auto load = [](const std::string&) {
        QImage picture(24, 24, QImage::Format_RGB888);
        picture.fill(Qt::gray);
        return CaptureDcToDib(picture, 0, 0, picture.width(), picture.height());
    };
    // Writes slots 0 to highest, each with id 1800 plus its index and an "on" picture name; the
    // slot equal to withoutPicture gets an empty "off" name, and -1 leaves every slot complete.
    const auto layout = [&](int highest, int withoutPicture) {
        std::string ini = "[btnzel]\nbtnnums=" + std::to_string(highest) + "\n";
        for (int slot = 0; slot <= highest; ++slot)
            ini += "[btnnums" + std::to_string(slot) + "]\nid=" + std::to_string(1800 + slot) +
                   "\non=a\noff=" + (slot == withoutPicture ? "" : "b") + "\n";
        testenv::WriteFile(folder + "/zl_para.ini", ini);
        return folder + "/zl_para.ini";
    };
    QWidget parent;
    parent.resize(1008, 100);
    parent.show();
    CAlbumToolbar toolbar;
    // A highest slot of 19 fills the table and slot 19 gets a button; 20 overflows it, and that
    // load then yields no button in any slot.
    toolbar.Load(parent, layout(19, -1), load, {});
    EXPECT_NE(toolbar.Button(19), nullptr) << "19 is the last slot of the table";
    toolbar.Load(parent, layout(20, -1), load, {});
    for (int slot = 0; slot < CAlbumToolbar::kSlots; ++slot)
        EXPECT_EQ(toolbar.Button(slot), nullptr) << slot;

    // A slot without its normal picture has no button, and the button hit test stops there.
    toolbar.Load(parent, layout(11, 3), load, {});
    // Slot 3 lacks its picture and has no button, while slot 2 keeps one.
    EXPECT_NE(toolbar.Button(2), nullptr);
    EXPECT_EQ(toolbar.Button(3), nullptr);
    // In the album style at width 1008, slot 4 sits at x 171 + 4*88 = 523, y 16, and slot 9 sits
    // 26 pixels from the right edge at y 7.
    toolbar.Layout(ToolbarStyle::Album, 1008, false);
    EXPECT_EQ(toolbar.Button(4)->pos(), QPoint(171 + 4 * 88, 16));
    EXPECT_EQ(toolbar.Button(9)->pos(), QPoint(1008 - 26, 7));
    // Button 0 lies before the gap at slot 3 and is a hit; button 9 lies after it, so the hit test
    // never reaches it.
    EXPECT_TRUE(toolbar.IsOverButton(toolbar.Button(0)->geometry().center()));
    EXPECT_FALSE(toolbar.IsOverButton(toolbar.Button(9)->geometry().center()));
}
