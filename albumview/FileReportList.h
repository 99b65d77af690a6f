#pragma once
// The report-style file lists of the dialogs: a name with its picture and the organizer's
// column texts, one row a file or folder. CMusicFileList and CPhotoFileList browse a folder
// tree; FillPhotoReportList shows a given set of paths once.

#include <QTreeWidget>

#include <string>
#include <vector>

// What a cell shows when its column says nothing about the row (a folder's size, say).
constexpr char kNoReportText[] = "--";

// The column texts of a row (the name first), and the full path it stands for.
struct ReportRow {
    std::vector<std::string> texts;
    QIcon icon;
    std::string path;
};

class CFileReportList : public QTreeWidget {
public:
    explicit CFileReportList(QWidget* parent = nullptr);

    // Replaces the columns: each a header text id, its alignment and its width.
    struct Column {
        unsigned textId;
        Qt::Alignment alignment;
        int width;
    };
    void SetColumns(const std::vector<Column>& columns);
    void AddRow(const ReportRow& row);
    // The text of a cell; empty outside the rows and columns.
    std::string CellText(int row, int column) const;
    std::string RowPath(int row) const;
    int RowCount() const { return topLevelItemCount(); }

    // The small picture a file of that name's type gets from the desktop (by name only, no
    // file is read).
    static QIcon TypeIcon(const std::string& fileName);
    static QIcon FolderIcon();

private:
    std::vector<Qt::Alignment> m_alignments;
};

// The columns of the photo lists: Name, Index, Size, Modified, Created, Properties, Path.
std::vector<CFileReportList::Column> PhotoListColumns();

// Shows the paths (photos or folders) in the given order, numbered from 1. With `relative` the
// Path column holds the part of each folder below `albumRoot` (the paths lie inside it).
void FillPhotoReportList(CFileReportList& list, const std::vector<std::string>& paths,
                         bool relative, const std::string& albumRoot = {});

// A file's size in whole kilobytes, rounded up, with thousands separators: "1 KB".
std::string KilobyteText(int64_t bytes);
