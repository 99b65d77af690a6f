#pragma once
// The "EXIF" dialog: the camera data of one photo in three lists, Camera, Image and
// Miscellaneous, each row a label and a value. A photo without EXIF data gives a message
// instead of the dialog.

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "core/image/ExifReader.h"

class QTreeWidget;

using ExifRows = std::vector<std::pair<std::string, std::string>>;

// The rows each list shows for the record.
struct ExifLists {
    ExifRows camera, image, miscellaneous;
};
ExifLists MakeExifLists(const ExifSummary& summary);

// Reads the photo's EXIF data; false when the file cannot be read or holds none.
bool ReadExifSummary(const std::string& path, ExifSummary& summary, bool& opened);

class CExifDlg : public QDialog {
public:
    explicit CExifDlg(QWidget* parent = nullptr);

    std::string m_szPath;

    // Shows the message for a photo without EXIF data (and answers Rejected at once), or runs
    // the dialog.
    int DoModal();
    // Fills the lists; false when the photo has no EXIF data (the caller shows the message).
    bool OnInitDialog();

    QTreeWidget* CameraList() const { return m_camera; }
    QTreeWidget* ImageList() const { return m_image; }
    QTreeWidget* MiscellaneousList() const { return m_misc; }

private:
    QTreeWidget* m_camera;
    QTreeWidget* m_image;
    QTreeWidget* m_misc;
};
