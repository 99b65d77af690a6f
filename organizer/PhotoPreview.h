#pragma once
// The small photo preview of the organizer's dialogs: the photo (JPEG, page file or TIFF)
// reduced to fit the box, black around it, or an empty box for a file that cannot be read.

#include <QImage>
#include <QWidget>
#include <string>

class CPhotoPreview : public QWidget {
public:
    CPhotoPreview(QWidget* parent, QSize box);
    // Shows the photo; an empty path (or an unreadable file) clears the box.
    void SetPhoto(const std::string& path);
    bool HasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_box;
    QImage m_picture;
};
