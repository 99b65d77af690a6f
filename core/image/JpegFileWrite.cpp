// Encoding RGB buffers as JPEG files, and the lossless turn into a file of its own.

#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/files/ResString.h"
#include "platform/ReplacementFile.h"
#include "core/image/ImageLimits.h"
#include "core/image/JpegFile.h"
#include "core/image/JpegFileSupport.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Everything the recovery point must clean up lives here, outside the frame that calls setjmp. The
// destructor destroys the compress object only once it was created and frees the library's output
// block, whether RunEncode returned or jumped out.
struct Encoder {
    jpeg_compress_struct cinfo;
    JpegErrorTrap trap;
    bool created = false;
    unsigned char* output = nullptr;  // the library's memory destination (malloc)
    unsigned long outputSize = 0;
    // One byte a pixel for a grey encode, filled by WriteRgbToJpeg; it must outlive RunEncode
    // because the scanlines are read from it.
    RgbBuffer grey;

    ~Encoder() {
        if (created) jpeg_destroy_compress(&cinfo);
        std::free(output);
    }
};

// Compresses into memory; the file is written only once the whole JPEG exists.
bool RunEncode(Encoder& e, const uint8_t* rgb, UINT width, UINT height, bool color, int quality) {
    // A library error longjmps here through JpegErrorExit and the call answers false. State that
    // must survive the jump is kept in `e`, not in locals of this frame.
    if (setjmp(e.trap.recovery)) return false;
    // The trap is installed with the sink the caller already put in e.trap, so the sink must be
    // set before this call.
    e.cinfo.err = InstallErrorTrap(e.trap, e.trap.sink);
    jpeg_create_compress(&e.cinfo);
    // Set right after creation, so a jump from any later step still has the destructor destroy the
    // object.
    e.created = true;
    jpeg_mem_dest(&e.cinfo, &e.output, &e.outputSize);
    e.cinfo.image_width = width;
    e.cinfo.image_height = height;
    e.cinfo.input_components = color ? 3 : 1;
    e.cinfo.in_color_space = color ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&e.cinfo);
    // Huffman tables fitted to this picture: a smaller file for an extra pass over the data.
    e.cinfo.optimize_coding = TRUE;
    jpeg_set_quality(&e.cinfo, quality, TRUE);
    jpeg_start_compress(&e.cinfo, TRUE);
    const uint8_t* source = color ? rgb : e.grey.get();
    // 64-bit, so next_scanline × rowLength cannot wrap: at width 4000 in colour a row is 12000
    // bytes and row 10 starts at byte 120000.
    const uint64_t rowLength = uint64_t{width} * (color ? 3 : 1);
    while (e.cinfo.next_scanline < height) {
        JSAMPROW row[1] = {const_cast<JSAMPLE*>(source + e.cinfo.next_scanline * rowLength)};
        jpeg_write_scanlines(&e.cinfo, row, 1);
    }
    // Flushes the last bytes; output and outputSize hold the whole file only after this.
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
    // Bad input is refused before any buffer is made.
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
            // Luma weights, truncated: pure red (255, 0, 0) gives 76.245, stored as 76.
            encoder->grey[i] = static_cast<uint8_t>(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]);
        }
    }
    encoder->trap.sink = &sink;
    // On false the error exit has already reported the library's message to the sink, so nothing
    // more is said here.
    if (!RunEncode(*encoder, rgb, width, height, color != FALSE, std::clamp(quality, 0, 100))) return FALSE;
    if (!WriteWhole(path, encoder->output, encoder->outputSize)) {
        sink.Report(FillPlaceholders(UiString(61968, "JpegFile :\nCan't open %s\n"), {path}));
        return FALSE;
    }
    return TRUE;
}

BOOL RotateJpegLossless(const std::string& source, int angle, const std::string& destination) {
    platform::ReplacementFile file(destination, {.hiddenPrefix = platform::kSaveHiddenPrefix, .unnamed = true});
    // The turned bytes go straight into the unnamed file as the library makes them; Commit names
    // it only when the whole turn succeeded. Nothing is reported on failure.
    const bool turned = file.Create() &&
                        WriteTurnedJpeg(source, angle, [&](const void* bytes, size_t length) {
                            return file.Write(bytes, length);
                        }) &&
                        file.Commit();
    return turned ? TRUE : FALSE;
}
