#pragma once
// A one-colour JPEG photo for the output tests, which look at sizes and colours, not detail.

#include <QColor>
#include <QImage>
#include <QString>

#include <string>

namespace createtest {

// Writes the photo and answers its path.
inline std::string SavePicture(const std::string& path, int width, int height, QColor color) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(color);
    picture.save(QString::fromStdString(path), "JPG", 95);
    return path;
}

}  // namespace createtest
