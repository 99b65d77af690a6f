// Encoding RGB buffers as JPEG files, and the rotation that re-arranges a JPEG's blocks.

#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/files/ResString.h"
#include "platform/ReplacementFile.h"
#include "platform/RegularFile.h"
#include "core/image/ImageLimits.h"
#include "core/image/JpegFile.h"
#include "core/image/JpegFileSupport.h"
#include "core/image/PhotoOrientation.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <turbojpeg.h>

namespace {

struct Encoder {
    jpeg_compress_struct cinfo;
    JpegErrorTrap trap;
    bool created = false;
    unsigned char* output = nullptr;  // the library's memory destination (malloc)
    unsigned long outputSize = 0;
    RgbBuffer grey;

    ~Encoder() {
        if (created) jpeg_destroy_compress(&cinfo);
        std::free(output);
    }
};

// Compresses into memory; the file is written only once the whole JPEG exists.
bool RunEncode(Encoder& e, const uint8_t* rgb, UINT width, UINT height, bool color, int quality) {
    if (setjmp(e.trap.recovery)) return false;
    e.cinfo.err = InstallErrorTrap(e.trap, e.trap.sink);
    jpeg_create_compress(&e.cinfo);
    e.created = true;
    jpeg_mem_dest(&e.cinfo, &e.output, &e.outputSize);
    e.cinfo.image_width = width;
    e.cinfo.image_height = height;
    e.cinfo.input_components = color ? 3 : 1;
    e.cinfo.in_color_space = color ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&e.cinfo);
    e.cinfo.optimize_coding = TRUE;
    jpeg_set_quality(&e.cinfo, quality, TRUE);
    jpeg_start_compress(&e.cinfo, TRUE);
    const uint8_t* source = color ? rgb : e.grey.get();
    const uint64_t rowLength = uint64_t{width} * (color ? 3 : 1);
    while (e.cinfo.next_scanline < height) {
        JSAMPROW row[1] = {const_cast<JSAMPLE*>(source + e.cinfo.next_scanline * rowLength)};
        jpeg_write_scanlines(&e.cinfo, row, 1);
    }
    jpeg_finish_compress(&e.cinfo);
    return true;
}

// Written without a name beside the target and named only once whole and on the disk, so a
// failed write never leaves a partial file; the target is named by its own bytes.
bool WriteWhole(const std::string& path, const unsigned char* bytes, size_t size) {
    platform::ReplacementFile file(path, {.hiddenPrefix = platform::kSaveHiddenPrefix, .unnamed = true});
    return file.Create() && file.Write(bytes, size) && file.Commit();
}

}  // namespace

BOOL WriteRgbToJpeg(const std::string& path, const uint8_t* rgb, UINT width, UINT height, BOOL color,
                    int quality, IMessageSink& sink) {
    if (!rgb || width == 0 || height == 0 || !imagelimits::SizeAllowed(width, height)) return FALSE;
    auto encoder = std::make_unique<Encoder>();
    if (!color) {
        encoder->grey = AllocateImageBuffer(uint64_t{width} * height);
        if (!encoder->grey) {
            sink.Report(UiString(61967, "Memory error"));
            return FALSE;
        }
        const uint64_t pixels = uint64_t{width} * height;
        for (uint64_t i = 0; i < pixels; ++i) {
            const uint8_t* p = rgb + i * 3;
            encoder->grey[i] = static_cast<uint8_t>(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]);
        }
    }
    encoder->trap.sink = &sink;
    if (!RunEncode(*encoder, rgb, width, height, color != FALSE, std::clamp(quality, 0, 100))) return FALSE;
    if (!WriteWhole(path, encoder->output, encoder->outputSize)) {
        sink.Report(FillPlaceholders(UiString(61968, "JpegFile :\nCan't open %s\n"), {path}));
        return FALSE;
    }
    return TRUE;
}

namespace {

// A source file small enough to hold in memory; photos are far below this.
constexpr qint64 kMaxJpegFileSize = qint64{1} << 30;

// A lossless operation as the 2 × 2 matrix it applies to a point (x right, y down, centred).
struct Turn {
    int op;
    int m[4];
};

constexpr Turn kTurns[] = {
    {TJXOP_NONE, {1, 0, 0, 1}},       {TJXOP_HFLIP, {-1, 0, 0, 1}},
    {TJXOP_VFLIP, {1, 0, 0, -1}},     {TJXOP_ROT180, {-1, 0, 0, -1}},
    {TJXOP_TRANSPOSE, {0, 1, 1, 0}},  {TJXOP_ROT90, {0, -1, 1, 0}},
    {TJXOP_ROT270, {0, 1, -1, 0}},    {TJXOP_TRANSVERSE, {0, -1, -1, 0}},
};

const Turn& TurnOf(int op) {
    for (const Turn& turn : kTurns)
        if (turn.op == op) return turn;
    return kTurns[0];
}

int TransformFor(int angle) {
    switch (angle) {
    case 90: return TJXOP_ROT90;
    case 180: return TJXOP_ROT180;
    case 270: return TJXOP_ROT270;
    default: return TJXOP_NONE;
    }
}

// The operation that stands a picture of this EXIF orientation upright.
int UprightTransformFor(int orientation) {
    constexpr int kOps[9] = {TJXOP_NONE,      TJXOP_NONE,  TJXOP_HFLIP,      TJXOP_ROT180, TJXOP_VFLIP,
                             TJXOP_TRANSPOSE, TJXOP_ROT90, TJXOP_TRANSVERSE, TJXOP_ROT270};
    return orientation >= 1 && orientation <= 8 ? kOps[orientation] : TJXOP_NONE;
}

// Bytes of coefficients the turn holds: every block of the source and of the turned copy.
uint64_t TurnCoefficientBytes(int width, int height, int subsampling, int colorspace) {
    if (subsampling < 0 || subsampling >= TJ_NUMSAMP) return UINT64_MAX;
    const uint64_t mcuWidth = tjMCUWidth[subsampling], mcuHeight = tjMCUHeight[subsampling];
    const uint64_t mcus = (width + mcuWidth - 1) / mcuWidth * ((height + mcuHeight - 1) / mcuHeight);
    const uint64_t fullBlocks = mcuWidth * mcuHeight / 64;
    uint64_t blocksPerMcu = fullBlocks;
    if (subsampling != TJSAMP_GRAY) blocksPerMcu += 2;
    if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) blocksPerMcu += fullBlocks;
    constexpr uint64_t kBytesPerBlock = 64 * sizeof(JCOEF);
    return mcus * blocksPerMcu * kBytesPerBlock * 2;
}

// A turn holds more than a decode shown small: a little more room for a real photo.
constexpr long kTurnMemoryFloor = 256L << 20;
constexpr uint64_t kTurnMemoryPerFileByte = 128;

// One operation doing `first`, then `second`.
int CombinedTransform(int first, int second) {
    const int* a = TurnOf(second).m;
    const int* b = TurnOf(first).m;
    const int product[4] = {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],
                            a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3]};
    for (const Turn& turn : kTurns)
        if (std::equal(product, product + 4, turn.m)) return turn.op;
    return second;
}

}  // namespace

std::string RotatedJpegBytes(const std::string& source, int angle) {
    QFile in;
    if (!platform::OpenRegularFile(in, source) || in.size() < 2 || in.size() > kMaxJpegFileSize) return {};
    QByteArray bytes = in.readAll();
    in.close();
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    if (!HasJpegStart(data, bytes.size())) return {};
    RestoreStartOfImage(data, bytes.size());

    // One handle per call: no transform settings are shared between threads.
    std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitTransform(), tjDestroy);
    if (!handle) return {};
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), data, bytes.size(), &width, &height, &subsampling,
                            &colorspace) != 0 ||
        !imagelimits::SizeAllowed(width, height) ||
        !JpegDataCanHold(static_cast<uint64_t>(width), static_cast<uint64_t>(height),
                         static_cast<uint64_t>(bytes.size())) ||
        TurnCoefficientBytes(width, height, subsampling, colorspace) >
            static_cast<uint64_t>(CoefficientMemoryBudget(static_cast<uint64_t>(bytes.size()), kTurnMemoryFloor,
                                                          kTurnMemoryPerFileByte))) {
        return {};
    }
    // The user turned the picture as shown, that is after its EXIF orientation.
    const int orientation = JpegFileOrientation(data, static_cast<size_t>(bytes.size()));
    tjtransform transform{};
    transform.op = CombinedTransform(UprightTransformFor(orientation), TransformFor(angle));
    // No trimming, and every extra segment (EXIF, comments, ICC) copied: a turned photo keeps
    // its date taken and camera data.
    transform.options = 0;
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    int result = tjTransform(handle.get(), data, bytes.size(), 1, &output, &outputSize, &transform, 0);
    std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(output, tjFree);
    if (result != 0 || !output || outputSize == 0) return {};
    if (orientation != 1) SetJpegOrientationUpright(output, outputSize);
    return std::string(reinterpret_cast<const char*>(output), outputSize);
}

BOOL RotateJpegLossless(const std::string& source, int angle, const std::string& destination) {
    const std::string turned = RotatedJpegBytes(source, angle);
    return !turned.empty() &&
                   WriteWhole(destination, reinterpret_cast<const unsigned char*>(turned.data()), turned.size())
               ? TRUE
               : FALSE;
}
