#pragma once
// CDirTree: the organizer's folder tree. Three fixed roots, "Photo Organizer", "Photo
// Protector" and "Background Music", with every sub-folder below them, siblings in the order
// their parent's order file gives. Choosing a folder shows it in the file list: the tree sends
// the organizer view UM_OPEN_FOLDER with the folder's path (lParam a `const char*` valid for
// the call, wParam the category), never a pointer to one of its items, which the next rebuild
// frees. Walks never follow links to folders, so a link loop cannot make them hang.

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CAlbumFolderChecks;
struct FolderTreeListing;
class CSkinArchive;
class QMenu;
class QPainter;

// Where the parts of the folder caption above the file list stand in a box at (x, y): the label
// ("Photo Files") as wide as its words need, 75 pixels at least, the folder's icon after it, then
// the folder's name in what is left.
struct FolderCaptionPlaces {
    QRect label;
    QPoint icon;
    QRect name;
};
FolderCaptionPlaces PlaceFolderCaption(const QFontMetrics& metrics, const QString& label, int x, int y, int width,
                                       int height);

class CDirTree : public QTreeWidget {
public:
    // Item data roles: the folder path and the category.
    static constexpr int kPathRole = Qt::UserRole;
    static constexpr int kCategoryRole = Qt::UserRole + 1;
    // The skin picture the folder shows ("list_a1" for an album of photos).
    static constexpr int kPictureRole = Qt::UserRole + 2;

    // Commands of the tree's menus.
    enum Command : int {
        kDelete = 32778,
        kAddNewFolder = 32782,
        kRename = 32783,
        kHideProtector = 32805,
        kUnhideProtector = 32806,
        kCut = 32807,
        kCopy = 32808,
        kPaste = 32809,
        kCopyToDesktop = 32813,
        kRefresh = 32815,
        kLogoutProtector = 32816,
        kLoginProtector = 32817,
    };

    struct Roots {
        std::string organizer, protector, music;
    };
    CDirTree(CSkinArchive* skin, QWidget* parent = nullptr);
    ~CDirTree() override;

    void SetRoots(const Roots& roots) { m_roots = roots; }
    // The folder pictures from the skin, ready for SetIcons; safe on any thread, so that a start
    // can read them while it builds its windows. Without them the tree reads them itself.
    using IconPictures = std::map<std::string, QImage>;
    static IconPictures ReadIcons(CSkinArchive* skin);
    void SetIcons(const IconPictures& pictures);
    // The login state decides whether the Photo Protector root shows its folders.
    void SetLoginQuery(std::function<bool()> loggedIn) { m_loggedIn = std::move(loggedIn); }

    // Everything from the disk again; selects the Photo Organizer root.
    void Rebuild();
    // Brings the tree in line with the disk, keeping the selection where it still exists.
    void RefreshAll();
    // First run: opens "Sample Folder 1" and selects "Sample Album 1" in it when they exist.
    bool SelectSampleAlbum();
    // Selects the folder's item (a child of the selected one, or any item of that path). A folder
    // made since the tree last looked is looked for in its parent's folder on the disk.
    void GotoFolder(const std::string& path);
    // Brings the folder's branch in line with the disk: folders another program made in it or
    // took away. The walk runs on a worker; nothing changes when the branch is as the disk is.
    // True when it changed.
    bool FollowFolder(const std::string& folder);
    // The files the folder holds changed (a photo came or went, whatever brought or took it):
    // its picture, and the caption's while it is open, is looked at again on a worker.
    void FolderContentsChanged(const std::string& folder);
    // Whether the folder's item shows these folders below it, and no others.
    bool ShowsFolders(const std::string& folder, std::vector<std::string> subfolders) const;
    void ReplaceRootPrefix(const std::string& oldPrefix, const std::string& newPrefix);

    std::string GetCurrentPath() const;
    int GetCurrentCategory() const;
    std::string GetCurrentItemText() const;
    // The caption above the file list: "Photo Files" or "Music Files", the folder's picture
    // and name.
    void DrawFolderCaption(QPainter& painter, int x, int y, int width, int height) const;

    // Runs a menu command on the current item. Commands other parts of the organizer handle
    // (the clipboard, the Photo Protector login) go to the handler given for them.
    void OnCommand(int command);
    void SetCommandHandler(int command, std::function<void()> handler);
    // The context menu of the item (null: a blank area), whose commands run on it; the caller
    // runs and deletes it. Null when there is nothing to offer.
    QMenu* BuildContextMenu(QTreeWidgetItem* item);

    bool IsProtectorShown() const { return m_protectorItem != nullptr; }
    QTreeWidgetItem* ItemOfPath(const std::string& path) const;
    QTreeWidgetItem* CurrentItem() const { return m_current; }

    // The folders a folder holds, without links to folders; names in listing order.
    static std::vector<std::string> SubFolders(const std::string& folder);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const std::string& path, int category);
    QTreeWidgetItem* AddRoot(uint32_t textId, const std::string& path, int category, int at);
    void FillFromDisk(QTreeWidgetItem* item, bool orderFileFirst);
    // Adds the folders of the listing below the item that it does not show yet.
    void FillFrom(QTreeWidgetItem* item, const FolderTreeListing& listing);
    // The roots' folders, read on a worker.
    FolderTreeListing ListRoots(bool withProtector) const;
    void RefreshNode(QTreeWidgetItem* item, const FolderTreeListing& listing);
    // After the items changed: the selected folder again, else its nearest folder still shown.
    // True when that is another folder, which the list must then follow (OnSelectionChanged).
    bool KeepSelection(const std::string& selected);
    // The item of the path, or of its nearest parent folder that has one (else the Photo
    // Organizer root).
    QTreeWidgetItem* NearestExistingItem(std::string path) const;
    void SortChildren(QTreeWidgetItem* item, const FolderTreeListing& listing);
    // Roots at once; a folder's album picture once a worker has looked into it.
    void UpdateIcon(QTreeWidgetItem* item);
    void SetPictures(QTreeWidgetItem* item, const std::string& normal, const std::string& selected);
    void TakeAlbumAnswers(const std::vector<std::pair<std::string, bool>>& answers);
    void LoadIcons();
    void OnSelectionChanged();
    void AddNewFolder();
    void DeleteFolder();
    void HideProtector();
    void UnhideProtector();
    void StartRename();
    void FinishRename(QTreeWidgetItem* item);
    bool IsRoot(const QTreeWidgetItem* item) const;
    bool LoggedIn() const { return m_loggedIn && m_loggedIn(); }

    CSkinArchive* m_skin;
    Roots m_roots;
    std::function<bool()> m_loggedIn;
    std::map<std::string, QPixmap> m_icons;
    QTreeWidgetItem* m_organizerItem = nullptr;
    QTreeWidgetItem* m_protectorItem = nullptr;
    QTreeWidgetItem* m_musicItem = nullptr;
    QTreeWidgetItem* m_current = nullptr;
    std::string m_remembered;
    std::string m_renaming;  // the path of the folder whose label is being edited
    std::map<int, std::function<void()>> m_handlers;
    bool m_rebuilding = false;
    std::unique_ptr<CAlbumFolderChecks> m_albumChecks;  // last: stopped before anything it reports to
};
