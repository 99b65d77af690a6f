#pragma once
// The camera data of a JPEG photo for the EXIF dialog: the reader walks the marker segments up
// to the image data, takes size and coding process from the frame header, the first comment, and
// the EXIF block of the first APP1 that carries one. It reads only; it shows nothing.
//
// Every read stays inside the segment it belongs to: directory sizes, value offsets and counts,
// links to further directories and short segments are checked in 64-bit arithmetic, and a chain
// of directories that loops is cut off.

#include "platform/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QIODevice;

struct ExifSummary {
    char version[5];
    char make[32];
    char model[40];
    char dateTime[20];
    int32_t height;
    int32_t width;
    int32_t orientation;
    int32_t isColor;
    int32_t process;
    int32_t flashUsed;
    float focalLength;
    float exposureTime;
    float fNumber;
    float subjectDistance;
    float ccdWidth;
    float exposureBias;
    int32_t lightSource;
    int32_t meteringMode;
    int32_t exposureProgram;
    int32_t isoEquivalent;
    int32_t compressionLevel;
    float focalPlaneXRes;
    float focalPlaneYRes;
    float focalPlaneUnits;
    float xResolution;
    float yResolution;
    float resolutionUnit;
    float brightness;
    char comments[1000];
    const uint8_t* thumbnail;  // inside the reader's copy of the APP1 segment; valid while it lives
    uint32_t thumbnailSize;
    bool isExif;
};

class CExifReader {
public:
    // Fills `summary` (zeroed first), or a record of the reader's own when none is given.
    explicit CExifReader(ExifSummary* summary = nullptr);
    CExifReader(const CExifReader&) = delete;
    CExifReader& operator=(const CExifReader&) = delete;

    // Reads an open file from its current position. TRUE when the scan reached the image data;
    // the record holds whatever was read until then either way.
    BOOL DecodeFile(QIODevice& file);
    // The same over a file's bytes.
    BOOL DecodeBytes(const uint8_t* data, size_t size);

    // The APP1 body from its "Exif" identifier on; `length` is the segment length (body + 2).
    BOOL DecodeExifSegment(const uint8_t* body, unsigned length);
    // One directory at `directory` of the block that starts (TIFF header) at `base` with
    // `length` bytes.
    BOOL ProcessIfd(const uint8_t* directory, const uint8_t* base, unsigned length, ExifSummary& summary);
    // A COM segment copy (two length bytes, then the text) of `length` bytes.
    void ProcessComment(const uint8_t* segment, unsigned length);
    // A frame-header segment copy of `length` bytes and its marker code.
    void ProcessSof(const uint8_t* segment, unsigned length, int marker);

    const ExifSummary& Summary() const { return *m_summary; }
    const std::string& LastError() const { return m_lastError; }

private:
    struct Segment {
        std::vector<uint8_t> data;  // the two length bytes, then the body
        int marker = 0;
    };

    // `thumbnailDirectory`: only the thumbnail's position and size are taken from it.
    BOOL WalkDirectory(const uint8_t* directory, const uint8_t* base, unsigned length,
                       ExifSummary& summary, int depth, bool thumbnailDirectory);
    void StoreTag(unsigned tag, unsigned format, const uint8_t* value, uint64_t byteCount,
                  ExifSummary& summary);
    double NumericValue(unsigned format, const uint8_t* value, uint64_t byteCount) const;
    uint16_t Get16(const uint8_t* p) const;
    uint32_t Get32(const uint8_t* p) const;

    std::unique_ptr<ExifSummary> m_ownSummary;
    ExifSummary* m_summary;
    std::string m_lastError;
    int32_t m_largestDimension = 0;
    bool m_bigEndian = false;
    std::vector<Segment> m_segments;
    std::set<const uint8_t*> m_visited;
};
