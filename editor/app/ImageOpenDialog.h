#pragma once
// CImageOpenDialog: the editor's file-open dialog, Qt's own file dialog with a preview of the
// file selected in the list beside it. The preview is decoded on a worker, so browsing a folder
// of large photos never stalls the dialog. A file the editor would refuse (too large, damaged,
// no picture) shows the reason instead, in the words of the refusal box; a folder shows nothing.

#include <QFileDialog>
#include <QLabel>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace imager {

class CImageOpenDialog : public QFileDialog {
    Q_OBJECT
public:
    CImageOpenDialog(const std::string& folder, QWidget* parent);
    ~CImageOpenDialog() override;

    // Runs the dialog; the chosen path, or nothing on Cancel.
    std::optional<std::string> Choose();

private:
    void OnSelectionChanged(const QString& path);

    QLabel* m_preview;
    // Each selection gets a number; a decode that finishes after a newer selection is dropped.
    std::shared_ptr<std::atomic<int>> m_generation;
};

// The Windows filter string "text|patterns|...||" as Qt's name filters.
QStringList NameFiltersOf(const std::string& windowsFilter);

}  // namespace imager
