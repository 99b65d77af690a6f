#pragma once
// "Properties" of files and folders: what the file manager's sheet shows (name, type, folder,
// size, dates, attributes), read without any window, and the dialog that shows it.

#include <QDateTime>
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

struct FileProperties {
    bool exists = false;
    bool isFolder = false;
    int itemCount = 1;  // more than 1 for a summary of several items
    std::string name;
    std::string type;    // e.g. "JPEG image (.jpg)", "Folder"
    std::string folder;  // where it lies
    int64_t size = 0;    // bytes; a folder's files counted, links not followed
    int files = 0;       // a folder's contents
    int folders = 0;
    QDateTime created;  // invalid when the file system does not keep it
    QDateTime modified;
    QDateTime accessed;
    bool readOnly = false;  // the owner may not write it
    bool hidden = false;    // a dot name, or listed in the folder's ".hidden" file
};

FileProperties ReadFileProperties(const std::string& path);
// One item's properties, or a summary of several (count, common folder and type, total size).
FileProperties ReadFilesProperties(const std::vector<std::string>& paths);

// "1.18 MB (1,234,567 bytes)"; below 1 KB just "512 bytes".
std::string FormatSizeText(int64_t bytes);
// "Monday, December 14, 2026, 5:35:29 AM"; "Unknown" for an invalid time.
std::string FormatDateText(const QDateTime& time);

class CFilePropertiesDlg : public QDialog {
public:
    explicit CFilePropertiesDlg(const FileProperties& properties, QWidget* parent = nullptr);
};

// Shows "Properties" for files given by path (all in one folder).
class CShellItemMenu {
public:
    void SetObject(const std::string& path) { m_paths = {path}; }
    void SetObjects(const std::vector<std::string>& paths) { m_paths = paths; }
    // Opens the dialog for the items (non-modal, deleted when closed); nothing when none of
    // them exists. Answers the dialog, or nullptr.
    QDialog* ShowProperties(QWidget* owner = nullptr);

private:
    std::vector<std::string> m_paths;
};
