#pragma once
// Album pages and hand-over files for the editor document's tests: a 978 x 622 background whose
// fixed strip is blue and whose right part is green, a red photo, and the FILESANDPOS ini.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/files/MessageSink.h"
#include "core/formats/FilesAndPos.h"
#include "editor/document/DocumentViews.h"
#include "editor/image/Raster.h"
#include "platform/AvailableMemory.h"
#include "tests/common/TestEnvironment.h"

namespace doctest {

constexpr int kPageWidth = 978;
constexpr int kPageHeight = 622;

inline bool SavePicture(const QImage& picture, const std::string& path, int32_t type) {
    CRaster image;
    image.CreateFromBitmap(&picture);
    return image.SaveImageFile(path, type);
}

inline QImage Background(QColor strip = QColor(0, 0, 200), QColor rest = QColor(0, 160, 0)) {
    QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
    page.fill(rest);
    QPainter(&page).fillRect(0, 0, 90, kPageHeight, strip);
    return page;
}

inline QImage Solid(int w, int h, QColor colour) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Whether the pixel is within a JPEG's tolerance of the colour.
inline bool Near(const CRaster& image, int x, int y, QColor colour, int tolerance = 24) {
    const RGBQUAD p = image.ReadPixel(x, y);
    return std::abs(p.rgbRed - colour.red()) <= tolerance &&
           std::abs(p.rgbGreen - colour.green()) <= tolerance &&
           std::abs(p.rgbBlue - colour.blue()) <= tolerance;
}

inline bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// A hand-over as ZELapp leaves it: photo, background (a BMP named .jpg) and the ini.
struct HandOver {
    std::string folder = testenv::MakeTempFolder("handover");
    std::string photo = folder + "/album/beach.jpg";
    std::string page = folder + "/album/beach.x9k";
    std::string background = folder + "/scratch/Blue.bmp.jpg";
    std::string ini = folder + "/prog/tmpAB12.ini";

    explicit HandOver(int photoWidth = 200, int photoHeight = 100) {
        std::filesystem::create_directories(folder + "/album");
        std::filesystem::create_directories(folder + "/scratch");
        std::filesystem::create_directories(folder + "/prog");
        EXPECT_TRUE(SavePicture(Solid(photoWidth, photoHeight, Qt::red), photo, kImageJpeg));
        EXPECT_TRUE(SavePicture(Background(), background, kImageBmp));
        WriteIni();
    }

    void WriteIni(const std::string& photoPath) const {
        FilesAndPos record;
        record.pagePath = photoPath.empty() ? folder + "/prog/qiv_cvpg.x9k" : page;
        record.photoPath = photoPath;
        record.backgroundPath = background;
        record.photoRect = FilesAndPos::kPagePhotoRect;
        EXPECT_TRUE(WriteFilesAndPosIni(ini, record));
    }
    void WriteIni() const { WriteIni(photo); }
};

// Records what the document tells its windows.
class RecordingViews : public IDocumentViews {
public:
    void UpdateAllViews(int hint) override { updates.push_back(hint); }
    void RepaintFirstView() override { ++repaints; }
    void SetStatusText(int pane, const std::string& text) override { status[pane] = text; }
    void StartUndoAllHintTimer() override { ++hintTimers; }
    void CloseViews() override { closed = true; }
    // The answer is given once: a dialog asked again meanwhile is cancelled.
    std::optional<std::string> AskSaveAsPath(const std::string& extension,
                                             const std::string& filter,
                                             const std::string& currentPath) override {
        askedExtension = extension;
        askedFilter = filter;
        askedPaths.push_back(currentPath);
        return std::exchange(saveAsAnswer, std::nullopt);
    }
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        return answerYes;
    }
    IMessageSink* Notices() override { return &notices; }

    std::vector<int> updates;
    int repaints = 0;  // the pixels changed in place: the screen copies are made again
    std::string status[7];
    int hintTimers = 0;
    bool closed = false;
    std::optional<std::string> saveAsAnswer;
    std::string askedExtension, askedFilter;
    std::vector<std::string> askedPaths;  // the name each save dialog opened with
    std::vector<std::string> questions;
    bool answerYes = false;
    CCollectingSink notices;
};

// A real small JPEG whose header then declares another size: a few hundred bytes that claim a
// huge picture.
inline std::string JpegDeclaring(const std::string& path, int width, int height) {
    EXPECT_TRUE(SavePicture(Solid(16, 16, Qt::red), path, kImageJpeg));
    std::string bytes = testenv::ReadFile(path);
    const size_t sof = bytes.find("\xFF\xC0");
    EXPECT_NE(sof, std::string::npos);
    bytes[sof + 5] = char(height >> 8);
    bytes[sof + 6] = char(height & 0xFF);
    bytes[sof + 7] = char(width >> 8);
    bytes[sof + 8] = char(width & 0xFF);
    EXPECT_TRUE(testenv::WriteFile(path, bytes));
    return path;
}

constexpr uint64_t kGiB = uint64_t{1} << 30;

// The machine's available memory as the test says, for the length of a scope: what the editor
// lets a picture take does not depend on the machine the test runs on.
class AvailableMemoryStandIn {
public:
    explicit AvailableMemoryStandIn(uint64_t bytes) { platform::OverrideAvailableMemory(bytes); }
    ~AvailableMemoryStandIn() { platform::OverrideAvailableMemory(std::nullopt); }
    AvailableMemoryStandIn(const AvailableMemoryStandIn&) = delete;
    AvailableMemoryStandIn& operator=(const AvailableMemoryStandIn&) = delete;
};

// The kind of picture the file's first bytes are, whatever its name says.
inline std::string KindOfFile(const std::string& path) {
    const std::string bytes = testenv::ReadFile(path);
    if (bytes.rfind("BM", 0) == 0)
        return "bmp";
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8)
        return "jpeg";
    if (bytes.rfind(std::string("II*\0", 4), 0) == 0 || bytes.rfind(std::string("MM\0*", 4), 0) == 0)
        return "tiff";
    return "none";
}

}  // namespace doctest
