// The players show their album with the album view's own toolbar, keys and autoplay; these
// tests check what a player makes of it: the album's buttons and tooltips, playing at once,
// Exit, and Pocketreel's compact book.

#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "albumview/AlbumWindowRules.h"
#include "albumview/BackdropForm.h"
#include "albumview/DrawObj.h"
#include "albumview/PageSequence.h"
#include "albumview/PageTurnEngine.h"
#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "platform/Messages.h"
#include "players/PlayerFrame.h"
#include "players/PlayerSettingsDlg.h"
#include "tests/common/WaitLimits.h"
#include "tests/players/AlbumFixture.h"

using namespace playertest;

namespace {

class PlayerViewTest : public PlayerAlbumTest {
protected:
    // The player started on the album and shown, as the program shows it.
    std::unique_ptr<player::CMainFrame> Start(PlayerKind kind, const AlbumFiles& album) {
        auto frame = std::make_unique<player::CMainFrame>(kind, document, player::PlayerPackage{AlbumProgram(album)});
        EXPECT_TRUE(frame->OnCreate());
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get(), testenv::kEventLimitMs));
        return frame;
    }

    static bool WaitForTurn(CZELView& view) {
        return QTest::qWaitFor([&] { return !view.Engine().IsTurning(); }, testenv::kEventLimitMs);
    }

    CZELDoc document;
};

std::string Tip(const CZELView& view, int slot) {
    const CImageButton* button = view.Toolbar().Button(slot);
    return button ? button->toolTip().toStdString() : "<no button>";
}

TEST_F(PlayerViewTest, ToolbarComesFromTheAlbumWithThePlayersTooltips) {
    struct Case {
        const char* what;
        PlayerKind kind;
        bool albumTexts;
        std::string autoplayTip;
        QPoint exitAt;
        bool minimizeShown;
    };
    const Case cases[] = {
        // Without its own texts ZELCab names only Minimize and Exit.
        {"ZELCab", PlayerKind::Zelcab, false, "", QPoint(800 - 26, 7), true},
        {"ZELCab with texts", PlayerKind::Zelcab, true, "Autoplay", QPoint(800 - 26, 7), true},
        // Pocketreel's row is laid out for 337 pixels and has no Minimize.
        {"Pocketreel", PlayerKind::Pocketreel, false, "Autoplay", QPoint(319, 7), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AlbumFiles album = ToolbarAlbum();
        if (c.albumTexts)
            album["zelcab.lang"] = "57814=Autoplay\n";
        const auto frame = Start(c.kind, album);
        const CZELView& view = *frame->View();
        EXPECT_EQ(Tip(view, 0), c.autoplayTip);
        EXPECT_EQ(Tip(view, 9), "Exit");
        ASSERT_NE(view.Toolbar().Button(9), nullptr);
        EXPECT_EQ(view.Toolbar().Button(9)->pos(), c.exitAt);
        EXPECT_EQ(view.Toolbar().Button(8)->isVisible(), c.minimizeShown);
        if (c.kind == PlayerKind::Pocketreel) {
            EXPECT_EQ(Tip(view, 10), "Large") << "a window below its limit can grow";
        }
        frame->close();
    }
}

TEST_F(PlayerViewTest, PlaysAtOnceAndTurnsWithKeys) {
    const auto frame = Start(PlayerKind::Zelcab, ToolbarAlbum());
    CZELView& view = *frame->View();
    EXPECT_TRUE(frame->IsAutoplayRunning()) << "a player plays by itself";
    EXPECT_EQ(view.GetPageIndex(), kPageFrontCover) << "the first turn waits one interval";
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetPageIndex() == 0; }, testenv::kEventLimitMs))
        << "autoplay turns the first page after the album's interval";

    view.OnCommand(ID_STOP);
    ASSERT_TRUE(WaitForTurn(view));
    QTest::keyClick(&view, Qt::Key_Right);
    ASSERT_TRUE(WaitForTurn(view));
    EXPECT_EQ(view.GetPageIndex(), 1);
    QTest::keyClick(&view, Qt::Key_Left);
    ASSERT_TRUE(WaitForTurn(view));
    EXPECT_EQ(view.GetPageIndex(), 0);
    frame->close();
}

// The album plays by itself from the start, so a receiver's first click on a window button
// comes while it plays: the button does what it shows at once (a page button's first click only
// stops the album). A click during a turn acts once the turn is over.
TEST_F(PlayerViewTest, WindowButtonsActOnTheFirstClickWhileTheAlbumPlays) {
    enum class Acts { Closes, Minimizes, Resizes };
    struct Case {
        const char* what;
        PlayerKind kind;
        int command;
        Acts acts;
        bool duringTurn;
    };
    const Case cases[] = {
        {"ZELCab Exit", PlayerKind::Zelcab, ID_EXIT, Acts::Closes, false},
        {"ZELCab Minimize", PlayerKind::Zelcab, ID_MINIMIZE, Acts::Minimizes, false},
        {"ZELCab Size", PlayerKind::Zelcab, ID_SIZE, Acts::Resizes, false},
        {"ZELCab Exit during a turn", PlayerKind::Zelcab, ID_EXIT, Acts::Closes, true},
        {"Pocketreel Exit", PlayerKind::Pocketreel, ID_EXIT, Acts::Closes, false},
        {"Pocketreel Size", PlayerKind::Pocketreel, ID_SIZE, Acts::Resizes, false},
        {"Pocketreel Size during a turn", PlayerKind::Pocketreel, ID_SIZE, Acts::Resizes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto frame = Start(c.kind, ToolbarAlbum());
        CZELView& view = *frame->View();
        CImageButton* button = view.Toolbar().ButtonFor(c.command);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        ASSERT_TRUE(frame->IsAutoplayRunning());
        if (c.duringTurn) {
            view.OnCommand(ID_TURN_NEXT);
            ASSERT_TRUE(view.Engine().IsTurning());
        }
        const QSize before = frame->size();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
        const auto acted = [&] {
            switch (c.acts) {
            case Acts::Closes: return !frame->isVisible();
            case Acts::Minimizes: return frame->isMinimized();
            case Acts::Resizes: return frame->size() != before;
            }
            return false;
        };
        EXPECT_TRUE(QTest::qWaitFor(acted, testenv::kEventLimitMs)) << "the first click acts";
        if (c.acts != Acts::Closes) {
            EXPECT_TRUE(frame->IsAutoplayRunning()) << "the album plays on in its new window";
        }
        frame->close();
    }
}

TEST_F(PlayerViewTest, PocketreelFillsThePhotoFrameAndTurnsInFourteenFrames) {
    struct Case {
        PlayerKind kind;
        bool enlarged;
        int frames;  // the album has no flip file: the default count
    };
    for (const Case& c : {Case{PlayerKind::Zelcab, false, 1}, Case{PlayerKind::Pocketreel, true, 14}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const auto frame = Start(c.kind, PlayableAlbum("[attrib]\r\n"));
        CZELView& view = *frame->View();
        view.OnCommand(ID_STOP);
        view.OnCommand(ID_NEXT_PAGE);
        ASSERT_TRUE(WaitForTurn(view));
        EXPECT_EQ(view.Engine().FramesDrawn(), c.frames);
        ASSERT_EQ(view.GetPageIndex(), 0);
        const RECT photo = view.GetDocument().GetObjects().back()->m_position;
        const RECT room = view.GetPhotoRect();
        if (c.enlarged) {
            // 120 x 90 in a larger 4:3 frame: it grows until it touches the frame.
            EXPECT_NEAR(photo.Width(), room.Width(), 1);
            EXPECT_NEAR(photo.Height(), room.Height(), 1);
        } else {
            EXPECT_EQ(photo.Width(), 120) << "the book only ever shrinks a photo";
        }
        frame->close();
    }
}

// Where the backdrop cannot be a window of its own (Wayland) the player's window covers the
// screen in the album's backdrop colour, the book in the middle; it turns pages where it stands,
// and switching the backdrop off gives the window back its place, size and outline.
TEST_F(PlayerViewTest, PaintedBackdropCentresTheBookWhichTurnsWhereItStands) {
    const QColor backdrop(20, 160, 60);  // blkscrnbgc holds it as 0x00bbggrr
    for (const PlayerKind kind : {PlayerKind::Zelcab, PlayerKind::Pocketreel}) {
        SCOPED_TRACE(static_cast<int>(kind));
        struct PaintedForm {
            PaintedForm() { ForceBackdropForm(BackdropForm::PaintedRound); }
            ~PaintedForm() { ForceBackdropForm(std::nullopt); }
        } painted;
        player::CMainFrame frame(kind, document,
                                 player::PlayerPackage{AlbumProgram(
                                     ToolbarAlbum("blkscrnbg=1\r\nblkscrnbgc=3973140\r\n"))});
        ASSERT_TRUE(frame.OnCreate());
        const QRect own = frame.geometry();
        const QRegion ownOutline = frame.mask();
        frame.show();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return frame.geometry() == screen; }, testenv::kEventLimitMs));
        CZELView& view = *frame.View();
        const QRect book(QPoint((screen.width() - own.width()) / 2, (screen.height() - own.height()) / 2),
                         own.size());
        EXPECT_EQ(view.geometry(), book);
        QApplication::processEvents();
        const QImage shown = frame.screen()->grabWindow(frame.winId()).toImage();
        EXPECT_EQ(shown.pixelColor(2, 2), backdrop);
        EXPECT_EQ(shown.pixelColor(screen.width() - 3, screen.height() - 3), backdrop);

        view.OnCommand(ID_STOP);
        const RECT page = view.GetPageRect();
        QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, {},
                          book.topLeft() + QPoint(page.right - 8, page.bottom - 8));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !view.Engine().IsTurning() && view.GetPageIndex() == 0; },
                            testenv::kEventLimitMs));
        const CImageButton* next = view.Toolbar().Button(4);
        ASSERT_NE(next, nullptr);
        // The header hid while the pointer was over the page; as for a user, it comes back once
        // the pointer goes up to it (the buttons alone stay while it hides, so the wait is for
        // the header: leaving the backdrop gives back the outline of the form then shown).
        const QPoint nextAt = book.topLeft() + next->geometry().center();
        QTest::mouseMove(frame.windowHandle(), nextAt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.RegionForm() == 1; }, testenv::kEventLimitMs));
        ASSERT_EQ(frame.childAt(nextAt), next);
        QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, {}, nextAt);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !view.Engine().IsTurning() && view.GetPageIndex() == 1; },
                            testenv::kEventLimitMs));

        frame.SetBackdrop(false, 0);
        platform::SendUserMessage(&view, UM_RESTART_MUSIC);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return frame.geometry() == own; }, testenv::kEventLimitMs));
        EXPECT_EQ(frame.mask(), ownOutline);
        EXPECT_EQ(view.geometry(), QRect(QPoint(0, 0), own.size()));
        frame.close();
    }
}

// What the frame shows at a point of the view: the toolbar's pictures are 0x336699 (normal) and
// 0x6699cc (hover), the header behind them blue.
QRgb ShownAt(player::CMainFrame& frame, QPoint viewPoint) {
    return frame.grab().toImage().pixel(frame.View()->mapTo(&frame, viewPoint)) | 0xFF000000;
}

// A click on a toolbar button acts however soon after the pointer arrived: while the pointer
// was on the page the header was left out of the window, but the buttons stay in it, so a press
// at once lands on one; the album that plays by itself stops for the Setting dialog instead of
// swallowing the click; a turn under way delays it to the turn's end. Pressed, the button shows
// its hover picture, never a hole.
TEST_F(PlayerViewTest, AToolbarClickActsAtOnceAfterThePointerArrives) {
    for (const PlayerKind kind : {PlayerKind::Zelcab, PlayerKind::Pocketreel}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto frame = Start(kind, ToolbarAlbum());
        CZELView& view = *frame->View();
        CImageButton* gear = view.Toolbar().ButtonFor(ID_ALBUM_SETTING);
        ASSERT_NE(gear, nullptr);
        const QPoint gearCentre = gear->geometry().center();
        const RECT page = view.GetPageRect();
        QTest::mouseMove(&view, QPoint(page.left + 20, page.bottom - 20));
        view.OnShapePoll();
        ASSERT_EQ(frame->RegionForm(), 0) << "the header hides while the pointer is on the page";
        EXPECT_TRUE(frame->mask().contains(gearCentre)) << "a press at once on the button reaches the window";
        EXPECT_FALSE(frame->mask().contains(gear->geometry().topLeft())) << "the button shows round";

        int dialogs = 0;
        bool autoplayWhileShown = true;
        const auto answerDialogs = [&] {
            auto* poll = new QTimer(frame.get());
            QObject::connect(poll, &QTimer::timeout, [&] {
                if (auto* dialog = dynamic_cast<player::CPlayerSettingsDlg*>(QApplication::activeModalWidget())) {
                    ++dialogs;
                    autoplayWhileShown = frame->IsAutoplayRunning();
                    dialog->reject();
                }
            });
            poll->start(5);
            return poll;
        };
        QTimer* answering = answerDialogs();
        ASSERT_TRUE(frame->IsAutoplayRunning());
        QTest::mousePress(gear, Qt::LeftButton, {}, QPoint(gear->width() / 2, gear->height() / 2));
        EXPECT_EQ(ShownAt(*frame, gearCentre), qRgb(0x66, 0x99, 0xcc)) << "pressed shows the hover picture";
        QTest::mouseRelease(gear, Qt::LeftButton, {}, QPoint(gear->width() / 2, gear->height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs == 1; }, testenv::kEventLimitMs))
            << "the first click opens the Setting dialog while the album plays";
        EXPECT_FALSE(autoplayWhileShown);
        EXPECT_NE(ShownAt(*frame, gearCentre), qRgb(0, 0, 0xff)) << "the gear keeps a picture";

        // During a turn the click waits for the turn's end, then acts.
        view.OnCommand(ID_NEXT_PAGE);
        ASSERT_TRUE(view.Engine().IsTurning());
        QTest::mouseClick(gear, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs == 2; }, testenv::kEventLimitMs))
            << "a click during a turn opens the dialog once the turn is over";
        delete answering;

        // The pointer on a button that stayed brings the header back.
        QTest::mouseMove(&view, QPoint(page.left + 20, page.bottom - 20));
        view.OnShapePoll();
        ASSERT_EQ(frame->RegionForm(), 0);
        QTest::mouseMove(gear, QPoint(gear->width() / 2, gear->height() / 2));
        view.OnShapePoll();
        EXPECT_EQ(frame->RegionForm(), 1);
        frame->close();
    }
}

// One second of quiet 8 kHz mono sound, enough for the album's music to be playing.
std::string QuietWave() {
    const uint32_t samples = 8000;
    std::string wav = "RIFF";
    auto put32 = [&wav](uint32_t v) { for (int i = 0; i < 4; ++i) wav += char((v >> (8 * i)) & 0xff); };
    auto put16 = [&wav](uint16_t v) { wav += char(v & 0xff); wav += char(v >> 8); };
    put32(36 + samples * 2);
    wav += "WAVEfmt ";
    put32(16); put16(1); put16(1); put32(8000); put32(16000); put16(2); put16(16);
    wav += "data";
    put32(samples * 2);
    wav.append(samples * 2, '\0');
    return wav;
}

TEST_F(PlayerViewTest, MusicStopsWhenTheScreenCrossesTheLargeScreenLine) {
    AlbumFiles album = PlayableAlbum("[attrib]\r\n");
    album["exe_bkpg.wma"] = QuietWave();
    const auto frame = Start(PlayerKind::Zelcab, album);
    CZELView& view = *frame->View();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.IsMusicPlaying(); }, testenv::kEventLimitMs))
        << "the album plays its music";
    const int startWidth = QGuiApplication::primaryScreen()->geometry().width();
    const bool startedLarge = startWidth >= 1024;
    // A change that stays on the start side leaves the music alone...
    frame->OnDisplayChange(startedLarge ? 1280 : 800);
    EXPECT_TRUE(view.IsMusicPlaying());
    // ...one across the line stops it.
    frame->OnDisplayChange(startedLarge ? 800 : 1280);
    EXPECT_FALSE(view.IsMusicPlaying());
    frame->close();
}

TEST(PlayerWindowRules, CompactBookHasNoTopResizeAndWindowsComeBackWhole) {
    const RECT window{100, 100, 449, 357};
    struct Case {
        POINT at;
        bool topZones;
        DragMode zone;
    };
    for (const Case& c : {Case{{200, 102}, true, DragMode::Top}, Case{{200, 102}, false, DragMode::Move},
                          Case{{445, 103}, true, DragMode::TopRight}, Case{{445, 103}, false, DragMode::Move},
                          Case{{447, 200}, false, DragMode::Right}, Case{{445, 354}, false, DragMode::BottomRight}}) {
        EXPECT_EQ(DragZoneAt(window, c.at, c.topZones), c.zone) << c.at.x << "," << c.at.y;
    }
    const RECT screen{0, 0, 1024, 768};
    EXPECT_EQ(KeepWholeOnScreen(RECT{-120, 50, 229, 307}, screen), QPoint(0, 50));
    EXPECT_EQ(KeepWholeOnScreen(RECT{900, 700, 1249, 957}, screen), QPoint(675, 511));
    // Pocketreel's row stays where a 337-pixel window has it.
    EXPECT_EQ(ToolbarButtonPosition(ToolbarStyle::CompactPlayer, 9, 600), QPoint(319, 7));
    EXPECT_EQ(ToolbarButtonPosition(ToolbarStyle::Player, 6, 800), QPoint(660, 16));
}

}  // namespace
