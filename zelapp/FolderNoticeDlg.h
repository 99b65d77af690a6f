#pragma once
// The three notices that explain how a folder becomes a Photo Album: each ends with the remark
// that a folder's icon changes from the plain folder picture to the album folder picture, and
// shows those two pictures of the organizer's tree between the words of that remark.

#include <QDialog>
#include <QPixmap>
#include <QStyle>

#include "zelapp/NoticeDecisions.h"

class CSkinArchive;

namespace zel {

class CFolderNoticeDlg : public QDialog {
public:
    static constexpr int kPictureSize = 16;
    static constexpr int IDOK_BUTTON = 1, IDC_TEXT1 = 1125, IDC_TEXT2 = 1126;
    static constexpr int IDC_REMARK1 = 1062, IDC_REMARK2 = 1063;

    const NoticePicturePlaces& PicturePlaces() const { return m_places; }
    // Picture 0 is the plain folder, picture 1 the album folder; null when the skin lacks it.
    const QPixmap& Picture(int index) const { return m_pictures[index]; }

protected:
    struct Layout {
        const char* caption;
        const char* layoutSection;  // section of the skin layout file
        NoticePicturePlaces defaults;
        const char* firstLine;
        const char* secondLine;  // null for none
        QStyle::StandardPixmap icon;
    };
    // `skins` null: the running program's skin archive.
    CFolderNoticeDlg(const Layout& layout, QWidget* parent, CSkinArchive* skins);
    void paintEvent(QPaintEvent* event) override;

private:
    NoticePicturePlaces m_places;
    QPixmap m_pictures[2];
};

class COpenAlbumFirstDlg : public CFolderNoticeDlg {
public:
    explicit COpenAlbumFirstDlg(QWidget* parent = nullptr, CSkinArchive* skins = nullptr);
};

// Shown once after the first run; it opens beside the sample folders of the main window.
class CStartingNoticeDlg : public CFolderNoticeDlg {
public:
    explicit CStartingNoticeDlg(QWidget* parent = nullptr, CSkinArchive* skins = nullptr);
};

class COpenAlbumOrFolderFirstDlg : public CFolderNoticeDlg {
public:
    explicit COpenAlbumOrFolderFirstDlg(QWidget* parent = nullptr, CSkinArchive* skins = nullptr);
};

}  // namespace zel
