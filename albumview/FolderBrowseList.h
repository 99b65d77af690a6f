#pragma once
// CFolderBrowseList: a report list that browses a folder tree downward from its top folder.
// Every folder but the top shows a ".." row first, then its items in the album's own order; a
// double-click on a sub-folder opens it, on ".." goes back up, on a file changes nothing.
// The music and photo lists differ in their columns and in what a folder's rows hold.

#include "albumview/FileReportList.h"
#include "albumview/FolderRows.h"

class CFolderBrowseList : public CFileReportList {
public:
    // Shows one folder.
    void Fill(const std::string& folder);
    // A double-click on the row: a folder (or "..") is opened, anything else changes nothing.
    void OpenRow(int row);

    const std::string& CurrentFolder() const { return m_folder; }
    bool IsUpRow(int row) const;

protected:
    explicit CFolderBrowseList(QWidget* parent);

    // Remembers the top folder and the owner's lister, then shows `folder`.
    void Browse(const std::string& top, FileListSource source, const std::string& folder);
    bool AtTop() const;
    const FileListSource& Source() const { return m_source; }

    virtual std::vector<Column> Columns() const = 0;
    // The rows of the folder after the ".." row.
    virtual void FillItems(const std::string& folder) = 0;

    // A sub-folder's picture from the lister, or the desktop's folder picture.
    static QIcon FolderPicture(const QImage& picture);

private:
    std::string m_top;
    std::string m_folder;
    FileListSource m_source;
};

// The folder without the separators it ends in ("/" stays).
std::string WithoutTrailingSeparator(std::string folder);
