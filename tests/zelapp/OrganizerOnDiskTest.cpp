// What the organizer's list shows and keeps on the disk, driven through ZELapp's own frame the
// way a user does it: the album's order file across a Folder-Album that went away and came back,
// and the list after a Photo Protector logout that could not lock every photo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "organizer/DirTree.h"
#include "organizer/FileItem.h"
#include "organizer/FileList.h"
#include "organizer/OrgView.h"
#include "organizer/ZeldeskIni.h"
#include "platform/Paths.h"
#include "protector/AccountDialogRunner.h"
#include "protector/NewAccountDlg.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/TestEnvironment.h"
#include "tests/organizer/OrganizerFixture.h"
#include "tests/zelapp/OrganizerInZelApp.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/MainFrame.h"
#include "zelapp/OrganizerLink.h"

namespace fs = std::filesystem;
using namespace zel;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;
using orgfixture::WaitFor;

namespace {

// Generous: the folder watch and the walks run on a machine that may be very busy.
constexpr int kDeadlineMs = 60000;

class OrganizerOnDisk : public OrganizerInZelApp {
protected:
    void LeftClick(QWidget* widget, QPoint at) {
        for (QEvent::Type kind : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(kind, at, widget->mapToGlobal(at), Qt::LeftButton,
                              kind == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(widget, &click);
        }
    }
    void ClickTreeFolder(const std::string& folder) {
        CDirTree* tree = view_->Tree();
        QTreeWidgetItem* item = tree->ItemOfPath(folder);
        ASSERT_NE(item, nullptr) << folder;
        LeftClick(tree->viewport(), tree->visualItemRect(item).center());
        ASSERT_EQ(view_->OpenFolder(), folder);
    }
    // A right click at the point, then the menu item of that text, as the mouse would pick it.
    void ChooseFromContextMenu(QWidget* widget, QPoint at, const QString& text) {
        bool chosen = false;
        QTimer picker;
        QObject::connect(&picker, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || chosen)
                return;
            for (QAction* action : menu->actions())
                if (action->text() == text && action->isEnabled()) {
                    menu->setActiveAction(action);
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(menu, &enter);
                    // A job that holds the user's input may have run just then and dropped the
                    // key, as it drops a real one: the next tick presses it again.
                    chosen = !menu->isVisible();
                    return;
                }
            ADD_FAILURE() << "no " << text.toStdString() << " in the menu";
            menu->close();
        });
        picker.start(10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        EXPECT_TRUE(chosen);
    }
    std::vector<std::string> ListNames() const {
        std::vector<std::string> names;
        for (int row = 0; row < view_->List()->RowCount(); ++row)
            names.push_back(view_->List()->ItemAt(row)->GetNamePart(kNameWithExtension));
        return names;
    }
};

// Refresh through the file list's menu or the folder tree's menu.
enum class RefreshFrom { List, Tree };

class OrderAcrossAFolderAlbumThatCameBack : public OrganizerOnDisk,
                                            public ::testing::WithParamInterface<RefreshFrom> {
protected:
    void Refresh() {
        const std::string organizer = app_->m_szOrganizerDir;
        if (GetParam() == RefreshFrom::List) {
            ChooseFromContextMenu(view_->List()->viewport(), QPoint(2, 2), "Refresh");
        } else {
            CDirTree* tree = view_->Tree();
            ChooseFromContextMenu(tree->viewport(),
                                  tree->visualItemRect(tree->ItemOfPath(organizer)).center(), "Refresh");
        }
        // The menus post the command to the organizer: it runs with the posted events.
        QCoreApplication::sendPostedEvents();
    }
};

// The user's order of the Photo Organizer's folders, then the Folder-Album moved away from
// outside (the organizer tells it and makes the working folders again, empty), then the empty
// ones removed and the old Folder-Album put back: every Refresh shows and keeps the user's order.
TEST_P(OrderAcrossAFolderAlbumThatCameBack, RefreshKeepsTheOrderFile) {
    const std::string organizer = app_->m_szOrganizerDir;
    for (const char* name : {"Album A", "Beach", "Trip folder"}) MakeFolder(organizer, name);
    Open();
    ClickTreeFolder(organizer);
    ASSERT_EQ(ListNames(), (std::vector<std::string>{"Album A", "Beach", "Trip folder"}));

    // `Trip folder` dragged to the top: what the list's drop does with the dragged row.
    CFileList* list = view_->List();
    LeftClick(list->viewport(), list->visualRect(list->Model()->index(2, 0)).center());
    ASSERT_EQ(list->SelectedRows(), std::vector<int>{2});
    ASSERT_TRUE(list->MoveRows(list->SelectedRows(), 0));
    const std::vector<std::string> order = {"Trip folder", "Album A", "Beach"};
    ASSERT_EQ(ReadOrderedNames(organizer), order);
    const std::string orderFile = organizer + "/" + kOrderFileName;

    const std::string away = root_ + ".away";
    fs::rename(root_, away);
    ASSERT_TRUE(WaitFor([&] { return !boxes_.shown.empty() && fs::is_directory(organizer); }, kDeadlineMs))
        << "the organizer tells that the working folders went and makes them again";
    ASSERT_TRUE(WaitFor([&] { return ListNames().empty(); }, kDeadlineMs));
    fs::remove_all(root_);
    fs::rename(away, root_);
    ASSERT_TRUE(fs::exists(orderFile));

    for (int refresh = 1; refresh <= 2; ++refresh) {
        SCOPED_TRACE("refresh " + std::to_string(refresh));
        Refresh();
        EXPECT_TRUE(fs::exists(orderFile));
        EXPECT_EQ(ReadOrderedNames(organizer), order);
        EXPECT_EQ(ListNames(), order);
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, OrderAcrossAFolderAlbumThatCameBack,
                         ::testing::Values(RefreshFrom::List, RefreshFrom::Tree),
                         [](const ::testing::TestParamInfo<RefreshFrom>& info) {
                             return std::string(info.param == RefreshFrom::List ? "List" : "Tree");
                         });

// A logout that cannot lock every photo (the disk fills up on the large one) keeps the user
// logged in; the small photo is locked all the same, and the list shows what is in the folder
// now: the large photo, not the small one whose plain file is gone.
TEST_F(OrganizerOnDisk, AfterARefusedLogoutTheListShowsTheFolderAsItIs) {
    const AccountDialogRunner previous = SetAccountDialogRunner([](CAccountDlg& dialog) {
        for (const auto& [id, text] : {std::pair{CNewAccountDlg::IDC_USER_NAME, "photographer"},
                                       std::pair{CNewAccountDlg::IDC_PASSWORD, "a long secret"},
                                       std::pair{CNewAccountDlg::IDC_CONFIRM, "a long secret"}})
            dialog.findChild<QLineEdit*>(QString::number(id))->setText(text);
        dialog.findChild<QPushButton*>(QString::number(CNewAccountDlg::IDC_OK))->click();
        return dialog.result();
    });
    Open();
    const std::string protector = app_->m_szProtectorDir;
    CDirTree* tree = view_->Tree();
    LeftClick(tree->viewport(), tree->visualItemRect(tree->ItemOfPath(protector)).center());
    ASSERT_TRUE(WaitFor([&] { return app_->m_Account.m_bLoggedIn != 0; }, kDeadlineMs));
    SetAccountDialogRunner(previous);
    MakePhoto(protector, "a.jpg");
    const std::string large = protector + "/large.jpg";
    ASSERT_TRUE(testenv::WriteFile(large, testenv::PatternBytes(300000, 'l')));
    view_->OnCommand(kCmdRefresh);
    ASSERT_EQ(ListNames(), (std::vector<std::string>{"a.jpg", "large.jpg"}));

    boxes_.shown.clear();
    {
        testenv::FileSizeLimit full(100000);
        ASSERT_TRUE(full.Active());
        ChooseFromContextMenu(tree->viewport(), tree->visualItemRect(tree->ItemOfPath(protector)).center(),
                              "Logout Photo Protector");
    }
    ASSERT_NE(app_->m_Account.m_bLoggedIn, 0) << "refused: the large photo is still plain";
    ASSERT_EQ(boxes_.shown.size(), 1u);
    ASSERT_TRUE(fs::exists(protector + "/a.jpg.ejp"));
    ASSERT_FALSE(fs::exists(protector + "/a.jpg"));
    ASSERT_TRUE(WaitFor([&] { return ListNames() == std::vector<std::string>{"large.jpg"}; }, kDeadlineMs))
        << "the list still shows a.jpg";
    EXPECT_EQ(view_->OpenFolder(), protector);
}

}  // namespace
