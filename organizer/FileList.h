#pragma once
// CFileList: the organizer's centre pane, one row for every file and sub-folder of the folder
// chosen in the tree, in the folder's Index order. Rows start with their name and Index; their
// pictures and detail columns are made by the thumbnail workers, the rows in view first. A
// header click re-sorts the album and renumbers its Index; four view modes set the picture
// size. What the list has to say goes to its parent, the organizer view, as posted messages.

#include "organizer/FileListModel.h"
#include "organizer/ThumbnailQueue.h"

#include <QTreeView>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CFolderContents;
struct ArrivedItem;
struct RowStatus;
struct RowSyncAsk;
struct RowSyncLook;
class CFileItem;
class CHintLabel;
class CHintPanel;
class CSkinArchive;
class CSortHeaderCtrl;
class QTimer;

class CFileList : public QTreeView {
public:
    // `skin` gives the folder pictures (null: none).
    explicit CFileList(CSkinArchive* skin, QWidget* parent = nullptr);
    ~CFileList() override;

    // The working folders decide which folder picture a sub-folder shows.
    void SetWorkingFolders(const std::string& organizer, const std::string& protector);

    // Shows the folder: saves the order of the one shown before, loads the new one (only its
    // path when `showContents` is false: the locked Photo Protector shows nothing).
    bool FillFolder(const std::string& folder, int category, bool showContents = true);
    // Lets go of the shown folder without saving its order: it has been locked meanwhile (the
    // Photo Protector's logout) and nothing may be written there now.
    void ForgetFolder();
    // Folder contents as they are on disk now: vanished rows go, new entries are appended. When
    // another folder is at the path now, the organizer opens that one as the user would.
    void SyncWithDisk();
    // The same after another program changed the shown folder: read on a worker, and the rows
    // change only when a file came or went (the folder watch calls it; a folder that is gone is
    // the watch's to tell).
    void FollowDisk();
    // Re-reads the row's file when it changed (or always with `force`): its texts and picture
    // are made again. True when the row was refreshed.
    bool UpdateRowColumns(int row, bool force);
    // Index texts and row order from the items.
    void RefreshIndexes();
    void ReplacePathPrefix(const std::string& oldPrefix, const std::string& newPrefix);

    // 0 "File Icons", 1 "Small", 2 "Medium", 3 "Large Thumbnails".
    void ChangeViewMode(int mode);
    int ViewMode() const { return m_nViewMode; }

    // The header click: asks, sorts, renumbers and saves the album's order.
    void OnColumnClick(int column);
    // Moves the rows (in list order) as one block before the row `position` (the row count:
    // to the end), renumbers and saves; the moved rows stay selected.
    bool MoveRows(const std::vector<int>& rows, int position);
    // Saves the Index order of the shown folder; with `tellUser` a failure is shown. True when
    // it was saved.
    bool SaveOrder(bool tellUser);

    // The selection moves one row up (-1) or down (+1), as the arrow keys do.
    void MoveSelection(int delta);
    std::vector<int> SelectedRows() const;
    int FirstSelectedRow() const;
    CFileItem* ItemAt(int row) const { return m_model->ItemAt(row); }
    int RowCount() const { return m_model->RowCount(); }
    int Category() const { return m_nCategory; }
    CFolderContents* Contents() const { return m_pContents.get(); }
    CFileListModel* Model() const { return m_model; }
    CSortHeaderCtrl* SortHeader() const { return m_header; }
    // The first row in view and how many fit; the rows to make are top .. top + page + 1.
    int TopRow() const;
    int RowsPerPage() const;
    // Rows whose picture and texts are made.
    int MadeRows() const;
    bool AllRowsMade() const;
    // Where a drag would put its rows now; -1 while none runs.
    int DropPosition() const { return m_nDropPos; }
    // The row dropped rows go before: the row under the point, or the row count below the last.
    int DropRowAt(QPoint point) const;
    // The black line where rows dropped at the point would go, and its end.
    void ShowDropLine(QPoint point);
    void HideDropLine();
    // Files that arrived in `folder` by a drop or paste become rows at `position` (-1: after
    // the last row) in the Index order, saved, and are the selection. When the list shows
    // another folder by then, its rows and order stay as they are.
    void InsertArrivedFiles(const std::string& folder, const std::vector<std::string>& paths, int position);
    // Rows for files still arriving in the folder shown, at `position` (-1: at the end); answers
    // how many rows it added. InsertArrivedFiles ends the arrival.
    int InsertArrivingFiles(const std::string& folder, const std::vector<ArrivedItem>& files, int position);
    // These rows, and no others, are the selection; the first is the current row.
    void SelectOnly(std::vector<int> rows);
    // The hints an empty list shows for its category.
    void UpdateEmptyHints();
    const std::array<CHintLabel*, 4>& HintLabels() const { return m_hints; }

    // Asks for the pictures of the rows in view now and of the rest behind them.
    void FillVisibleThumbnails();

protected:
    bool event(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    // Rows dragged inside the list move to a new Index place.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void SetViewMode(int mode);
    // The row sync's halves: what it reads from the disk, asked for from plain values, and what
    // it makes of that; UpdateRowColumns with the file's status read already.
    RowSyncAsk AskForRowSync() const;
    void ApplyRowSync(const RowSyncLook& look);
    // Whether the look holds a file a row shows no more, or an entry no row shows yet.
    bool CameOrWent(const RowSyncLook& look) const;
    // Another folder is at the shown one's path now: the organizer opens it anew.
    void OpenFolderAnew();
    bool UpdateRowColumns(int row, bool force, const RowStatus& status);
    void RequestFill();
    void TakeResult(const RowPictureResult& result);
    RowPictureJob JobFor(int row) const;
    void LoadColumnWidths();
    void SaveColumnWidths();
    void NotifyFoldersChanged();
    void TellOrderNotSaved();
    // Names the entries the contents left out for the length of their paths, each once while
    // the folder is on show.
    void TellTooLongNames();
    void PostToParent(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0);

    CFileListModel* m_model;
    CSortHeaderCtrl* m_header;
    std::unique_ptr<CFolderContents> m_pContents;
    std::unique_ptr<CThumbnailQueue> m_queue;
    QTimer* m_imageListTimer;
    std::array<CHintLabel*, 4> m_hints{};
    CHintPanel* m_DropLine = nullptr;
    std::array<bool, 6> m_SortDescending{};
    std::string m_organizerFolder, m_protectorFolder;
    std::set<std::string> m_toldTooLong;
    int m_nViewMode = 0;
    int m_nCategory = 0;
    bool m_fillPosted = false;
    bool m_behindQueued = false;
    int m_nDropPos = -1;
};

// "userinfo.ini" of the program folder keeps the column widths.
std::string ColumnWidthsFile();
