#include "organizer/FileList.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include "core/ui/ZelMessageBox.h"
#include "organizer/FileItem.h"
#include "organizer/FileListSort.h"
#include "organizer/FolderContents.h"
#include "organizer/HintLabel.h"
#include "organizer/SortHeaderCtrl.h"
#include "organizer/ZeldeskIni.h"
#include "platform/Messages.h"
#include "tests/common/ShownBoxFit.h"
#include "tests/common/TestEnvironment.h"
#include "tests/organizer/GuiThreadForeignFrees.h"
#include "tests/organizer/OrganizerFixture.h"


#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace {

using orgfixture::MakeFile;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;
using orgfixture::WaitFor;


std::vector<std::string> RowNames(const CFileList& list) {
    std::vector<std::string> names;
    for (int row = 0; row < list.RowCount(); ++row)
        names.push_back(list.ItemAt(row)->GetNamePart(kNameWithExtension));
    return names;
}

class FileList : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testenv::MakeTempFolder("album");
        previous = zel::SetZelMessageBoxAnswerer([this](const std::string& text, const std::string&, uint32_t) {
            asked.push_back(text);
            return answer;
        });
        list = std::make_unique<CFileList>(nullptr);
        list->resize(600, 400);
    }
    void TearDown() override {
        list.reset();
        zel::SetZelMessageBoxAnswerer(previous);
    }

    std::string folder;
    std::unique_ptr<CFileList> list;
    std::vector<std::string> asked;
    int answer = IDYES;
    zel::MessageBoxAnswerer previous;
};

TEST_F(FileList, RowsFollowTheIndexOrderAndGetTheirPicturesOffTheGuiThread) {
    MakePhoto(folder, "a.jpg", 320, 240);
    MakePhoto(folder, "b.jpg", 64, 48);
    MakeFile(folder, "broken.jpg", 300);
    MakeFolder(folder, "sub");
    orgfixture::WriteOrder(folder, "[FILES]\r\n1=b.jpg\r\n2=broken.jpg\r\n3=a.jpg\r\n");
    list->ChangeViewMode(2);
    list->FillFolder(folder, 0);
    EXPECT_EQ(RowNames(*list), (std::vector<std::string>{"b.jpg", "broken.jpg", "a.jpg", "sub"}));
    // Nothing is decoded while the folder is filled.
    EXPECT_EQ(list->MadeRows(), 0);
    ASSERT_TRUE(WaitFor([&] { return list->AllRowsMade(); }));
    const CFileListModel& rows = *list->Model();
    EXPECT_EQ(rows.Row(0).state, FileRow::kMade);
    EXPECT_EQ(rows.Row(0).picture.size(), QSize(80, 60));
    // A damaged photo shows its type picture; nothing is shown to the user.
    EXPECT_EQ(rows.Row(1).state, FileRow::kFailed);
    EXPECT_TRUE(rows.Row(1).picture.isNull());
    EXPECT_EQ(rows.Row(1).typeIndex, 0);
    EXPECT_FALSE(rows.data(rows.index(1, 0), Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(rows.Row(2).hasDetails);
    EXPECT_FALSE(rows.Row(2).details[0].empty());
}

TEST_F(FileList, AFilledFolderMakesEachThumbnailOnceAndKeepsIt) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        MakePhoto(folder, name, 64, 48);
    list->ChangeViewMode(2);
    list->FillFolder(folder, 0);
    // Each row changes once, when its picture comes; a row whose picture is wiped and made
    // again blinks and costs a second decode.
    std::map<int, int> changes;
    QObject::connect(list->Model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         for (int row = from.row(); row <= to.row(); ++row)
                             ++changes[row];
                     });
    ASSERT_TRUE(WaitFor([&] { return list->AllRowsMade(); }));
    const qint64 first = list->Model()->Row(0).picture.cacheKey();
    // Past the moment the list readies its pictures after a fill.
    QTest::qWait(100);
    EXPECT_TRUE(list->AllRowsMade());
    EXPECT_EQ(list->Model()->Row(0).picture.cacheKey(), first);
    EXPECT_EQ(changes, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
}

// The thumbnail threads run niced: on a busy desktop one may be kept off its core while it holds
// its malloc arena's lock, and a window freeing what that thread allocated would wait for it.
TEST_F(FileList, TheWindowFreesNothingAThumbnailThreadAllocated) {
    if (!CGuiThreadForeignFrees::Counting())
        GTEST_SKIP() << "the sanitizer's allocator owns free";
    for (int i = 0; i < 12; ++i)
        MakePhoto(folder, "p" + std::to_string(i) + ".jpg", 320, 240);
    list->ChangeViewMode(2);
    CGuiThreadForeignFrees frees;
    list->FillFolder(folder, 0);
    ASSERT_TRUE(WaitFor([&] { return list->AllRowsMade(); }));
    list->FillFolder(testenv::MakeTempFolder("empty"), 0);  // the pictures made so far go
    EXPECT_EQ(frees.Count(), 0u);
}

TEST_F(FileList, CellsShowGridLinesAndSelectedRowsTheAlbumBlue) {
    MakeFile(folder, "a.jpg");
    MakeFile(folder, "b.jpg");
    list->resize(1600, 300);
    list->FillFolder(folder, 0);
    list->selectionModel()->select(list->Model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QImage shown = list->viewport()->grab().toImage();
    // The last column has no text: its cells show only their colour and their lines.
    for (int row = 0; row < 2; ++row) {
        const QRect cell = list->visualRect(list->Model()->index(row, kFileListColumns - 1));
        ASSERT_TRUE(shown.rect().contains(cell.bottomRight())) << row;
        EXPECT_EQ(QColor(shown.pixel(cell.right(), cell.center().y())), QColor(0xe0, 0xe0, 0xe0)) << row;
        EXPECT_EQ(QColor(shown.pixel(cell.center().x(), cell.bottom())), QColor(0xe0, 0xe0, 0xe0)) << row;
        const QColor inside(shown.pixel(cell.center()));
        EXPECT_EQ(inside, row == 0 ? QColor(0x38, 0x75, 0xd7) : QColor(Qt::white)) << row;
    }
}

// Rows made again while the list is scrolled right, its Name column out of view, keep the height
// of their pictures: whatever rebuilds them, and once the Name column is in view again each row
// shows its whole thumbnail.
TEST_F(FileList, RowsRebuiltWhileScrolledRightKeepTheHeightOfTheirPictures) {
    for (int i = 0; i < 6; ++i)
        MakePhoto(folder, "p" + std::to_string(i) + ".jpg", 64, 48);
    struct Rebuild {
        const char* what;
        std::function<void()> run;
    };
    int added = 0;
    const Rebuild rebuilds[] = {
        // Refresh opens the shown folder anew.
        {"Refresh", [&] { list->FillFolder(folder, 0); }},
        {"a photo another program put in, seen by the folder watch",
         [&] {
             MakePhoto(folder, "added" + std::to_string(++added) + ".jpg", 64, 48);
             list->FollowDisk();
         }},
        {"a sort by a header click", [&] { list->OnColumnClick(0); }},
        {"a switch to Large Thumbnails", [&] { list->ChangeViewMode(3); }},
    };
    list->show();
    for (const Rebuild& rebuild : rebuilds) {
        SCOPED_TRACE(rebuild.what);
        list->ChangeViewMode(2);
        list->FillFolder(folder, 0);
        ASSERT_TRUE(WaitFor([&] { return list->AllRowsMade(); }));
        QScrollBar* across = list->horizontalScrollBar();
        across->setValue(across->maximum());
        ASSERT_LE(list->header()->sectionViewportPosition(0) + list->columnWidth(0), 0) << "Name still in view";
        rebuild.run();
        ASSERT_TRUE(WaitFor([&] { return list->AllRowsMade(); }));
        // Laid out and drawn where the user sees it: scrolled right.
        list->viewport()->grab();
        const int least = ThumbSize(list->ViewMode()).height();
        EXPECT_GE(list->visualRect(list->Model()->index(0, kFileListColumns - 1)).height(), least);
        across->setValue(0);
        list->viewport()->grab();
        for (int row = 0; row < list->RowCount(); ++row)
            EXPECT_GE(list->visualRect(list->Model()->index(row, 0)).height(), least) << "row " << row;
    }
}

TEST_F(FileList, HeaderClickSortsAsksAndKeepsTheNewOrder) {
    MakeFile(folder, "small.jpg", 10);
    MakeFile(folder, "large.jpg", 5000);
    MakeFolder(folder, "sub");
    orgfixture::WriteOrder(folder, "[FILES]\r\n1=small.jpg\r\n2=sub\r\n3=large.jpg\r\n");
    list->FillFolder(folder, 0);

    answer = IDNO;
    // A click on the header itself reaches the list.
    ASSERT_TRUE(list->header()->sectionsClickable());
    list->OnColumnClick(2);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(RowNames(*list), (std::vector<std::string>{"small.jpg", "sub", "large.jpg"}));

    // The first click on a column sorts descending: the folder counts as size 0, so it goes last.
    answer = IDYES;
    list->OnColumnClick(2);
    EXPECT_EQ(RowNames(*list), (std::vector<std::string>{"large.jpg", "small.jpg", "sub"}));
    EXPECT_EQ(ReadOrderedNames(folder), (std::vector<std::string>{"large.jpg", "small.jpg", "sub"}));
    EXPECT_EQ(list->ItemAt(0)->GetIndex(), 1);

    // Index twice gives back the order it started from.
    list->OnColumnClick(1);
    EXPECT_EQ(RowNames(*list), (std::vector<std::string>{"sub", "small.jpg", "large.jpg"}));
    list->OnColumnClick(1);
    EXPECT_EQ(RowNames(*list), (std::vector<std::string>{"large.jpg", "small.jpg", "sub"}));

    // Columns that cannot sort ask nothing.
    const size_t questions = asked.size();
    list->OnColumnClick(6);
    EXPECT_EQ(asked.size(), questions);

    list->FillFolder(folder, 0);
    EXPECT_EQ(RowNames(*list), (std::vector<std::string>{"large.jpg", "small.jpg", "sub"}));
}

// The header's arrow in the column: 1 pointing up, -1 down, 0 none.
int ArrowDirection(CSortHeaderCtrl& header, int column) {
    const QImage shot = header.viewport()->grab().toImage();
    const QRect box = header.ArrowRect(column);
    const auto darkIn = [&](int y) {
        int count = 0;
        for (int x = box.left(); x <= box.right(); ++x) count += qGray(shot.pixel(x, y)) < 128;
        return count;
    };
    const int top = darkIn(box.top()), bottom = darkIn(box.bottom());
    return top < bottom ? 1 : top > bottom ? -1 : 0;
}

TEST_F(FileList, TheArrowPointsDownAfterADescendingSortAndUpAfterAnAscendingOne) {
    MakeFile(folder, "a.jpg", 10);
    MakeFile(folder, "b.jpg", 20);
    list->resize(1500, 300);
    list->show();
    list->FillFolder(folder, 0);
    // Name, Properties and Description: left-aligned labels that keep clear of the arrow's place.
    CSortHeaderCtrl& header = *list->SortHeader();
    EXPECT_EQ(ArrowDirection(header, 0), 0);
    answer = IDYES;
    list->OnColumnClick(0);  // the first click sorts descending
    EXPECT_EQ(ArrowDirection(header, 0), -1);
    list->OnColumnClick(0);
    EXPECT_EQ(ArrowDirection(header, 0), 1);
    // Clicks on columns that do not sort leave the arrow where it is.
    for (int column : {5, 6}) {
        const QPoint middle(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                            header.viewport()->height() / 2);
        ASSERT_EQ(header.logicalIndexAt(middle), column);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, middle);
        EXPECT_EQ(ArrowDirection(header, column), 0);
    }
    EXPECT_EQ(ArrowDirection(header, 0), 1);
    // Reversing the Index order takes the arrow away.
    list->OnColumnClick(1);
    EXPECT_EQ(ArrowDirection(header, 0), 0);
}

TEST_F(FileList, MovedRowsKeepTheirPlaceAfterAReopen) {
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg", "4.jpg"})
        MakeFile(folder, name);
    list->FillFolder(folder, 0);
    ASSERT_TRUE(list->MoveRows({3}, 1));
    EXPECT_EQ(RowNames(*list), (std::vector<std::string>{"1.jpg", "4.jpg", "2.jpg", "3.jpg"}));
    EXPECT_EQ(list->SelectedRows(), std::vector<int>{1});
    list->FillFolder(folder, 0);
    EXPECT_EQ(RowNames(*list), (std::vector<std::string>{"1.jpg", "4.jpg", "2.jpg", "3.jpg"}));
}

TEST_F(FileList, AnOrderThatCannotBeSavedIsToldToTheUser) {
    MakeFile(folder, "1.jpg");
    MakeFile(folder, "2.jpg");
    list->FillFolder(folder, 0);
    // An order file that is a folder cannot be replaced.
    MakeFolder(folder, kOrderFileName);
    MakeFile(folder + "/" + kOrderFileName, "keep");
    list->MoveRows({1}, 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked.back().find("could not be saved"), std::string::npos);
}

TEST_F(FileList, EmptyFoldersShowTheHintsOfTheirCategory) {
    auto shown = [&] {
        std::vector<std::string> texts;
        for (CHintLabel* hint : list->HintLabels())
            if (!hint->isHidden())
                texts.push_back(hint->Text().toStdString());
        return texts;
    };
    list->show();
    list->FillFolder(folder, 2);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_NE(shown()[0].find("music files"), std::string::npos);
    list->FillFolder(folder, 0);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_NE(shown()[0].find("photo files"), std::string::npos);
    MakeFile(folder, "new.jpg");
    list->SyncWithDisk();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(list->RowCount(), 1);
}

TEST_F(FileList, VanishedFilesLeaveAndNewOnesJoinAtTheEnd) {
    const std::string gone = MakeFile(folder, "a.jpg");
    MakeFile(folder, "b.jpg");
    list->FillFolder(folder, 0);
    std::filesystem::remove(gone);
    MakeFile(folder, "c.jpg");
    list->SyncWithDisk();
    EXPECT_EQ(RowNames(*list), (std::vector<std::string>{"b.jpg", "c.jpg"}));
    EXPECT_EQ(list->ItemAt(1)->GetIndex(), 2);
}

// A photo or folder whose path is longer than an item may be (a name as long as a name may be, in
// an album folder) cannot be a row: the user is told which, by name and folder, once for each,
// also when it arrives later; the other rows are there as ever.
TEST_F(FileList, EntriesWhosePathsAreTooLongAreNamedToTheUser) {
    const std::string longPhoto = testenv::LongestPhotoName();
    const std::string longFolder = "Trip_" + std::string(248, 'f');
    MakePhoto(folder, "a.jpg", 40, 30);
    MakePhoto(folder, longPhoto, 40, 30);
    MakeFolder(folder, longFolder);
    MakeFile(folder, std::string(249, 'n') + ".txt", 10);  // no photo: never a row, nothing to tell
    list->FillFolder(folder, 0);
    EXPECT_EQ(RowNames(*list), std::vector<std::string>{"a.jpg"});
    ASSERT_EQ(asked.size(), 1u);
    for (const std::string& named : {folder, longPhoto, longFolder})
        EXPECT_NE(asked[0].find(named), std::string::npos) << named << " in " << asked[0];
    EXPECT_EQ(asked[0].find("nnnnn"), std::string::npos) << asked[0];

    list->SyncWithDisk();  // what the user was told stays told
    EXPECT_EQ(asked.size(), 1u);
    const std::string later = "Later" + longPhoto.substr(5);
    MakePhoto(folder, later, 40, 30);
    list->SyncWithDisk();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[1].find(later), std::string::npos) << asked[1];
    EXPECT_EQ(asked[1].find(longFolder), std::string::npos) << asked[1];
    list->FillFolder(folder, 0);  // shown again: told again
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NE(asked[2].find(later), std::string::npos) << asked[2];
    EXPECT_EQ(RowNames(*list), std::vector<std::string>{"a.jpg"});
}

TEST(FileListSort, EveryOrderIsStrictAndWeak) {
    const std::string folder = testenv::MakeTempFolder("sort");
    std::vector<std::unique_ptr<CFileItem>> owned;
    std::vector<CFileItem*> items;
    int index = 1;
    for (const char* name : {"B.jpg", "a.jpg", "c.jpg"}) {
        owned.push_back(std::make_unique<CFileItem>());
        ASSERT_TRUE(owned.back()->Init(orgfixture::MakeFile(folder, name, 10u * index), index, 0));
        owned.back()->SetSize(index == 2 ? -1 : 10 * index);
        items.push_back(owned.back().get());
        ++index;
    }
    const CreationTimes created;
    for (int code : {0, 1, 10, 11, 20, 30, 31, 40, 41, 50, 51, 99})
        for (const CFileItem* item : items)
            EXPECT_EQ(CompareFileItems(*item, *item, code, created), 0) << "code " << code;
    std::vector<CFileItem*> sorted = items;
    SortFileItems(sorted, 10);
    EXPECT_EQ(sorted[0]->GetNamePart(kNameWithExtension), "a.jpg");
    EXPECT_EQ(sorted[1]->GetNamePart(kNameWithExtension), "B.jpg");
    SortFileItems(sorted, 30);
    // An unreadable size sorts as the largest.
    EXPECT_EQ(sorted.back()->GetNamePart(kNameWithExtension), "a.jpg");
    SortFileItems(sorted, 20);
    EXPECT_EQ(sorted.front()->GetIndex(), 3);
}

}  // namespace
