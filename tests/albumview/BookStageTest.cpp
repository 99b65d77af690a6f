// Where the book stands: the album window itself, or the book inside a full-screen window that
// paints the backdrop round it where the window system cannot stack a backdrop below the album.
#include "albumview/AlbumBackdropWnd.h"
#include "albumview/BackdropForm.h"
#include "albumview/BookStage.h"
#include "tests/common/WaitLimits.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBackdrop = RGB(20, 160, 60);
const QColor kBackdropColour(20, 160, 60);
const QColor kBookColour(200, 40, 40);

// Forces the painted form for one test and gives the choice back to the platform afterwards.
class PaintedForm {
public:
    explicit PaintedForm(BackdropForm form = BackdropForm::PaintedRound) { ForceBackdropForm(form); }
    ~PaintedForm() { ForceBackdropForm(std::nullopt); }
};

// A frameless album window whose whole inside is the book, shaped with a corner cut away.
struct AlbumWindow {
    QWidget window{nullptr, Qt::Window | Qt::FramelessWindowHint};
    QWidget* book = new QWidget(&window);
    CBookStage stage{window};
    QRegion outline = QRegion(0, 0, 300, 200) - QRegion(0, 150, 40, 50);

    AlbumWindow() {
        book->setAutoFillBackground(true);
        QPalette palette = book->palette();
        palette.setColor(QPalette::Window, kBookColour);
        book->setPalette(palette);
        stage.SetBook(book);
        stage.Place(QRect(60, 50, 300, 200));
        book->setGeometry(window.rect());
        stage.Shape(outline);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, testenv::kEventLimitMs));
    }

    // What the window shows: its backing store, not a fresh rendering, so a part left unpainted
    // shows.
    QColor PixelAt(QPoint windowPoint) {
        QApplication::processEvents();
        return window.screen()->grabWindow(window.winId()).toImage().pixelColor(windowPoint);
    }
};

QRect ScreenGeometry() { return QGuiApplication::primaryScreen()->geometry(); }

bool WaitForFullScreen(QWidget& window) {
    return QTest::qWaitFor([&] { return window.geometry() == ScreenGeometry(); },
                           testenv::kEventLimitMs);
}

TEST(BackdropFormTest, WaylandPlatformsPaintRoundTheBookOthersKeepASeparateWindow) {
    const struct {
        const char* platform;
        BackdropForm form;
    } cases[] = {
        {"xcb", BackdropForm::SeparateWindow},     {"offscreen", BackdropForm::SeparateWindow},
        {"", BackdropForm::SeparateWindow},        {"wayland", BackdropForm::PaintedRound},
        {"wayland-egl", BackdropForm::PaintedRound}, {"xwayland", BackdropForm::SeparateWindow},
    };
    for (const auto& c : cases) EXPECT_EQ(BackdropFormFor(c.platform), c.form) << c.platform;

    // The tests run offscreen: a forced form holds until it is given back.
    EXPECT_EQ(CurrentBackdropForm(), BackdropForm::SeparateWindow);
    {
        PaintedForm painted;
        EXPECT_EQ(CurrentBackdropForm(), BackdropForm::PaintedRound);
    }
    EXPECT_EQ(CurrentBackdropForm(), BackdropForm::SeparateWindow);
}

TEST(BookStageTest, PaintedFormCoversTheScreenWithTheBookCentredInItsOutline) {
    PaintedForm painted;
    AlbumWindow album;
    album.stage.ShowBackdrop(true, kBackdrop, nullptr);
    ASSERT_TRUE(album.stage.IsPainted());
    ASSERT_TRUE(WaitForFullScreen(album.window));
    EXPECT_TRUE(album.window.mask().isEmpty());

    const QRect screen = ScreenGeometry();
    const QRect book(QPoint((screen.width() - 300) / 2, (screen.height() - 200) / 2), QSize(300, 200));
    EXPECT_EQ(album.book->geometry(), book);
    EXPECT_EQ(album.book->mask(), album.outline);

    EXPECT_EQ(album.PixelAt(QPoint(2, 2)), kBackdropColour) << "beside the book";
    EXPECT_EQ(album.PixelAt(book.topLeft() + QPoint(10, 190)), kBackdropColour)
        << "in the corner the outline cuts away";
    EXPECT_EQ(album.PixelAt(book.center()), kBookColour);

    // A new colour repaints; a second show does not move the book.
    album.stage.ShowBackdrop(true, RGB(0, 0, 200), nullptr);
    EXPECT_EQ(album.PixelAt(QPoint(2, 2)), QColor(0, 0, 200));
    EXPECT_EQ(album.book->geometry(), book);
}

TEST(BookStageTest, PaintedFormPlacesShapesAndMovesTheBookNotTheWindow) {
    PaintedForm painted;
    AlbumWindow album;
    album.stage.ShowBackdrop(true, kBackdrop, nullptr);
    ASSERT_TRUE(WaitForFullScreen(album.window));
    const QPoint origin = album.window.mapToGlobal(QPoint(0, 0));
    const QRect centred = album.book->geometry();
    ASSERT_EQ(album.PixelAt(centred.center()), kBookColour);

    // Each step leaves the backdrop where the book was and shows the book where it is now.
    album.stage.Place(QRect(origin + QPoint(30, 20), QSize(240, 160)));
    EXPECT_EQ(album.book->geometry(), QRect(30, 20, 240, 160));
    EXPECT_EQ(album.PixelAt(centred.bottomRight() - QPoint(5, 5)), kBackdropColour);
    EXPECT_EQ(album.PixelAt(QPoint(150, 100)), kBookColour);

    album.stage.MoveTo(origin + QPoint(50, 40));
    EXPECT_EQ(album.book->geometry(), QRect(50, 40, 240, 160));
    EXPECT_EQ(album.PixelAt(QPoint(35, 25)), kBackdropColour);
    EXPECT_EQ(album.PixelAt(QPoint(170, 120)), kBookColour);

    const QRegion smaller(0, 0, 240, 100);  // the outline without its lower part
    album.stage.Shape(smaller);
    EXPECT_EQ(album.book->mask(), smaller);
    EXPECT_EQ(album.PixelAt(QPoint(150, 170)), kBackdropColour);
    EXPECT_EQ(album.PixelAt(QPoint(150, 90)), kBookColour);
    album.stage.Shape(album.outline);
    EXPECT_EQ(album.PixelAt(QPoint(150, 170)), kBookColour) << "and back";

    EXPECT_EQ(album.window.geometry(), ScreenGeometry());
    EXPECT_TRUE(album.window.mask().isEmpty());

    // The window system's own resize (a new screen size) puts the book back in the middle.
    album.window.resize(ScreenGeometry().size() - QSize(100, 100));
    const QSize area = album.window.size();
    EXPECT_EQ(album.book->pos(), QPoint((area.width() - 240) / 2, (area.height() - 160) / 2));
}

TEST(BookStageTest, LeavingThePaintedFormGivesBackThePlaceSizeAndOutline) {
    struct Case {
        const char* what;
        QSize resizedTo;  // the book's size changed while the backdrop showed (empty: not)
    };
    for (const Case& c : {Case{"book kept its size", {}}, Case{"book was resized", {240, 160}}}) {
        PaintedForm painted;
        AlbumWindow album;
        const QRect own = album.window.geometry();
        album.stage.ShowBackdrop(true, kBackdrop, nullptr);
        ASSERT_TRUE(WaitForFullScreen(album.window)) << c.what;
        QSize size = own.size();
        if (c.resizedTo.isValid()) {
            album.stage.Place(QRect(album.book->mapToGlobal(QPoint(0, 0)), c.resizedTo));
            size = c.resizedTo;
        }
        album.stage.ShowBackdrop(false, kBackdrop, nullptr);
        EXPECT_FALSE(album.stage.IsPainted()) << c.what;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return album.window.geometry() == QRect(own.topLeft(), size); },
                            testenv::kEventLimitMs))
            << c.what << ": " << album.window.geometry().x() << "," << album.window.geometry().y()
            << " " << album.window.width() << "x" << album.window.height();
        EXPECT_EQ(album.window.mask(), album.outline) << c.what;
        // Offscreen, as on Wayland, the window is not cut: the book itself keeps inside the outline.
        EXPECT_EQ(album.book->mask(), album.outline) << c.what;
        EXPECT_EQ(album.book->geometry(), QRect(QPoint(0, 0), size)) << c.what;
        EXPECT_NE(album.PixelAt(QPoint(2, 2)), kBackdropColour) << c.what;
    }
}

TEST(BookStageTest, SeparateFormShowsTheBackdropWindowAndLeavesTheAlbumWindowAlone) {
    AlbumWindow album;
    CAlbumBackdropWnd backdrop(&album.window);
    const QRect own = album.window.geometry();
    album.stage.ShowBackdrop(true, kBackdrop, &backdrop);
    EXPECT_TRUE(backdrop.isVisible());
    EXPECT_EQ(backdrop.Color(), kBackdrop);
    EXPECT_FALSE(album.stage.IsPainted());
    EXPECT_EQ(album.window.geometry(), own);
    EXPECT_EQ(album.window.mask(), album.outline);

    // Changing to the painted form (the window system forced) hides the separate window.
    {
        PaintedForm painted;
        album.stage.ShowBackdrop(true, kBackdrop, &backdrop);
        EXPECT_FALSE(backdrop.isVisible());
        EXPECT_TRUE(album.stage.IsPainted());
    }
    album.stage.ShowBackdrop(true, kBackdrop, &backdrop);
    EXPECT_FALSE(album.stage.IsPainted());
    EXPECT_TRUE(backdrop.isVisible());
    album.stage.ShowBackdrop(false, kBackdrop, &backdrop);
    EXPECT_FALSE(backdrop.isVisible());
    // Window placing goes to the window itself.
    album.stage.Place(QRect(10, 20, 280, 190));
    EXPECT_EQ(album.window.geometry(), QRect(10, 20, 280, 190));
    album.stage.MoveTo(QPoint(30, 40));
    EXPECT_EQ(album.window.geometry().topLeft(), QPoint(30, 40));
}

}  // namespace
