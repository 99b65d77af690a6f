/*
 * Checks the organizer's layout functions against fixed pixel values: the splitter's limits, where
 * labels, buttons, controls and preview boxes go for a given width and splitter, the client's drag
 * zones, and how the button list is read from a skin's profile file. Each expectation pins a
 * function of plain numbers, so a changed formula shows as a changed value.
 */
#include "organizer/DirTree.h"
#include "organizer/OrgButtons.h"
#include "organizer/OrgLayout.h"

#include "platform/Profile.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace {

// Each case is x, width and expected position: 150 in 800 rises to 200, 700 falls to 417, 300
// stays, and 600 in 1008 falls to 525, which is 1008*417/800 rounded down.
TEST(OrgLayout, SplitterStaysBetweenItsLimits) {
    struct Case {
        int x, width, expected;
    } cases[] = {{150, 800, 200}, {700, 800, 417}, {300, 800, 300}, {600, 1008, 525}, {199, 640, 200}};
    for (const Case& c : cases)
        EXPECT_EQ(ClampSplitterPos(c.x, c.width), c.expected) << c.x << " in " << c.width;
    EXPECT_EQ(InitialSplitterPos(800), 237);
}

// The Folder-Album label above the tree ends before the New Folder button left of the splitter,
// and the name of the open folder's kind ("Photo Files") before the folder's icon, however long
// the language's words are.
TEST(OrgLayout, LabelsTakeTheRoomTheirWordsNeed) {
    const QPoint file(11, 82);
    struct Case {
        int x, width, labelWidth;
    } cases[] = {{200, 800, 70}, {200, 800, 150}, {237, 800, 200}, {200, 1008, 120}};
    for (const Case& c : cases) {
        const int splitter = ClampSplitterPos(c.x, c.width, c.labelWidth);
        // The label's end as the test reckons it: the tree's left edge (66 of every 800 pixels),
        // plus 5, plus the label's width; 800 wide with 150 gives 66 + 5 + 150 = 221, which must
        // lie left of button 8.
        const int labelEnd = c.width * 66 / 800 + 5 + c.labelWidth;
        EXPECT_LT(labelEnd, OrgButtonPlace(8, c.width, splitter, file).x()) << c.labelWidth << " in " << c.width;
        EXPECT_LE(splitter, c.width * 417 / 800);
    }
    EXPECT_EQ(ClampSplitterPos(300, 800, 70), 300) << "a label that fits moves nothing";

    QFont font("Arial");
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    for (const QString& label : {QStringLiteral("Photo Files"), QStringLiteral("Fotodateien des Ordners")}) {
        const FolderCaptionPlaces places = PlaceFolderCaption(metrics, label, 240, 86, 325, 20);
        EXPECT_GE(places.label.width(), metrics.horizontalAdvance(label)) << label.toStdString();
        // The icon starts at or after the label's last pixel and the name at least 16 pixels past
        // the icon's x, so no two parts overlap.
        EXPECT_GE(places.icon.x(), places.label.right()) << label.toStdString();
        EXPECT_GE(places.name.left(), places.icon.x() + 16) << label.toStdString();
    }
}

// A preview box's label ends before its box, whatever the language's words, and stays on its
// one line where it fits there.
TEST(OrgLayout, PreviewLabelsEndBeforeTheirBoxes) {
    QFont font("Arial");
    font.setPixelSize(12);
    // Word wrap is among the flags the drawn bounds are measured with, so a label too long for one
    // line measures taller than one line.
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    struct Case {
        int mode, left;
        const char* label;
        bool oneLine;
    } cases[] = {{0, 6, "Photo Preview:", true},
                 {0, 246, "Album Page Preview:", false},
                 {0, 6, "\u00A7Fotovorschau:", false},
                 {0, 246, "\u00A7Albumseitenvorschau:", false},
                 {2, 6, "Album Page Preview:", false}};
    for (const Case& c : cases) {
        const QString label = QString::fromUtf8(c.label);
        const PreviewBoxes boxes = ComputePreviewBoxes(c.mode, 240, 400, 900);
        // The page box is the target when the label stands at 246 or in mode 2; otherwise it is
        // the photo box.
        const RECT& box = c.left == 246 || c.mode == 2 ? boxes.page : boxes.photo;
        const PreviewLabelPlace place = PlacePreviewLabel(font, label, 240 + c.left, 449, box);
        const QRect drawn = QFontMetrics(place.font).boundingRect(place.rect, flags, label);
        EXPECT_LT(drawn.right(), box.left) << c.label;
        EXPECT_GE(drawn.top(), box.top) << c.label;
        EXPECT_LE(drawn.bottom(), box.bottom) << c.label;
        EXPECT_EQ(drawn.height() <= QFontMetrics(place.font).height(), c.oneLine) << c.label;
        if (c.oneLine) {
            EXPECT_EQ(place.rect.top(), 449) << "a label that fits stays where it stood";
        }
    }
}

TEST(OrgLayout, ButtonsFollowTheWidthAndTheSplitter) {
    const QPoint file(11, 82);
    // At splitter 240, button 0 stands at 180 and button 3 three steps of 92 further right.
    EXPECT_EQ(OrgButtonPlace(0, 800, 240, file), QPoint(180, 9));
    EXPECT_EQ(OrgButtonPlace(3, 800, 240, file), QPoint(180 + 3 * 92, 9));
    EXPECT_EQ(OrgButtonPlace(7, 1008, 240, file), QPoint(982, 7));
    // Buttons 8 and 9 sit on the file row's y of 82, 25 pixels apart, and button 16 takes the
    // given file point as it stands.
    EXPECT_EQ(OrgButtonPlace(8, 800, 240, file), QPoint(180, 82));
    EXPECT_EQ(OrgButtonPlace(9, 800, 240, file), QPoint(205, 82));
    EXPECT_EQ(OrgButtonPlace(12, 800, 240, file), QPoint(743, 83));
    EXPECT_EQ(OrgButtonPlace(16, 800, 240, file), file);
}

TEST(OrgLayout, ControlsOfAnEightHundredPixelView) {
    // At splitter 237 the tree ends at 236, one pixel left of it, and the list starts at 238, one
    // pixel right.
    const OrgControlRects r = ComputeOrgControls(800, 572, 237);
    EXPECT_EQ(r.tree.left, 66);
    EXPECT_EQ(r.tree.right, 236);
    EXPECT_EQ(r.tree.bottom, 107 + 434);
    EXPECT_EQ(r.list.left, 238);
    EXPECT_EQ(r.list.right, 238 + 541);
    EXPECT_EQ(r.list.bottom, 106 + 312);
    EXPECT_EQ(r.splitterBar.left, 236);
}

TEST(OrgLayout, NarrowListMovesThePreviewBoxesLeft) {
    // The list's right edge at X + 300: the photo box moves 94 pixels left.
    const PreviewBoxes narrow = ComputePreviewBoxes(0, 200, 400, 500);
    // 200 + 88 - 94 gives 194, and the page box ends at the list's right edge, 500.
    EXPECT_EQ(narrow.photo.left, 200 + 88 - 94);
    EXPECT_EQ(narrow.page.right, 500);
    const PreviewBoxes wide = ComputePreviewBoxes(0, 200, 400, 900);
    EXPECT_EQ(wide.photo.left, 288);
    EXPECT_EQ(wide.page.left, 556);
    // At a right edge of 500 the description panel gets no room; at 900 it does.
    EXPECT_TRUE(DescriptionPanelRect(200, 400, 500, 450).IsEmpty());
    EXPECT_FALSE(DescriptionPanelRect(200, 400, 900, 500).IsEmpty());
}

TEST(OrgLayout, DragZonesOfTheClient) {
    // In a client from (100,100) to (900,672), points just inside the top, right and bottom edges
    // expect zones 2, 3 and 4, the two right corners 5 and 6, a point 40 below the top 1, and the
    // middle 0.
    const RECT client{100, 100, 900, 672};
    struct Case {
        int x, y, zone;
    } cases[] = {{400, 102, 2}, {897, 300, 3}, {400, 669, 4}, {895, 103, 5},
                 {895, 668, 6}, {400, 140, 1}, {400, 400, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(OrgDragZoneAt(client, POINT{c.x, c.y}), c.zone) << c.x << "," << c.y;
}

class OrgButtonsFile : public ::testing::Test {
protected:
    void SetUp() override { ini = testenv::MakeTempFolder("skin") + "/zl_para.ini"; }
    // Writes section orgnums<k> with the id (1830 unless given), the off picture, and an on
    // picture named off plus _on.
    void Slot(int k, const std::string& off, int id = 1830) {
        const std::string section = "orgnums" + std::to_string(k);
        platform::WritePrivateProfileString(section, "id", std::to_string(id), ini);
        platform::WritePrivateProfileString(section, "on", off + "_on", ini);
        platform::WritePrivateProfileString(section, "off", off, ini);
    }
    std::string ini;
};

TEST_F(OrgButtonsFile, TwentyButtonsFillSlotsZeroToNineteenOnly) {
    // With a count of 20 and slots 0 to 20 written, the read yields 20 entries ending at slot 19;
    // a count of 21 yields none at all.
    platform::WritePrivateProfileString("btnorg", "orgnums", "20", ini);
    for (int k = 0; k <= 20; ++k)
        Slot(k, "b" + std::to_string(k), 1830 + k);
    const std::vector<OrgButtonEntry> entries = ReadOrgButtonEntrys(ini);
    ASSERT_EQ(entries.size(), 20u);
    EXPECT_EQ(entries.back().slot, 19);
    platform::WritePrivateProfileString("btnorg", "orgnums", "21", ini);
    EXPECT_TRUE(ReadOrgButtonEntrys(ini).empty());
}

TEST_F(OrgButtonsFile, GapsAndUnsafePictureNamesLeaveTheirSlotEmpty) {
    // Slot 1's id of 0 and the picture names holding .. or a backslash leave those slots out, so
    // only slots 0 and 4 remain.
    platform::WritePrivateProfileString("btnorg", "orgnums", "4", ini);
    Slot(0, "album");
    Slot(1, "rotate", 0);
    Slot(2, "../../etc/passwd");
    Slot(3, "sub\\name");
    Slot(4, "exit");
    const std::vector<OrgButtonEntry> entries = ReadOrgButtonEntrys(ini);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].slot, 0);
    EXPECT_EQ(entries[1].slot, 4);
    EXPECT_EQ(entries[1].off, "exit");
}

TEST_F(OrgButtonsFile, ValuesAreReadAsTheProfileCallsReadThem) {
    platform::WritePrivateProfileString("btnorg", "orgnums", "0", ini);
    // Written whole over the earlier profile write: CRLF lines, a section and keys cased
    // differently, a value with a leading space and a unit, quoted values and a repeated id.
    ASSERT_TRUE(testenv::WriteFile(ini, "[btnorg]\r\norgnums=0\r\n[ORGNUMS0]\r\nXX= 12px\r\nyy=-7\r\nid=1830\r\n"
                                        "On=\"album_on\"\r\noff=album\r\ntransparent=1\r\ntip='Open'\r\nid=99\r\n"));
    const std::vector<OrgButtonEntry> entries = ReadOrgButtonEntrys(ini);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].place, QPoint(12, -7));
    EXPECT_EQ(entries[0].id, 1830);  // the first of two
    EXPECT_EQ(entries[0].on, "album_on");
    EXPECT_EQ(entries[0].off, "album");
    EXPECT_TRUE(entries[0].transparent);
    EXPECT_EQ(entries[0].tip, "Open");
}

}  // namespace
