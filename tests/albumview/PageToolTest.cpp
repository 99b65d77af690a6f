/*
 * Tests the page's mouse tools against FakeToolHost, which records captures, cursors, commands and
 * autoplay stops instead of acting on a window. CPageTool keeps the current tool, the press flags
 * and the last point in statics shared by every tool and every test. SetUp therefore puts the
 * select tool back as current before each test. The tests drive both the free functions
 * PageButtonDown and PageButtonUp and a tool's own MouseDown, MouseMove, MouseUp, Cancel and
 * EditProperties.
 */
#include "albumview/PageTool.h"
#include "albumview/DrawObj.h"
#include "tests/albumview/PageFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// DeviceToLogical returns the point unchanged, so device and page coordinates are the same in
// these tests. Selection returns the vector by reference, so a test can change the selection
// between calls.
class FakeToolHost : public IPageToolHost {
public:
    bool autoplay = false;
    bool captured = false;
    int captures = 0;
    int autoplayStops = 0;
    std::vector<int> commands;
    std::vector<Qt::CursorShape> cursors;
    std::vector<CDrawObj*> selection;
    pagefixture::FakeView albumView;

    bool IsAutoplayRunning() const override { return autoplay; }
    void StopAutoplay() override {
        autoplay = false;
        ++autoplayStops;
    }
    bool HasMouseCapture() const override { return captured; }
    void CaptureMouse() override {
        captured = true;
        ++captures;
    }
    void ReleaseMouseCapture() override { captured = false; }
    const std::vector<CDrawObj*>& Selection() const override { return selection; }
    POINT DeviceToLogical(POINT point) const override { return point; }
    const IAlbumView& AlbumView() const override { return albumView; }
    void SendCommand(int id) override { commands.push_back(id); }
    void ShowCursor(Qt::CursorShape shape) override { cursors.push_back(shape); }
};

class PageToolTest : public ::testing::Test {
protected:
    // Needed because s_currentTool is static: a test that ends with tool 9 or a window drag as
    // current would otherwise change how the next test's clicks are handled.
    void SetUp() override { CPageTool::s_currentTool = kPageToolSelect; }
    FakeToolHost host;
};

TEST_F(PageToolTest, OnlyTheSelectToolIsRegisteredSoWindowDragsReachNoTool) {
    CPageTool* select = FindTool(kPageToolSelect);
    ASSERT_NE(select, nullptr);
    EXPECT_NE(dynamic_cast<CPageSelectTool*>(select), nullptr);
    EXPECT_EQ(FindTool(kPageToolWindowDrag), nullptr);
    EXPECT_EQ(FindTool(kPageToolWindowDragEnded), nullptr);
    {
        // Constructing a tool with an id makes FindTool return it for that id, and destroying it
        // at the end of the block removes it again.
        CPageTool extra(7);
        EXPECT_EQ(FindTool(7), &extra);
    }
    EXPECT_EQ(FindTool(7), nullptr);  // a tool that went is not found any more
}

TEST_F(PageToolTest, AClickOnThePageTurnsExactlyOnePageAndShowsTheHandAtThePress) {
    // The last argument says whether the press is on the page. A true result means the page took
    // the press, which shows the hand cursor without capturing the mouse.
    ASSERT_TRUE(PageButtonDown(host, 1, POINT{300, 200}, true));
    EXPECT_EQ(host.cursors, std::vector<Qt::CursorShape>{Qt::PointingHandCursor});
    EXPECT_EQ(host.captures, 0);  // the page is not dragged
    EXPECT_TRUE(host.commands.empty());
    // A release 5 and 10 pixels away from the press still counts as a click and sends exactly one
    // next-page command.
    PageButtonUp(host, 0, POINT{305, 210}, false);
    EXPECT_EQ(host.commands, std::vector<int>{kNextPageCommand});
    EXPECT_EQ(CPageTool::s_currentTool, kPageToolSelect);
}

TEST_F(PageToolTest, AClickWhileAutoplayRunsStopsItAtThePressAndStillTurnsOnePage) {
    host.autoplay = true;
    // Even outside the page the press belongs to the page while autoplay runs.
    ASSERT_TRUE(PageButtonDown(host, 1, POINT{2, 2}, false));
    EXPECT_FALSE(host.autoplay);
    EXPECT_EQ(host.autoplayStops, 1);
    PageButtonUp(host, 0, POINT{2, 2}, false);
    EXPECT_EQ(host.commands, std::vector<int>{kNextPageCommand});
}

TEST_F(PageToolTest, AutoplayStartedDuringTheClickIsOnlyStoppedAtTheRelease) {
    // Autoplay starting between press and release makes the release stop it and send no page
    // command.
    ASSERT_TRUE(PageButtonDown(host, 1, POINT{300, 200}, true));
    host.autoplay = true;
    PageButtonUp(host, 0, POINT{300, 200}, false);
    EXPECT_FALSE(host.autoplay);
    EXPECT_TRUE(host.commands.empty());
}

TEST_F(PageToolTest, APressOutsideThePageIsTheWindowsDragAndTheReleaseTurnsNoPage) {
    EXPECT_FALSE(PageButtonDown(host, 1, POINT{2, 2}, false));
    EXPECT_TRUE(host.cursors.empty());
    // Set by hand to stand for the view's own window drag. A release during the drag leaves the
    // tool alone, while a release after kPageToolWindowDragEnded puts the select tool back.
    CPageTool::s_currentTool = kPageToolWindowDrag;  // the view's drag
    PageButtonUp(host, 0, POINT{50, 60}, true);
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(CPageTool::s_currentTool, kPageToolWindowDrag);
    CPageTool::s_currentTool = kPageToolWindowDragEnded;
    PageButtonUp(host, 0, POINT{50, 60}, false);
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(CPageTool::s_currentTool, kPageToolSelect);
}

TEST_F(PageToolTest, MovingOverAHandleOfTheOnlySelectedObjectShowsItsCursorAndMovesNothing) {
    CDrawObj picture(RECT{100, 100, 300, 200});
    CPageTool& tool = *FindTool(kPageToolSelect);
    const POINT corner = picture.HandlePoint(1);
    const POINT inside{200, 150};

    tool.MouseMove(host, 0, corner);  // nothing selected
    EXPECT_TRUE(host.cursors.empty());

    host.selection = {&picture};
    struct Case {
        POINT point;
        bool captured;
        int currentTool;
        bool cursorShown;
    } cases[] = {
        {corner, false, kPageToolSelect, true},
        {inside, false, kPageToolSelect, false},  // inside the picture but on no handle
        {corner, true, kPageToolSelect, false},   // the view holds the capture
        {corner, false, kPageToolWindowDrag, false},
    };
    // Each case clears the recorded cursors and sets the capture and current tool, so every row
    // differs from the first row in one condition only.
    for (const Case& c : cases) {
        host.cursors.clear();
        host.captured = c.captured;
        CPageTool::s_currentTool = c.currentTool;
        tool.MouseMove(host, 1, c.point);
        if (c.cursorShown)
            EXPECT_EQ(host.cursors, std::vector<Qt::CursorShape>{picture.CursorForHandle(1)});
        else
            EXPECT_TRUE(host.cursors.empty()) << c.point.x;
    }
    // The edges are unchanged: moving over a handle only shows a cursor and never resizes the
    // object.
    EXPECT_EQ(picture.m_position.left, 100);
    EXPECT_EQ(picture.m_position.right, 300);

    CDrawObj other(RECT{0, 0, 10, 10});
    host.selection = {&picture, &other};
    host.captured = false;
    host.cursors.clear();
    CPageTool::s_currentTool = kPageToolSelect;
    tool.MouseMove(host, 0, corner);  // two selected: no handles to point at
    EXPECT_TRUE(host.cursors.empty());
}

TEST_F(PageToolTest, TheBaseToolRecordsThePressAndEndsOnAClickInPlace) {
    // The base tool with id 9: MouseDown captures the mouse and stores the flags and point in the
    // shared statics that MouseMove updates.
    CPageTool tool(9);
    tool.MouseDown(host, 5, POINT{10, 20});
    EXPECT_TRUE(host.captured);
    EXPECT_EQ(CPageTool::s_downFlags, 5u);
    EXPECT_EQ(CPageTool::s_lastPoint.x, 10);
    tool.MouseMove(host, 5, POINT{12, 22});
    EXPECT_EQ(CPageTool::s_lastPoint.y, 22);
    EXPECT_EQ(host.cursors.back(), Qt::ArrowCursor);

    CPageTool::s_currentTool = 9;
    // The release is away from the press point, so the tool stays current. A press and release at
    // the same point hands control back to the select tool, as Cancel does.
    tool.MouseUp(host, 0, POINT{12, 22});  // moved: the tool stays
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(CPageTool::s_currentTool, 9);
    tool.MouseDown(host, 5, POINT{10, 20});
    tool.MouseUp(host, 0, POINT{10, 20});
    EXPECT_EQ(CPageTool::s_currentTool, kPageToolSelect);

    CPageTool::s_currentTool = 9;
    tool.Cancel();
    EXPECT_EQ(CPageTool::s_currentTool, kPageToolSelect);
}

// Counts EditProperties calls, so the test can see which object the tool asked to edit.
class PropertiesProbe : public CDrawObj {
public:
    int edits = 0;
    void EditProperties() override { ++edits; }
};

// No call is made with nothing selected or with two objects selected; only the single-selection
// call reaches the object.
TEST_F(PageToolTest, PropertiesAreEditedOnlyForASingleSelectedObject) {
    PropertiesProbe first, second;
    CPageTool& tool = *FindTool(kPageToolSelect);
    tool.EditProperties(host);  // nothing selected
    host.selection = {&first, &second};
    tool.EditProperties(host);
    host.selection = {&first};
    tool.EditProperties(host);
    EXPECT_EQ(first.edits, 1);
    EXPECT_EQ(second.edits, 0);
}

}  // namespace
