#pragma once
// What the user does to the files of the shown folder in the file list: the context menu
// (Album View, Edit, Open, Open With, Refresh, Rename, Cut, Copy, Paste, Delete, Select All,
// Copy to Desktop, Show EXIF, Properties), its keys, the Description cell, files dropped from
// the file manager, rows dragged out to it, and the clipboard. It watches the list from
// outside (an event filter), so the list itself stays about showing rows.

#include <QObject>
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

#include "core/ui/OpenWith.h"
#include "organizer/FileClipboard.h"

class CFileList;
class CFileItem;
class QLineEdit;
class QMenu;
class QMimeData;

class CFileListActions : public QObject {
public:
    struct Context {
        QWidget* view = nullptr;  // the organizer view: commands and notices go there
        std::function<bool()> loggedIn;
        std::string protectorDir;
    };
    CFileListActions(CFileList& list, Context context);

    // Menu commands, by the ids of the list's menu.
    enum Command : int {
        kCopy = 32776,
        kPaste = 32777,
        kDelete = 32778,
        kRename = 32779,
        kEditPhoto = 32782,
        kSelectAll = 32810,
        kCut = 32811,
        kCopyToDesktop = 32812,
        kRefresh = 32815,
        kShowExif = 32826,
        kProperties = 32827,
        kAlbumView = 32828,
        kOpen = 32829,
    };
    void OnCommand(int command);
    // Builds the context menu for the current selection (the caller runs and deletes it).
    QMenu* BuildContextMenu();

    // The import of files into the shown folder, from a drop or a paste: category checks,
    // one copy or move, the new rows selected at `position` (a row number; -1 after the last
    // row). Answers the paths that arrived.
    std::vector<std::string> DropFiles(const std::vector<std::string>& paths, bool copy, int position = -1);
    // Reads the data's files; with `cutPaste` the clipboard is cleared after a cut arrived.
    void ImportMimeData(const QMimeData* data, bool copy, bool cutPaste, int position = -1);

    // The selected rows' paths, each photo followed by its album page file when there is one.
    std::vector<std::string> SelectedPathsWithPages() const;
    // Paste is possible when any offered path fits the shown folder.
    bool CanPaste(const QMimeData* data) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnContextMenu(QPoint global);
    // Whether the list shows the open Photo Protector, whose photos only this program's own
    // drops and pastes may take (they ask before taking them out of it).
    bool HoldsOpenProtectorItems() const;
    void OnDelete();
    void OnRename();
    // Ends the in-place edit; with `take` the typed name is given to the item.
    void FinishRename(bool take);
    void RenameItem(CFileItem& item, int row, std::string name);
    void OnOpen();
    // A folder is chosen in the tree; a file opens in the desktop's program for its type.
    void OpenPath(const std::string& path);
    void OnCopy(bool cut);
    void CompleteCut();
    void OnPaste();
    void OnCopyToDesktop();
    void OnShowExif();
    void OnProperties();
    void OnDescriptionClick(int row);
    void StartDragOut();
    bool IsProtectorFolder() const;
    std::string FirstSelectedPath() const;
    void PostToView(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0) const;
    void PostCommand(int command) const;

    CFileList& m_list;
    QWidget* m_viewport;
    Context m_context;
    CShellContextMenu m_openWith;  // the menu's Open With items, until the next menu
    QLineEdit* m_renameEdit = nullptr;  // while a name is edited in place
    std::string m_renamePath;
    QPoint m_pressPoint;
    bool m_pressed = false;
    CPendingCut m_cut;  // declared last: it goes first, with its connections into the members above
};
