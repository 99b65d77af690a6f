/*
 * Checks the tool host that sits between the page tools and the album view. A press with the
 * select tool stops autoplay, and the release reaches the view as its next-page command. Mouse
 * capture takes a pointer grab only on a window system that grants one. Both cases run the view
 * over an empty page source and a sink that drops every message, so only the host's own behaviour
 * shows.
 */
#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "albumview/ZELViewToolHost.h"
#include "core/files/MessageSink.h"
#include "core/ui/WindowSystem.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class EmptySource : public IAlbumPageSource {
public:
    int PageCount() const override { return 0; }
    std::string PagePath(int) const override { return {}; }
    int StartPage() const override { return kPageNotOpen; }
    std::string CoverPageFile(int) override { return {}; }
    std::string InsideTheme() const override { return {}; }
    PackedDib LoadInsidePageImage() override { return {}; }
    COLORREF InsideThemeColor() const override { return 0; }
    PackedDib LoadHeaderImage() override { return {}; }
    const PackedDib* FrameSkin() const override { return nullptr; }
    int SkinLeft() const override { return 0; }
};

class SilentSink : public IMessageSink {
public:
    void Report(const std::string&) override {}
};

// Records the commands the view's window receives.
class CommandRecorder : public QObject {
public:
    std::vector<WPARAM> commands;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Only user-message events that carry WM_COMMAND are recorded; returning false lets every
        // event still reach the view.
        if (event->type() == platform::CUserMessageEvent::EventType()) {
            auto* message = static_cast<platform::CUserMessageEvent*>(event);
            if (message->Message() == WM_COMMAND)
                commands.push_back(message->WParam());
        }
        return false;
    }
};

TEST(ZELViewToolHostTest, APageClickReachesTheViewAsItsNextPageCommand) {
    CZELDoc document;
    SilentSink sink;
    CZELView view(document, std::make_unique<EmptySource>(), sink);
    CommandRecorder recorder;
    view.installEventFilter(&recorder);
    bool autoplay = true;
    // The two callbacks let the host ask whether autoplay runs and stop it; here they read and
    // clear the local flag.
    CZELViewToolHost host(view, [&] { return autoplay; }, [&] { autoplay = false; });

    CPageTool::s_currentTool = kPageToolSelect;
    // The press, with the select tool current, stops autoplay at once and shows the hand cursor,
    // before any release.
    ASSERT_TRUE(PageButtonDown(host, 1, POINT{10, 10}, true));
    EXPECT_FALSE(autoplay);
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    PageButtonUp(host, 0, POINT{10, 10}, false);
    // The release posts exactly one command, the next-page one, and lets go of the capture.
    EXPECT_EQ(recorder.commands, std::vector<WPARAM>{static_cast<WPARAM>(kNextPageCommand)});
    EXPECT_FALSE(host.HasMouseCapture());
    EXPECT_EQ(&host.AlbumView(), static_cast<const IAlbumView*>(&view));
}

// A page tool holds the pointer from its press to its release. X11 grants the program a grab;
// Wayland grants grabs to popups alone (and warns at each refused one), and a press holds the
// pointer for its window until the release anyway.
TEST(ZELViewToolHostTest, APageToolHoldsThePointerWithoutAGrabWhereOnlyPopupsMayGrab) {
    CZELDoc document;
    SilentSink sink;
    CZELView view(document, std::make_unique<EmptySource>(), sink);
    view.show();
    CZELViewToolHost host(view);
    for (const char* windowSystem : {"xcb", "wayland"}) {
        SCOPED_TRACE(windowSystem);
        // Each pass stands in one window system; where the compositor places windows, no grab is
        // expected, and elsewhere the view holds the grab.
        StandInWindowSystem(windowSystem);
        host.CaptureMouse();
        EXPECT_TRUE(host.HasMouseCapture());
        EXPECT_EQ(QWidget::mouseGrabber(), CompositorPlacesWindows() ? nullptr : &view);
        host.ReleaseMouseCapture();
        EXPECT_FALSE(host.HasMouseCapture());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
    StandInWindowSystem({});
}

}  // namespace
