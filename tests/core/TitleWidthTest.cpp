// Where the program draws the title bar (a Wayland compositor leaving decorations to the client),
// a box narrower than its title shows the title cut: every box is as wide as its title needs,
// within its screen. Where the window manager draws the title (X11), the box keeps its own width:
// widened there, a box laid out to fixed places shows a blank strip at its right.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <memory>

#include "core/ui/ExtMessageBox.h"
#include "core/ui/TitleWidth.h"
#include "core/ui/WindowSystem.h"
#include "tests/common/WaitLimits.h"

namespace {

// Titles the suite's boxes carry, in English and German, each wider than a short box.
const char* const kLongTitles[] = {
    "Open Password Protected Album",
    "Passwortgeschütztes Album öffnen",
    "Drive Space of the Folder-Album is not enough",
    "Der Speicherplatz des Folder-Albums reicht nicht aus",
    "Select the folder for the backup of the whole Folder-Album",
    "Ordner für die Sicherung des ganzen Folder-Albums auswählen",
};

int ScreenWidth() {
    return QGuiApplication::primaryScreen()->availableGeometry().width();
}

// The program draws the title bars for one test.
class ProgramDrawnTitles : public testing::Test {
protected:
    void SetUp() override { StandInWindowSystem("wayland"); }
    void TearDown() override { StandInWindowSystem({}); }
};

TEST_F(ProgramDrawnTitles, AMessageBoxIsAsWideAsItsTitleWithItsButtonsCentred) {
    for (const char* title : kLongTitles) {
        SCOPED_TRACE(title);
        const CMsgBoxTemplate box("Done.", MB_OKCANCEL | MB_ICONINFORMATION);
        ASSERT_LT(box.Layout().client.width(), TitleBarWidthFor(QString::fromUtf8(title)))
            << "a title the box would cut";
        const std::unique_ptr<QDialog> dialog(box.Build(nullptr, title));
        EXPECT_GE(dialog->width(), TitleBarWidthFor(dialog->windowTitle()));
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 2);
        const int left = std::min(buttons[0]->geometry().left(), buttons[1]->geometry().left());
        const int right = std::max(buttons[0]->geometry().right(), buttons[1]->geometry().right());
        EXPECT_LE(std::abs(left - (dialog->width() - 1 - right)), 1) << "the buttons stay centred";
    }
    // A caption longer than any screen is cut by the title bar rather than the box leaving it.
    const std::string endless(2000, 'W');
    const std::unique_ptr<QDialog> dialog(CMsgBoxTemplate("Done.", MB_OK).Build(nullptr, endless));
    EXPECT_EQ(dialog->width(), ScreenWidth());
}

TEST_F(ProgramDrawnTitles, EveryDialogShownIsWidenedToItsTitle) {
    KeepDialogTitlesWhole();
    for (const char* title : kLongTitles) {
        SCOPED_TRACE(title);
        QDialog dialog;
        dialog.setWindowTitle(QString::fromUtf8(title));
        dialog.setFixedSize(200, 120);  // a dialog placed by its own rules
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testenv::kEventLimitMs));
        EXPECT_GE(dialog.width(), TitleBarWidthFor(dialog.windowTitle()));
    }
    QDialog wide;
    wide.setWindowTitle("OK");
    wide.resize(500, 120);
    wide.show();
    EXPECT_EQ(wide.width(), 500) << "a dialog as wide as its title keeps its width";
    QDialog endless;
    endless.setWindowTitle(QString(2000, QLatin1Char('W')));
    endless.show();
    EXPECT_EQ(endless.width(), ScreenWidth()) << "never past the screen";
}

// The window manager draws the title on X11, and nothing draws one offscreen: no box is widened.
TEST(TitleWidth, WhereTheWindowManagerDrawsTheTitleEveryBoxKeepsItsOwnWidth) {
    KeepDialogTitlesWhole();
    for (const char* windowSystem : {"xcb", "offscreen"}) {
        SCOPED_TRACE(windowSystem);
        StandInWindowSystem(windowSystem);
        const char* title = kLongTitles[0];
        const CMsgBoxTemplate box("Done.", MB_OKCANCEL | MB_ICONINFORMATION);
        const std::unique_ptr<QDialog> built(box.Build(nullptr, title));
        EXPECT_EQ(built->width(), box.Layout().client.width());

        QDialog fixed;
        fixed.setWindowTitle(QString::fromUtf8(title));
        fixed.setFixedSize(200, 120);
        WidenToTitle(fixed);
        fixed.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixed, testenv::kEventLimitMs));
        EXPECT_EQ(fixed.width(), 200);
    }
    StandInWindowSystem({});
}

}  // namespace
