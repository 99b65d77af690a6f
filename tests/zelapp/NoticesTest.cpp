/*
 * Tests the notice dialogs and the decisions behind them: where the folder notices draw their two
 * skin pictures, when the viewing tip is switched off, and when the update reminder comes due. A
 * skin archive written into a temp folder supplies the pictures, and a layout ini in the program
 * folder can move them. The dialogs are grabbed to images and single pixels are checked. The
 * reminder tests first drive the pure due-date check with fixed times, then the stateful check,
 * which reads and writes the shared registry key. That key is therefore reset before the stateful
 * check and its timing values are deleted afterwards.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <map>

#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "core/formats/SkinArchive.h"
#include "core/formats/ZipWriter.h"
#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"
#include "zelapp/FolderNoticeDlg.h"
#include "zelapp/NoticeDecisions.h"
#include "zelapp/UpdateReminderDlg.h"
#include "zelapp/ViewingTipDlg.h"

using namespace zel;

namespace {

// Seconds in one day; the reminder functions take times in seconds, so each day count in the cases
// is multiplied by this.
constexpr int64_t kDay = 86400;

// Builds a square BMP in memory: a 2-pixel border of pure blue around an inner square of the given
// colour. For size 16 the colour fills pixels 2 to 13 on both axes, so a probe at offset (8, 8)
// from the picture's top-left always lands on the colour.
std::string BmpBytes(int size, QColor colour) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));                   // the transparent background
    for (int y = 2; y < size - 2; ++y)
        for (int x = 2; x < size - 2; ++x) image.setPixelColor(x, y, colour);
    QByteArray bytes;
    // Saving through a QBuffer keeps the encoded file in memory, so it can go into the archive
    // without a file of its own.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

// A program folder with a skin archive holding the notices' four pictures.
std::string MakeSkinFolder() {
    const std::string folder = testenv::MakeTempFolder("skin");
    CZipWriter writer;
    // The archive gets the name CSkinArchive looks for in its folder, so a CSkinArchive built on
    // this folder can open it.
    EXPECT_TRUE(writer.Create(folder + "/" + CSkinArchive::kArchiveName));
    // The two 16-pixel pictures are the folder notices' pair, probed as yellow for the first place
    // and red for the second. The two 22-pixel pictures are the viewing tip's edit and setting
    // pictures.
    const std::map<std::string, std::string> entries = {
        {"bkimage/list_f3.bmp", BmpBytes(16, Qt::yellow)},
        {"bkimage/list_a1.bmp", BmpBytes(16, Qt::red)},
        {"bkimage/edit.bmp", BmpBytes(22, Qt::green)},
        {"bkimage/setting.bmp", BmpBytes(22, Qt::magenta)}};
    // A failed entry is reported but does not stop the loop; the archive is still closed and the
    // folder returned.
    for (const auto& [name, bytes] : entries) EXPECT_TRUE(writer.AddBuffer(bytes, name, 0));
    EXPECT_TRUE(writer.Close());
    return folder;
}

// Writes the grab for a look when MNEMORA_SHOTS names a folder.
QImage Grab(QWidget& dialog, const char* name) {
    // grab() renders the widget even when it has not been shown, so dialogs that are never opened
    // can still be checked pixel by pixel.
    const QImage image = dialog.grab().toImage();
    // When the environment variable names a folder, each grab is also saved there as name.png for
    // a look by eye; the image is returned either way.
    if (const char* shots = std::getenv("MNEMORA_SHOTS"))
        image.save(QString::fromUtf8(shots) + "/" + name + ".png");
    return image;
}

// The shared key as a fresh installation has it: a start earlier in this process may have
// stored the reminder's time already.
void MakeSharedKey() {
    // Deleting the whole subtree drops values that an earlier test in this process may have
    // stored, such as the reminder's time. Only the install folder value is written back.
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
    WriteRegString(kSharedKeyRoot, kSharedKeyPath, "dir", "/opt/mnemora");
}

// Tests compare the result with an empty string to mean that the value was not stored.
std::string Shared(const char* name) { return ReadRegString(kSharedKeyRoot, kSharedKeyPath, name); }

}  // namespace

// Each coordinate falls back on its own. With no file, all four defaults hold. In section MSGB
// only X1=200 is set, so the result is (200, 88) and (328, 88). MSGB2 sets all four coordinates.
// The keys of MSGB2 do not leak into MSGB, because sections are matched by their whole name.
TEST(NoticePlaces, EachMissingKeyKeepsItsOwnDefault) {
    const std::string ini = testenv::MakeTempFolder("ini") + "/zl_para.ini";
    const NoticePicturePlaces defaults{{278, 88}, {328, 88}};
    auto places = ReadNoticePicturePlaces("MSGB", defaults, ini);  // no file at all
    EXPECT_EQ(places.first, QPoint(278, 88));
    EXPECT_EQ(places.second, QPoint(328, 88));

    // CRLF line endings, so the reader must accept them as well as bare newlines.
    ASSERT_TRUE(testenv::WriteFile(ini, "[MSGB]\r\nX1=200\r\n[MSGB2]\r\nX1=1\r\nY1=2\r\nX2=3\r\nY2=4\r\n"));
    places = ReadNoticePicturePlaces("MSGB", defaults, ini);
    EXPECT_EQ(places.first, QPoint(200, 88));
    EXPECT_EQ(places.second, QPoint(328, 88));
    places = ReadNoticePicturePlaces("MSGB2", defaults, ini);
    EXPECT_EQ(places.first, QPoint(1, 2));
    EXPECT_EQ(places.second, QPoint(3, 4));
}

// Each dialog kind has its own caption and default places. The ini sets only X2 of MSGB3, which
// the cases expect to move just the third dialog's second picture, to x 360.
TEST(FolderNotices, DrawTheSkinPicturesAtTheirPlacesWithBlueLeftOut) {
    const std::string folder = MakeSkinFolder();
    CSkinArchive skins(folder);
    ASSERT_TRUE(skins.OpenSkinArchive());
    // The dialogs read zl_para.ini from the program folder, so the override must be in place
    // before they are built.
    platform::OverrideProgramFolder(folder);
    ASSERT_TRUE(testenv::WriteFile(folder + "/zl_para.ini", "[MSGB3]\nX2=360\n"));

    COpenAlbumFirstDlg first(nullptr, &skins);
    CStartingNoticeDlg starting(nullptr, &skins);
    COpenAlbumOrFolderFirstDlg third(nullptr, &skins);
    struct Case {
        CFolderNoticeDlg* dialog;
        const char* name;
        const char* caption;
        QPoint first, second;
    } cases[] = {{&first, "open_album_first", "Warning!", {278, 88}, {328, 88}},
                 {&starting, "starting_notice", "Starting To Use!", {278, 110}, {328, 110}},
                 {&third, "open_album_or_folder_first", "Warning!", {278, 88}, {360, 88}}};
    // For each dialog the test checks the caption, the places, the two colours 8 pixels inside
    // each picture, and that the picture's blue corner matches a pixel 3 up and 3 left, outside
    // the picture. A match shows that the blue was left out when drawing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.dialog->windowTitle(), c.caption);
        EXPECT_EQ(c.dialog->PicturePlaces().first, c.first);
        EXPECT_EQ(c.dialog->PicturePlaces().second, c.second);
        const QImage shot = Grab(*c.dialog, c.name);
        EXPECT_EQ(shot.pixelColor(c.first + QPoint(8, 8)), QColor(Qt::yellow));
        EXPECT_EQ(shot.pixelColor(c.second + QPoint(8, 8)), QColor(Qt::red));
        // The blue border of the pictures is the dialog's own background.
        EXPECT_EQ(shot.pixelColor(c.first), shot.pixelColor(c.first - QPoint(3, 3)));
    }
    // Clears the override so that later tests do not read this temp folder's layout.
    platform::OverrideProgramFolder("");
}

// Without an archive, both pictures are null and nothing is drawn. (286, 96) is the first default
// place (278, 88) plus the (8, 8) probe offset, and it must match the background at (270, 60).
TEST(FolderNotices, MissingSkinPicturesLeaveTheirPlacesEmpty) {
    const std::string folder = testenv::MakeTempFolder("noskin");
    CSkinArchive skins(folder);  // no archive there
    COpenAlbumFirstDlg dialog(nullptr, &skins);
    EXPECT_TRUE(dialog.Picture(0).isNull());
    EXPECT_TRUE(dialog.Picture(1).isNull());
    const QImage shot = dialog.grab().toImage();
    EXPECT_EQ(shot.pixelColor(286, 96), shot.pixelColor(270, 60));
}

// The nullptr skin argument builds the dialog with no archive at all; only its placement is
// checked.
TEST(FolderNotices, StartingNoticeOpensAtAFixedOffsetFromTheMainWindow) {
    for (QPoint corner : {QPoint(0, 0), QPoint(640, 200)}) {
        QWidget frame;
        frame.setGeometry(QRect(corner, QSize(1024, 768)));
        CStartingNoticeDlg dialog(&frame, nullptr);
        const QSize size = dialog.size();
        dialog.show();
        // The offset is counted from the parent's top-left: a frame at (640, 200) puts the dialog
        // at (875, 530). Showing the dialog must not resize it either.
        EXPECT_EQ(dialog.pos(), corner + QPoint(235, 330));
        EXPECT_EQ(dialog.size(), size);
        dialog.close();
    }
}

// The switch-off persists in the shared key and nothing here clears it. That is why OkTicked is
// the last case: after it, every later case would already read the tip as switched off.
TEST(ViewingTip, OnlyOkWithTheBoxTickedSwitchesItOff) {
    const std::string folder = MakeSkinFolder();
    CSkinArchive skins(folder);
    ASSERT_TRUE(skins.OpenSkinArchive());
    enum class Close { OkTicked, OkClear, EscapeTicked, RejectTicked };
    const struct {
        Close how;
        bool switchedOff;
        int result;
    } cases[] = {{Close::OkClear, false, QDialog::Accepted},
                 {Close::EscapeTicked, false, QDialog::Rejected},
                 {Close::RejectTicked, false, QDialog::Rejected},
                 {Close::OkTicked, true, QDialog::Accepted}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        CViewingTipDlg dialog(nullptr, &skins);
        // A new dialog starts with the box value 0 whatever is stored.
        EXPECT_EQ(dialog.m_bDontShow, 0);
        // Child controls are found by object name, which is the control ID written in decimal.
        auto* box = dialog.findChild<QCheckBox*>(QString::number(CViewingTipDlg::IDC_DONT_SHOW));
        ASSERT_NE(box, nullptr);
        // The box is ticked in every case except OkClear, so Escape and reject() are tested with
        // the box ticked and still must not switch the tip off.
        box->setChecked(c.how != Close::OkClear);
        dialog.show();
        if (c.how == Close::OkTicked || c.how == Close::OkClear)
            dialog.findChild<QPushButton*>(QString::number(CViewingTipDlg::IDC_OK))->click();
        else if (c.how == Close::EscapeTicked)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.reject();
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(IsViewingTipSwitchedOff(), c.switchedOff);
        // The hint value is written as "1" only on the switching close; the other closes leave it
        // unset.
        EXPECT_EQ(Shared("hint"), c.switchedOff ? "1" : "");
    }
}

TEST(ViewingTip, ShowsTheEditAndSettingPictures) {
    const std::string folder = MakeSkinFolder();
    CSkinArchive skins(folder);
    ASSERT_TRUE(skins.OpenSkinArchive());
    CViewingTipDlg dialog(nullptr, &skins);
    const QImage shot = Grab(dialog, "viewing_tip");
    // Both probes fall inside the 22-pixel pictures, on their green and magenta centres.
    EXPECT_EQ(shot.pixelColor(81, 81), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(111, 81), QColor(Qt::magenta));
}

// The interval depends on the stored answer. After "1" the reminder waits 30 days; after "0", "2"
// or nothing it waits 20 days. A reminder is due only when strictly more than the interval has
// passed. For example, "1" at 30 days is not due and at 31 days is; "0" at 20 days is not due and
// at 21 days is.
TEST(UpdateReminder, IntervalAndDueDates) {
    const struct {
        const char* answer;
        int64_t days;
        bool due;
    } cases[] = {{"1", 25, false}, {"1", 30, false}, {"1", 31, true}, {"0", 20, false},
                 {"0", 21, true},  {"2", 21, true},  {"", 21, true},  {"", 19, false}};
    const int64_t last = 1'700'000'000;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " " + std::to_string(c.days));
        EXPECT_EQ(IsUpdateReminderDue(last + c.days * kDay, last, c.answer), c.due);
    }
    // Exactly the interval has not passed yet; one second more has.
    EXPECT_FALSE(IsUpdateReminderDue(last + kUpdateIntervalOtherwise, last, "0"));
    EXPECT_TRUE(IsUpdateReminderDue(last + kUpdateIntervalOtherwise + 1, last, "0"));
}

// The first call only stores the start as tupt and never runs the reminder. Later calls run the
// reminder only when it is due; they then store its answer as isupt ("1" for true, "0" for false)
// and the call time as the new tupt. The return value tells whether the reminder ran.
TEST(UpdateReminder, StoresTheFirstStartThenTheAnswerAndTime) {
    MakeSharedKey();
    // The times stored here are years ago: left in the process's store, they would make the real
    // reminder come up in every later test that opens the organizer, and wait there.
    struct ForgetTheReminder {
        // The destructor also runs when an ASSERT leaves the test early, so both timing values are
        // removed however the test ends.
        ~ForgetTheReminder() {
            DeleteRegValue(kSharedKeyRoot, kSharedKeyPath, "tupt");
            DeleteRegValue(kSharedKeyRoot, kSharedKeyPath, "isupt");
        }
    } forget;
    int runs = 0;
    bool answer = false;
    // Counts the runs and returns the current answer, which the test flips to true before the
    // third due check.
    const auto reminder = [&] { ++runs; return answer; };
    const int64_t start = 1'700'000'000;

    EXPECT_FALSE(CheckUpdateReminder(start, reminder));  // no time stored yet
    EXPECT_EQ(runs, 0);
    DWORD stored = 0;
    ASSERT_TRUE(ReadRegDword(kSharedKeyRoot, kSharedKeyPath, "tupt", stored));
    // The time is stored as a 32-bit DWORD; 1'700'000'000 fits, so the round trip is exact.
    EXPECT_EQ(stored, static_cast<DWORD>(start));

    EXPECT_FALSE(CheckUpdateReminder(start + 15 * kDay, reminder));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Shared("isupt"), "");  // nothing written while not due

    // 21 days is past the 20-day interval that applies with no stored answer, so the reminder
    // runs. The false answer is stored as "0", and tupt moves to this time.
    const int64_t cancelled = start + 21 * kDay;
    EXPECT_TRUE(CheckUpdateReminder(cancelled, reminder));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Shared("isupt"), "0");
    ASSERT_TRUE(ReadRegDword(kSharedKeyRoot, kSharedKeyPath, "tupt", stored));
    EXPECT_EQ(stored, static_cast<DWORD>(cancelled));

    answer = true;
    const int64_t updated = cancelled + 21 * kDay;
    // 21 days after the cancel, the "0" interval has passed. The true answer stores "1", which
    // lengthens the wait to 30 days: 25 days later is not due, 31 days later is, for three runs in
    // all.
    EXPECT_TRUE(CheckUpdateReminder(updated, reminder));
    EXPECT_EQ(Shared("isupt"), "1");
    EXPECT_FALSE(CheckUpdateReminder(updated + 25 * kDay, reminder));  // 30 days after updating
    EXPECT_TRUE(CheckUpdateReminder(updated + 31 * kDay, reminder));
    EXPECT_EQ(runs, 3);
}

TEST(UpdateReminderDialog, UpdateNowOpensThePageCancelDoesNot) {
    for (const bool update : {true, false}) {
        int opened = 0;
        CUpdateReminderDlg dialog(nullptr, [&] { ++opened; });
        EXPECT_EQ(dialog.windowTitle(), "Mnemora");
        dialog.show();
        if (update) {
            Grab(dialog, "update_reminder");
            // Return presses the default button, which accepts and calls the opener once; Escape
            // rejects without calling it.
            QTest::keyClick(&dialog, Qt::Key_Return);  // the default button
        } else {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        }
        EXPECT_EQ(dialog.result(), update ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(opened, update ? 1 : 0);
    }
}
