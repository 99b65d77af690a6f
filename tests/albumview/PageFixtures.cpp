/*
 * Writes small test pictures to disk as JPEG, TIFF or BMP files, and gives helpers for checking
 * pixels that were drawn. Both JPEG writers and both TIFF writers build packed 8-bit RGB data with
 * SolidRgb, three bytes per pixel in red, green, blue order. The JPEG writers pass the whole
 * buffer at quality 95 through a silent message sink. The TIFF writers prepare one or two rows and
 * copy one of them into each row the callback is given. The BMP writer and the white surface use
 * QImage directly.
 */
#include "tests/albumview/PageFixtures.h"

#include "tests/core/TiffFixtures.h"

#include "core/files/MessageSink.h"
#include "core/image/JpegFile.h"


#include <algorithm>
#include <cstdlib>
#include <vector>

namespace pagefixture {

namespace {

// The buffer size is worked out in size_t, so the product of width, height and 3 is not taken in
// int; the loop then fills it one pixel (three bytes) at a time.
std::vector<uint8_t> SolidRgb(int width, int height, QColor color) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = static_cast<uint8_t>(color.red());
        rgb[i + 1] = static_cast<uint8_t>(color.green());
        rgb[i + 2] = static_cast<uint8_t>(color.blue());
    }
    return rgb;
}

}  // namespace

bool WriteSolidJpeg(const std::string& path, int width, int height, QColor color) {
    CSilentSink sink;
    std::vector<uint8_t> rgb = SolidRgb(width, height, color);
    return WriteRgbToJpeg(path, rgb.data(), width, height, TRUE, 95, sink);
}

bool WriteSolidTiff(const std::string& path, int width, int height, QColor color) {
    return WriteSplitTiff(path, width, height, color, color);
}

bool WriteSplitTiff(const std::string& path, int width, int height, QColor left, QColor right) {
    std::vector<uint8_t> line = SolidRgb(width, 1, left);
    // The whole row starts as the left colour, and the right colour overwrites it from pixel
    // width/2 on: for width 7, pixels 0 to 2 stay left and the 4 pixels from byte 9 become right.
    const std::vector<uint8_t> rightHalf = SolidRgb(width - width / 2, 1, right);
    std::copy(rightHalf.begin(), rightHalf.end(), line.begin() + static_cast<long>(width / 2) * 3);
    // Every row is the same line, so the row index the callback gets is ignored.
    return tifffixture::WriteRgbTiffRows(path, width, height, 1, [&line](int, unsigned char* row) {
        std::copy(line.begin(), line.end(), row);
    });
}

bool WriteTopBottomJpeg(const std::string& path, int width, int height, QColor top,
                        QColor bottom) {
    CSilentSink sink;
    std::vector<uint8_t> rgb = SolidRgb(width, height, top);
    const std::vector<uint8_t> lower = SolidRgb(width, height - height / 2, bottom);
    // The lower block is copied over the rows from height/2 on: for height 5, rows 0 and 1 keep
    // the top colour and rows 2 to 4 take the bottom one, the same split the TIFF writer uses.
    std::copy(lower.begin(), lower.end(), rgb.begin() + static_cast<long>(width) * (height / 2) * 3);
    return WriteRgbToJpeg(path, rgb.data(), width, height, TRUE, 95, sink);
}

bool WriteTopBottomTiff(const std::string& path, int width, int height, QColor top,
                        QColor bottom) {
    const std::vector<uint8_t> upper = SolidRgb(width, 1, top);
    const std::vector<uint8_t> lower = SolidRgb(width, 1, bottom);
    return tifffixture::WriteRgbTiffRows(path, width, height, 1, [&](int y, unsigned char* row) {
        const std::vector<uint8_t>& line = y < height / 2 ? upper : lower;
        std::copy(line.begin(), line.end(), row);
    });
}

bool WriteSolidBmp(const std::string& path, int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(color);
    return image.save(QString::fromStdString(path), "BMP");
}

QImage WhiteSurface(int width, int height) {
    QImage surface(width, height, QImage::Format_RGB32);
    surface.fill(Qt::white);
    return surface;
}

// Each channel is checked on its own, with the tolerance inclusive, and alpha is ignored:
// qRgb(250, 5, 3) is near red with the default tolerance of 8.
bool Near(QRgb pixel, QColor color, int tolerance) {
    return std::abs(qRed(pixel) - color.red()) <= tolerance && std::abs(qGreen(pixel) - color.green()) <= tolerance &&
           std::abs(qBlue(pixel) - color.blue()) <= tolerance;
}

}  // namespace pagefixture
