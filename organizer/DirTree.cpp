/*
 * Shows the organizer's three roots (photo folders, Photo Protector, music folders) and their
 * folder trees, with each item holding its path and category in data roles. Folder walks into a
 * FolderTreeListing run through RunOnWorker. Rebuild builds the tree anew, RefreshAll and
 * FollowFolder merge a fresh walk in place, and items are sorted by the listing's order index.
 * Folders start with a plain picture that changes as CAlbumFolderChecks answers reach
 * TakeAlbumAnswers. Selecting an item sends the parent view UM_OPEN_FOLDER, and menu and key
 * commands go through OnCommand, where handlers set with SetCommandHandler come before the
 * built-in actions.
 */
#include "organizer/DirTree.h"

#include "core/files/FolderListing.h"
#include "core/files/LogFile.h"
#include "core/files/PathUtils.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/ResString.h"
#include "core/files/SharedRegistryKey.h"
#include "core/formats/MediaTypes.h"
#include "core/formats/SkinArchive.h"
#include "core/ui/ImageButton.h"
#include "core/ui/ShellFileOperation.h"
#include "core/ui/WorkerRun.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/AlbumFolderChecks.h"
#include "organizer/FolderTreeListing.h"
#include "organizer/OrgMenuStrings.h"
#include "organizer/OrgViewStrings.h"
#include "organizer/PasteFit.h"
#include "organizer/ZeldeskIni.h"
#include "platform/CaseFold.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"

#include <QClipboard>
#include <algorithm>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <sys/stat.h>

namespace {

constexpr const char* kModuleName = "DirTree";
constexpr int kMaxNewFolderNumber = 999;

// Writes the module name and the given source line to the log; callers pass __LINE__.
void LogTreeFailure(int line) {
    AppendLogLine("%s in %d lines is error.", kModuleName, line);
}

// Returns an empty path for a null item, so callers may pass currentItem() when nothing is
// selected.
std::string PathOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, CDirTree::kPathRole).toString().toStdString() : std::string();
}

// The paths of the item and of every item below it.
void BranchPaths(const QTreeWidgetItem* item, std::vector<std::string>& into) {
    // Depth first: the item's own path comes before its descendants'. FollowFolder counts these
    // paths against a fresh listing.
    into.push_back(PathOf(item));
    for (int i = 0; i < item->childCount(); ++i)
        BranchPaths(item->child(i), into);
}

}  // namespace

// The album checker takes the tree as its context, so answers reach TakeAlbumAnswers on the tree's
// thread. With no edit triggers, a label edit starts only through editItem in StartRename, and its
// end arrives as itemChanged to FinishRename.
CDirTree::CDirTree(CSkinArchive* skin, QWidget* parent)
    : QTreeWidget(parent), m_skin(skin),
      m_albumChecks(std::make_unique<CAlbumFolderChecks>(
          *this, [this](const CAlbumFolderChecks::Answers& answers) { TakeAlbumAnswers(answers); })) {
    zel::RegisterOrgViewStrings();
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    connect(this, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { FinishRename(item); });
}

// A shown Protector root leaves no registry value. A hidden one, with the tree built, writes "1",
// which Rebuild reads back. A tree never built writes nothing.
CDirTree::~CDirTree() {
    // The hidden Photo Protector stays hidden at the next start.
    if (m_protectorItem)
        DeleteRegValue(HKEY_LOCAL_MACHINE, kSharedKeyPath, "hidepp");
    else if (m_organizerItem)
        WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "hidepp", "1");
}

// Only the names of the direct subfolders; a folder that cannot be listed gives an empty list.
std::vector<std::string> CDirTree::SubFolders(const std::string& folder) {
    std::vector<std::string> names;
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries))
        return names;
    for (const FolderEntry& entry : entries)
        if (entry.kind == EntryKind::Folder)
            names.push_back(entry.name);
    return names;
}

// Reads each of the thirteen skin pictures the tree uses and passes it through
// MaskSkinTransparent. A missing skin or picture leaves that name out, and SetPictures then builds
// the icon without it.
CDirTree::IconPictures CDirTree::ReadIcons(CSkinArchive* skin) {
    IconPictures pictures;
    if (!skin)
        return pictures;
    for (const char* name : {"list_f3o", "list_f1", "list_f1o", "list_f2", "list_f2u", "list_f2uo",
                             "list_f4", "list_f4o", "list_a1", "list_a1o", "list_a2", "list_a2o",
                             "list_f3"}) {
        const QImage picture = skin->LoadSkinImage(std::string("bkimage\\") + name + ".bmp");
        if (!picture.isNull())
            pictures[name] = MaskSkinTransparent(picture);
    }
    return pictures;
}

void CDirTree::SetIcons(const IconPictures& pictures) {
    m_icons.clear();
    for (const auto& [name, picture] : pictures)
        m_icons[name] = QPixmap::fromImage(picture);
}

// Reads the skin the first time, or again if no picture loaded before.
void CDirTree::LoadIcons() {
    if (m_icons.empty())
        SetIcons(ReadIcons(m_skin));
}

// Roots get fixed pictures. The Protector's picture depends on the login, and when logged out it
// uses one picture for both states.
void CDirTree::UpdateIcon(QTreeWidgetItem* item) {
    if (item == m_organizerItem) {
        SetPictures(item, "list_f1", "list_f1o");
    } else if (item == m_protectorItem) {
        if (LoggedIn())
            SetPictures(item, "list_f2u", "list_f2uo");
        else
            SetPictures(item, "list_f2", "list_f2");
    } else if (item == m_musicItem) {
        SetPictures(item, "list_f4", "list_f4o");
    } else {
        // A folder shows the plain picture until a worker has found a photo (or music) in it.
        if (item->data(0, kPictureRole).isNull())
            SetPictures(item, "list_f3", "list_f3o");
        // Asked on every call, so each refresh checks the folder again; the answer arrives later
        // through TakeAlbumAnswers.
        m_albumChecks->Ask(PathOf(item), item->data(0, kCategoryRole).toInt());
    }
}

void CDirTree::FolderContentsChanged(const std::string& folder) {
    QTreeWidgetItem* item = ItemOfPath(folder);
    // A root's picture says which root it is, never what it holds.
    if (item && !IsRoot(item))
        m_albumChecks->Ask(folder, item->data(0, kCategoryRole).toInt());
}

// The normal picture's name, stored in kPictureRole, is both this early-out (setting the same
// picture twice costs nothing) and what UpdateIcon and TakeAlbumAnswers compare against. A name
// missing from m_icons leaves that state of the icon empty.
void CDirTree::SetPictures(QTreeWidgetItem* item, const std::string& normal, const std::string& selected) {
    const QString name = QString::fromStdString(normal);
    if (item->data(0, kPictureRole).toString() == name)
        return;
    QIcon icon;
    if (auto found = m_icons.find(normal); found != m_icons.end())
        icon.addPixmap(found->second, QIcon::Normal);
    if (auto found = m_icons.find(selected); found != m_icons.end())
        icon.addPixmap(found->second, QIcon::Selected);
    // Never taken for the end of a label edit under way.
    const bool blocked = blockSignals(true);
    item->setData(0, kPictureRole, name);
    item->setIcon(0, icon);
    blockSignals(blocked);
}

void CDirTree::TakeAlbumAnswers(const std::vector<std::pair<std::string, bool>>& answers) {
    // One walk maps each non-root path to its item, so a batch costs one pass over the tree plus
    // one lookup per answer.
    std::map<QString, QTreeWidgetItem*> folders;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (!IsRoot(*it))
            folders.emplace((*it)->data(0, kPathRole).toString(), *it);
    bool captionChanged = false;
    for (const auto& [folder, album] : answers) {
        const auto found = folders.find(QString::fromStdString(folder));
        if (found == folders.end())
            continue;  // gone meanwhile
        QTreeWidgetItem* item = found->second;
        const QString before = item->data(0, kPictureRole).toString();
        // A music folder (category 2) that is an album gets list_a2 and any other album gets
        // list_a1. A folder that is not an album gets list_f3. The selected picture adds "o", e.g.
        // list_a1 and list_a1o.
        const std::string normal = !album ? "list_f3" : item->data(0, kCategoryRole).toInt() == 2 ? "list_a2" : "list_a1";
        SetPictures(item, normal, normal + "o");
        // Only a change to the open folder's picture needs the caption redrawn.
        captionChanged |= item == currentItem() && item->data(0, kPictureRole).toString() != before;
    }
    // The caption above the file list shows the open folder's picture.
    if (captionChanged && parentWidget())
        parentWidget()->update();
}

// Folders are made editable and roots are not. Callers pass the parent's category, and UpdateIcon
// queues the album check.
QTreeWidgetItem* CDirTree::AddNode(QTreeWidgetItem* parent, const std::string& path, int category) {
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, QString::fromStdString(LastPathComponent(path)));
    item->setData(0, kPathRole, QString::fromStdString(path));
    item->setData(0, kCategoryRole, category);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    UpdateIcon(item);
    return item;
}

// No picture here: callers run UpdateIcon once the root pointers are set, because UpdateIcon tells
// roots apart by those pointers. A negative `at` appends.
QTreeWidgetItem* CDirTree::AddRoot(uint32_t textId, const std::string& path, int category, int at) {
    auto* item = new QTreeWidgetItem();
    item->setText(0, QString::fromStdString(LoadResString(textId)));
    item->setData(0, kPathRole, QString::fromStdString(path));
    item->setData(0, kCategoryRole, category);
    if (at < 0)
        addTopLevelItem(item);
    else
        insertTopLevelItem(at, item);
    return item;
}

// Walks the disk on the calling thread, then merges the result like any other listing.
void CDirTree::FillFromDisk(QTreeWidgetItem* item, bool orderFileFirst) {
    FolderTreeListing listing;
    ListFolderTree(PathOf(item), orderFileFirst, listing);
    FillFrom(item, listing);
}

void CDirTree::FillFrom(QTreeWidgetItem* item, const FolderTreeListing& listing) {
    // Adds each listed subfolder that is not already a child and fills its branch. A child that
    // was already there is not descended into; RefreshNode does that itself.
    const std::string folder = PathOf(item);
    const int category = item->data(0, kCategoryRole).toInt();
    for (const std::string& name : listing.SubfoldersOf(folder)) {
        const std::string path = folder + "/" + name;
        bool known = false;
        for (int i = 0; i < item->childCount() && !known; ++i)
            known = PathOf(item->child(i)) == path;
        if (known)
            continue;
        FillFrom(AddNode(item, path, category), listing);
    }
}

void CDirTree::SortChildren(QTreeWidgetItem* item, const FolderTreeListing& listing) {
    const int count = item->childCount();
    if (count == 0)
        return;
    struct Child {
        int index;
        QTreeWidgetItem* item;
        bool open;  // taken out of the tree, an item forgets that the user opened it
    };
    std::vector<Child> children;
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* child = item->child(i);
        children.push_back({listing.OrderIndexOf(PathOf(child)), child, child->isExpanded()});
    }
    // Stable, so children with equal order indices keep their current order.
    std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) { return a.index < b.index; });
    // Every child is taken out and put back in order, with signals blocked so the moves fire no
    // selection changes. Each child's own subtree is sorted once it is back.
    const bool blocked = blockSignals(true);
    item->takeChildren();
    for (const Child& child : children) {
        item->addChild(child.item);
        child.item->setExpanded(child.open);
        SortChildren(child.item, listing);
    }
    blockSignals(blocked);
}

// Copies of the root paths go into the lambda, so it reads no member of the tree while it runs.
// The listing is filled by reference and returned after RunOnWorker. The Protector is walked, with
// the order-file flag set, only when asked for.
FolderTreeListing CDirTree::ListRoots(bool withProtector) const {
    // Walked on a worker: the window answers while a Folder-Album of many folders is read.
    FolderTreeListing listing;
    RunOnWorker([&, organizer = m_roots.organizer, music = m_roots.music, protector = m_roots.protector] {
        ListFolderTree(organizer, false, listing);
        ListFolderTree(music, false, listing);
        if (withProtector)
            ListFolderTree(protector, true, listing);
    });
    return listing;
}

void CDirTree::Rebuild() {
    // The Protector root is shown unless the registry value is "1". Its folders are listed only
    // when it is shown and logged in.
    const bool protectorShown = ReadRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "hidepp") != "1";
    const FolderTreeListing listing = ListRoots(protectorShown && LoggedIn());
    // m_rebuilding keeps OnSelectionChanged from opening folders of the half-built tree. The final
    // setCurrentItem comes after it is cleared, so that selection opens the photo root.
    m_rebuilding = true;
    const bool blocked = blockSignals(true);
    clear();
    // clear() deleted every item, so each pointer into the tree is reset before anything reads it.
    m_organizerItem = m_protectorItem = m_musicItem = m_current = nullptr;
    LoadIcons();
    m_remembered = m_roots.organizer;
    // Categories are 0 for the photo root, 1 for the Protector and 2 for music, and every folder
    // inherits its root's.
    m_organizerItem = AddRoot(57833, m_roots.organizer, 0, -1);
    if (protectorShown)
        m_protectorItem = AddRoot(57834, m_roots.protector, 1, -1);
    m_musicItem = AddRoot(57835, m_roots.music, 2, -1);
    for (QTreeWidgetItem* root : {m_organizerItem, m_protectorItem, m_musicItem})
        if (root)
            UpdateIcon(root);
    FillFrom(m_organizerItem, listing);
    FillFrom(m_musicItem, listing);
    if (m_protectorItem && LoggedIn())
        FillFrom(m_protectorItem, listing);
    SortChildren(m_organizerItem, listing);
    SortChildren(m_musicItem, listing);
    blockSignals(blocked);
    m_rebuilding = false;
    setCurrentItem(m_organizerItem);
}

void CDirTree::RefreshNode(QTreeWidgetItem* item, const FolderTreeListing& listing) {
    // Walks backwards so that taking child i out shifts only children already visited. A child
    // missing from the listing is deleted with its branch; one still listed gets its picture
    // checked again and is merged in turn.
    for (int i = item->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* child = item->child(i);
        if (listing.Holds(PathOf(child))) {
            UpdateIcon(child);
            RefreshNode(child, listing);
        } else {
            if (m_current == child || m_current == nullptr)
                m_current = nullptr;
            delete item->takeChild(i);
        }
    }
    // New subfolders are added after the removals, at the end; the caller's SortChildren puts them
    // in place.
    FillFrom(item, listing);
    if (!IsRoot(item))
        UpdateIcon(item);
}

void CDirTree::RefreshAll() {
    // Signals stay blocked through the merge and the sort, so deleted or moved items emit no
    // selection change; the selection is repaired by path afterwards.
    const FolderTreeListing listing = ListRoots(m_protectorItem && LoggedIn());
    const bool blocked = blockSignals(true);
    // Taken before the merge, since the merge may delete the current item.
    const std::string selected = PathOf(currentItem());
    for (QTreeWidgetItem* root : {m_organizerItem, m_musicItem})
        if (root)
            RefreshNode(root, listing);
    if (m_protectorItem && LoggedIn())
        RefreshNode(m_protectorItem, listing);
    else if (m_protectorItem)
        // Locked: its folders hold ciphered files only, and opening one must write nothing there.
        qDeleteAll(m_protectorItem->takeChildren());
    // Roots get their pictures set again here, so a login or logout shows in the Protector's
    // picture.
    for (QTreeWidgetItem* root : {m_organizerItem, m_protectorItem, m_musicItem})
        if (root) {
            UpdateIcon(root);
            SortChildren(root, listing);
        }
    const bool moved = KeepSelection(selected);
    blockSignals(blocked);
    // The folder list is told only when the selection had to move to a surviving folder, because
    // the blocked signal never reached it.
    if (moved)
        OnSelectionChanged();
    viewport()->update();
}

bool CDirTree::KeepSelection(const std::string& selected) {
    QTreeWidgetItem* again = ItemOfPath(selected);
    // The open folder went (deleted here or by another program): its nearest folder that is
    // still there takes over, and the list follows it rather than showing a folder that is gone.
    QTreeWidgetItem* survivor = again || selected.empty() ? nullptr : NearestExistingItem(selected);
    if (QTreeWidgetItem* chosen = again ? again : survivor)
        setCurrentItem(chosen);
    m_current = currentItem();
    // True only when the selection fell back to another folder, not when the same path was found
    // again.
    return survivor != nullptr;
}

// Compares the folder's direct children with the given full paths, in any order; the vector is
// taken by value so it can be sorted. An unknown folder, or a different count, gives false at
// once.
bool CDirTree::ShowsFolders(const std::string& folder, std::vector<std::string> subfolders) const {
    const QTreeWidgetItem* item = ItemOfPath(folder);
    if (!item || item->childCount() != static_cast<int>(subfolders.size()))
        return false;
    std::vector<std::string> shown;
    for (int i = 0; i < item->childCount(); ++i)
        shown.push_back(PathOf(item->child(i)));
    std::sort(shown.begin(), shown.end());
    std::sort(subfolders.begin(), subfolders.end());
    return shown == subfolders;
}

bool CDirTree::FollowFolder(const std::string& folder) {
    QTreeWidgetItem* item = ItemOfPath(folder);
    // The locked Photo Protector shows no folders.
    const bool protector = item && item->data(0, kCategoryRole).toInt() == kCategoryProtectorPhotos;
    if (!item || (protector && !LoggedIn()))
        return false;
    FolderTreeListing listing;
    // Its folders stand in its order file's order, as a refresh puts them.
    RunOnWorker([&] { ListFolderTree(folder, protector, listing); });
    // The tree may have been made anew while the walk ran.
    item = ItemOfPath(folder);
    if (!item || !listing.Holds(folder))
        return false;
    std::vector<std::string> shown;
    BranchPaths(item, shown);
    size_t stayed = 0;
    for (const std::string& path : shown)
        stayed += listing.Holds(path) ? 1 : 0;
    // `went` means some path of the shown branch is missing from the listing. `came` means the
    // listing has more subfolders than paths that stayed. With the folder and two children all
    // still listed, stayed is 3, went is false, and came holds only if the listing's subfolders
    // number more than 3.
    const bool went = stayed < shown.size(), came = stayed < listing.subfolders.size();
    // Nothing gone and nothing new: the tree is left alone, and false tells the caller that
    // nothing was refreshed.
    if (!went && !came)
        return false;
    const bool blocked = blockSignals(true);
    // KeepSelection later finds this path again or falls back to the nearest folder that is still
    // there.
    const std::string selected = PathOf(currentItem());
    RefreshNode(item, listing);
    SortChildren(item, listing);
    // What came shows below the folder it came into.
    if (came)
        item->setExpanded(true);
    const bool moved = KeepSelection(selected);
    blockSignals(blocked);
    if (moved)
        OnSelectionChanged();
    viewport()->update();
    return true;
}

// Strips one path component at a time until an item matches. For /a/b/c it tries /a/b/c, /a/b and
// /a, stops at the leading slash and returns the photo root, which is null before Rebuild.
QTreeWidgetItem* CDirTree::NearestExistingItem(std::string path) const {
    while (!path.empty()) {
        if (QTreeWidgetItem* item = ItemOfPath(path))
            return item;
        const size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
            break;
        path.resize(slash);
    }
    return m_organizerItem;
}

bool CDirTree::IsRoot(const QTreeWidgetItem* item) const {
    return item && item->parent() == nullptr;
}

// A linear walk comparing exact path strings: the first match wins, and an empty path matches
// nothing.
QTreeWidgetItem* CDirTree::ItemOfPath(const std::string& path) const {
    if (path.empty())
        return nullptr;
    const QString wanted = QString::fromStdString(path);
    for (QTreeWidgetItemIterator it(const_cast<CDirTree*>(this)); *it; ++it)
        if ((*it)->data(0, kPathRole).toString() == wanted)
            return *it;
    return nullptr;
}

bool CDirTree::SelectSampleAlbum() {
    // The unpacking names the sample folders on disk in English, whatever language the words are in.
    const std::string path = m_roots.organizer + "/Sample Folder 1/Sample Album 1";
    QTreeWidgetItem* album = ItemOfPath(path);
    // Expands the photo root and each of its direct children, so the album two levels down is
    // visible before it is selected.
    if (!album || !m_organizerItem)
        return false;
    for (int i = 0; i < m_organizerItem->childCount(); ++i)
        m_organizerItem->child(i)->setExpanded(true);
    m_organizerItem->setExpanded(true);
    setCurrentItem(album);
    return true;
}

// m_remembered takes the path even when no item is found. The search looks at the current item's
// children first, then the whole tree, then re-reads the parent's branch.
void CDirTree::GotoFolder(const std::string& path) {
    m_remembered = path;
    QTreeWidgetItem* selected = currentItem();
    if (!selected)
        return;
    QTreeWidgetItem* target = nullptr;
    for (int i = 0; i < selected->childCount() && !target; ++i)
        if (PathOf(selected->child(i)) == path)
            target = selected->child(i);
    if (!target)
        target = ItemOfPath(path);
    // Made since the tree last looked (a double-click on the list's row of a folder another
    // program made, which the tree has not taken in yet): its parent's branch is read again.
    if (const size_t slash = path.find_last_of('/'); !target && slash != std::string::npos && slash > 0 &&
                                                     FollowFolder(path.substr(0, slash)))
        target = ItemOfPath(path);
    if (!target)
        return;
    // The item that was current before the jump is the one expanded, so moving into a child leaves
    // its parent open.
    if (QTreeWidgetItem* parent = currentItem())
        parent->setExpanded(true);
    setCurrentItem(target);
}

// Rewrites the path of every item and every root that begins with oldPrefix, comparing characters
// only.
void CDirTree::ReplaceRootPrefix(const std::string& oldPrefix, const std::string& newPrefix) {
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        std::string path = PathOf(*it);
        if (path.compare(0, oldPrefix.size(), oldPrefix) == 0)
            (*it)->setData(0, kPathRole, QString::fromStdString(newPrefix + path.substr(oldPrefix.size())));
    }
    auto swap = [&](std::string& root) {
        if (root.compare(0, oldPrefix.size(), oldPrefix) == 0)
            root = newPrefix + root.substr(oldPrefix.size());
    };
    swap(m_roots.organizer);
    swap(m_roots.protector);
    swap(m_roots.music);
}

// With no selection the photo root stands in; with no tree at all the result is empty.
std::string CDirTree::GetCurrentPath() const {
    QTreeWidgetItem* item = currentItem() ? currentItem() : m_organizerItem;
    return PathOf(item);
}

int CDirTree::GetCurrentCategory() const {
    QTreeWidgetItem* item = currentItem() ? currentItem() : m_organizerItem;
    // Category 0 when there is no item.
    return item ? item->data(0, kCategoryRole).toInt() : 0;
}

std::string CDirTree::GetCurrentItemText() const {
    QTreeWidgetItem* item = currentItem() ? currentItem() : m_organizerItem;
    return item ? item->text(0).toStdString() : std::string();
}

void CDirTree::DrawFolderCaption(QPainter& painter, int x, int y, int width, int height) const {
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return;
    // The label's text depends only on whether the open folder is a music one (category 2).
    const int category = item->data(0, kCategoryRole).toInt();
    const QString label = QString::fromStdString(LoadResString(category == 2 ? 57735 : 57736));
    const FolderCaptionPlaces places = PlaceFolderCaption(painter.fontMetrics(), label, x, y, width, height);
    painter.drawText(places.label, Qt::AlignLeft | Qt::AlignVCenter, label);
    // The caption uses the icon's selected picture, the "o" one SetPictures added, at 16 by 16.
    const QPixmap picture = item->icon(0).pixmap(QSize(16, 16), QIcon::Selected);
    if (!picture.isNull())
        painter.drawPixmap(places.icon, picture);
    painter.drawText(places.name, Qt::AlignLeft | Qt::AlignVCenter, item->text(0));
}

// The label gets its text width plus 4, at least 75. The 16-pixel icon follows it, centred
// vertically, and the name starts 20 pixels after the label with the rest of the width. Example: a
// 50-pixel label gives 75, so in a 200-wide, 24-high area at x 0 the icon sits at (75, 4) and the
// name at 95 with width 105.
FolderCaptionPlaces PlaceFolderCaption(const QFontMetrics& metrics, const QString& label, int x, int y, int width,
                                       int height) {
    constexpr int kLeastLabelWidth = 75, kIconSide = 16, kIconRoom = 20;
    const int labelWidth = std::max(kLeastLabelWidth, metrics.horizontalAdvance(label) + 4);
    FolderCaptionPlaces places;
    places.label = QRect(x, y, labelWidth, height);
    places.icon = QPoint(x + labelWidth, y + (height - kIconSide) / 2);
    places.name = QRect(x + labelWidth + kIconRoom, y, std::max(0, width - labelWidth - kIconRoom), height);
    return places;
}

void CDirTree::OnSelectionChanged() {
    // Rebuild changes the selection while the tree is half made; those changes are ignored.
    if (m_rebuilding)
        return;
    QTreeWidgetItem* item = currentItem();
    m_current = item;
    if (!item)
        return;
    const std::string path = PathOf(item);
    // The Protector root itself is never remembered as the place to return to.
    if (item != m_protectorItem)
        m_remembered = path;
    if (QWidget* view = parentWidget()) {
        // The path pointer points into a local string and stays valid only until this method
        // returns.
        platform::SendUserMessage(view, UM_OPEN_FOLDER,
                                  static_cast<WPARAM>(item->data(0, kCategoryRole).toInt()),
                                  reinterpret_cast<LPARAM>(path.c_str()));
        platform::PostUserMessage(view, UM_REFRESH_PREVIEW);
    }
}

// An empty handler counts as none, and OnCommand then falls back to its own case.
void CDirTree::SetCommandHandler(int command, std::function<void()> handler) {
    m_handlers[command] = std::move(handler);
}

void CDirTree::OnCommand(int command) {
    // A registered handler replaces the built-in action for that command.
    if (auto handler = m_handlers.find(command); handler != m_handlers.end() && handler->second) {
        handler->second();
        return;
    }
    switch (command) {
    case kRefresh:
        if (parentWidget())
            platform::PostUserMessage(parentWidget(), WM_COMMAND, 1843);
        break;
    case kAddNewFolder: AddNewFolder(); break;
    case kRename: StartRename(); break;
    case kDelete: DeleteFolder(); break;
    case kHideProtector: HideProtector(); break;
    case kUnhideProtector: UnhideProtector(); break;
    default: break;
    }
}

void CDirTree::AddNewFolder() {
    QTreeWidgetItem* item = m_current ? m_current : currentItem();
    if (!item) {
        LogTreeFailure(__LINE__);
        return;
    }
    m_current = item;
    // Category 1 is the Protector; while logged out, nothing is made in it.
    if (item->data(0, kCategoryRole).toInt() == 1 && !LoggedIn()) {
        zel::ZelMessageBox(this, LoadResString(57722), LoadResString(57810), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::string parent = PathOf(item);
    // The parent is made first in case it is missing; if that fails, no candidate below can be
    // made either.
    TrimRightChars(parent, '/');
    mkdir(parent.c_str(), 0777);
    const std::string name = LoadResString(57836);
    std::string made;
    // The name itself first, then the name with _2 up to _999.
    for (int n = 1; n <= kMaxNewFolderNumber && made.empty(); ++n) {
        // n 1 gives the bare name, n 2 gives name_2, and so on. A candidate is used only when
        // nothing of that name exists and mkdir succeeds; after 999 the method gives up without a
        // message.
        const std::string candidate = parent + "/" + name + (n == 1 ? "" : "_" + std::to_string(n));
        struct stat status {};
        if (lstat(candidate.c_str(), &status) != 0 && mkdir(candidate.c_str(), 0777) == 0)
            made = candidate;
    }
    if (made.empty())
        return;
    // The new folder is selected and its label opened for editing at once, and the view is told
    // the tree changed.
    QTreeWidgetItem* node = AddNode(item, made, item->data(0, kCategoryRole).toInt());
    item->setExpanded(true);
    setCurrentItem(node);
    StartRename();
    if (parentWidget())
        platform::PostUserMessage(parentWidget(), UM_TREE_CHANGED);
}

void CDirTree::StartRename() {
    // Roots cannot be renamed. m_renaming holds the path so that FinishRename reacts only to this
    // item's edit.
    QTreeWidgetItem* item = m_current ? m_current : currentItem();
    if (!item || IsRoot(item))
        return;
    m_renaming = PathOf(item);
    editItem(item, 0);
}

void CDirTree::FinishRename(QTreeWidgetItem* item) {
    // Any other itemChanged is ignored, as is a second one after the edit was already handled.
    if (m_renaming.empty() || PathOf(item) != m_renaming)
        return;
    const std::string oldPath = m_renaming;
    // Cleared first, so that the setText calls below cannot start the rename again.
    m_renaming.clear();
    std::string name = item->text(0).toStdString();
    const std::string oldName = LastPathComponent(oldPath);
    // The tree sets the text itself once the folder has its new name.
    const bool blocked = blockSignals(true);
    item->setText(0, QString::fromStdString(oldName));
    blockSignals(blocked);
    // Trailing spaces and dots are dropped, e.g. "Trip. " becomes "Trip". A name left empty, or
    // unchanged, does nothing.
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    if (name.empty() || name == oldName)
        return;
    if (name.find_first_of("\\/") != std::string::npos) {
        zel::ZelMessageBox(this, LoadResString(57737), LoadResString(57810), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::string newPath = GetParentFolder(oldPath) + name;
    CShellFileOperation rename;
    rename.SetOwner(this);
    rename.SetFlags(platform::FOF_NOCONFIRMMKDIR | platform::FOF_SILENT);
    rename.AddFile(false, oldPath);
    rename.AddFile(true, newPath);
    // The item is updated only when the shell operation succeeded and the new folder exists;
    // otherwise it keeps the old name restored above.
    if (rename.Rename() != 0 || !IsTreeFolder(newPath))
        return;
    const bool blockedAgain = blockSignals(true);
    // The children hold the old paths, so the branch is read again under the new one, with the
    // order file first.
    qDeleteAll(item->takeChildren());
    item->setData(0, kPathRole, QString::fromStdString(newPath));
    item->setText(0, QString::fromStdString(name));
    FillFromDisk(item, true);
    blockSignals(blockedAgain);
    // Clearing and then setting the selection makes OnSelectionChanged run, so the list opens the
    // folder under its new path.
    setCurrentItem(nullptr);
    setCurrentItem(item);
}

void CDirTree::DeleteFolder() {
    QTreeWidgetItem* item = m_current ? m_current : currentItem();
    if (!item) {
        LogTreeFailure(__LINE__);
        return;
    }
    if (IsRoot(item)) {
        zel::ZelMessageBox(this, LoadResString(57733), LoadResString(57810), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::string path = PathOf(item);
    CShellFileOperation remove;
    remove.SetOwner(this);
    // Sent to the recycle bin where possible, and the user may still cancel.
    remove.SetFlags(platform::FOF_ALLOWUNDO);
    remove.AddFile(false, path);
    const int result = remove.Delete();
    if (result != 0) {
        LogTreeFailure(__LINE__);
        return;
    }
    if (IsTreeFolder(path))
        return;  // the user kept it
    QTreeWidgetItem* parent = item->parent();
    // m_current is cleared before the item is deleted, and the parent becomes the open folder.
    m_current = nullptr;
    delete item;
    setCurrentItem(parent);
    if (parentWidget())
        platform::PostUserMessage(parentWidget(), UM_TREE_CHANGED);
}

void CDirTree::HideProtector() {
    if (!m_protectorItem)
        return;
    zel::ZelMessageBox(this, LoadResString(57734), LoadResString(57812), MB_OK | MB_ICONINFORMATION);
    // Both the clicked item and the selection may be the Protector root, and m_current must not
    // point at it once it is deleted.
    if (currentItem() == m_protectorItem || m_current == m_protectorItem)
        m_current = nullptr;
    delete m_protectorItem;
    m_protectorItem = nullptr;
}

void CDirTree::UnhideProtector() {
    if (m_protectorItem)
        return;
    // Put back right after the photo root, or first when there is none. Its folders are read only
    // when logged in.
    const int at = m_organizerItem ? indexOfTopLevelItem(m_organizerItem) + 1 : 0;
    m_protectorItem = AddRoot(57834, m_roots.protector, 1, at);
    UpdateIcon(m_protectorItem);
    if (LoggedIn())
        FillFromDisk(m_protectorItem, true);
}

QMenu* CDirTree::BuildContextMenu(QTreeWidgetItem* item) {
    // m_current becomes the clicked item, which the commands act on; null means the click hit
    // empty space.
    m_current = item;
    auto* menu = new QMenu(this);
    auto add = [&](const char* text, int command, bool enabled = true) {
        QAction* action = menu->addAction(zel::OrgMenuText(text), this, [this, command] { OnCommand(command); });
        action->setEnabled(enabled);
    };
    // Empty space offers only Unhide, and only while the Protector is hidden; otherwise there is
    // no menu.
    if (!item) {
        if (m_protectorItem) {
            delete menu;
            return nullptr;
        }
        add("Unhide Photo Protector", kUnhideProtector);
    } else if (item == m_protectorItem && !LoggedIn()) {
        add("Hide Photo Protector", kHideProtector);
        add("Login Photo Protector", kLoginProtector);
    } else {
        const bool root = IsRoot(item);
        add("Refresh", kRefresh);
        menu->addSeparator();
        add("Add New Folder", kAddNewFolder);
        menu->addSeparator();
        // Clipboard commands are enabled only when the view registered a handler for them. Cut is
        // also disabled on roots, and Paste needs clipboard contents that fit the item's category.
        add("Cut", kCut, !root && m_handlers.count(kCut));
        add("Copy", kCopy, m_handlers.count(kCopy) > 0);
        add("Copy to Desktop", kCopyToDesktop, m_handlers.count(kCopyToDesktop) > 0);
        add("Paste", kPaste,
            m_handlers.count(kPaste) > 0 &&
                CanPasteInto(QGuiApplication::clipboard()->mimeData(), item->data(0, kCategoryRole).toInt()));
        menu->addSeparator();
        add("Rename", kRename, !root);
        menu->addSeparator();
        add("Delete", kDelete, !root);
        if (item == m_protectorItem) {
            menu->addSeparator();
            add("Hide Photo Protector", kHideProtector);
            add("Logout Photo Protector", kLogoutProtector);
        }
    }
    // Owned by the caller; contextMenuEvent deletes it after exec.
    return menu;
}

void CDirTree::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(BuildContextMenu(itemAt(event->pos())));
    if (menu)
        menu->exec(event->globalPos());
}

void CDirTree::keyPressEvent(QKeyEvent* event) {
    QTreeWidgetItem* item = currentItem();
    // While a label is being edited, every key goes to the editor.
    if (item && state() != QAbstractItemView::EditingState) {
        m_current = item;
        const bool root = IsRoot(item);
        // These keys are handled without looking at modifiers. On a root, F2, Delete and X are
        // taken and do nothing.
        switch (event->key()) {
        case Qt::Key_F2: if (!root) StartRename(); return;
        case Qt::Key_Delete: if (!root) OnCommand(kDelete); return;
        case Qt::Key_C: OnCommand(kCopy); return;
        case Qt::Key_V: OnCommand(kPaste); return;
        case Qt::Key_X: if (!root) OnCommand(kCut); return;
        default: break;
        }
    }
    QTreeWidget::keyPressEvent(event);
}
