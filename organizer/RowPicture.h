#pragma once
// What one row of the file list shows besides its name and Index: its picture (a thumbnail,
// a video frame, a folder picture or a type picture) and the texts of the detail columns.
// Made on a worker thread from the row's path alone, so nothing the list owns is touched there.

#include <QImage>

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

class CSkinArchive;
class IMessageSink;

// The picture size of each view mode: 0 "File Icons", 1 "Small", 2 "Medium", 3 "Large
// Thumbnails".
QSize ThumbSize(int mode);

// The file types that have a picture of their own, in this order.
constexpr int kTypeImageCount = 12;
extern const std::array<const char*, kTypeImageCount> kTypeImageTable;

// The type picture a file shows when no picture of its own is made: the music types in a
// music folder, the video types, and a photo (type 0) otherwise.
int TypePictureFor(const std::string& path, int category);

struct RowPictureJob {
    std::string path;
    int category = 0;
    int mode = 0;
    bool isFolder = false;
    // The folder pictures depend on where the folder lies.
    std::string organizerFolder, protectorFolder;
    uint64_t generation = 0;
};

// Columns 2..8 of the detail view, in column order.
using DetailTexts = std::array<std::string, 7>;

struct RowPictureResult {
    std::string path;
    uint64_t generation = 0;
    int mode = 0;
    QImage picture;       // null: show the type picture
    int typeIndex = -1;   // -1: no picture at all
    bool failed = false;  // a picture of its own was due and could not be made
    bool hasDetails = false;
    DetailTexts details;
    time_t modified = 0;
    int64_t size = -1;
    std::string description;
};

// How long a video may take to give its frame.
constexpr int kVideoFrameTimeLimitMs = 4000;

// Makes the row's picture and texts. Decoding failures go to the sink (once per attempt); the
// row then takes its type picture.
RowPictureResult MakeRowPicture(const RowPictureJob& job, CSkinArchive* skin, IMessageSink& sink);
