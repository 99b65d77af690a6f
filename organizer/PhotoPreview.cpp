/*
 * A fixed-size widget holding one thumbnail, painted over its whole area, or filled with the
 * palette's window colour when no picture is loaded.
 */
#include "organizer/PhotoPreview.h"

#include <QPainter>

#include "core/files/FileUtils.h"
#include "core/files/MessageSink.h"
#include "core/files/PathUtils.h"
#include "core/image/Thumbnails.h"

// The size never changes, so a thumbnail made for m_box fills the widget when painted.
CPhotoPreview::CPhotoPreview(QWidget* parent, QSize box) : QWidget(parent), m_box(box) {
    setFixedSize(box);
}

void CPhotoPreview::SetPhoto(const std::string& path) {
    // Cleared first, so a skipped or failed load leaves an empty box instead of the previous
    // photo.
    m_picture = QImage();
    // Only regular files are opened: a pipe named like a photo would block the window.
    if (!path.empty() && FileAttrKind(path) == 0) {
        CSilentSink sink;
        if (IsTiffPath(path))
            MakeTiffThumbnail(path, m_box.width(), m_box.height(), m_picture);
        else
            MakeJpegThumbnail(path, m_box.width(), m_box.height(), m_picture, sink);
    }
    update();
}

void CPhotoPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_picture.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawImage(rect(), m_picture);
}
