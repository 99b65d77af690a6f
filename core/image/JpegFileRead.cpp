// Decoding JPEG photos and album page files.

#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/files/ResString.h"
#include "platform/RegularFile.h"
#include "core/image/ImageLimits.h"
#include "core/image/JpegFile.h"
#include "core/image/JpegFileSource.h"
#include "core/image/JpegFileSupport.h"
#include "core/image/PhotoOrientation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <sys/stat.h>

namespace {

enum class Reduction { None, Scaled, Thumbnail, Covering };

struct Request {
    Reduction reduction = Reduction::None;
    UINT boxWidth = 0;
    UINT boxHeight = 0;
};

// Everything the recovery point must clean up lives here, outside the frame that jumps.
struct Decoder {
    jpeg_decompress_struct cinfo;
    JpegErrorTrap trap;
    JpegFileSource source;
    uint64_t dataSize = 0;  // of the file or the bytes in memory
    bool created = false;
    RgbBuffer pixels;
    UINT width = 0;
    UINT height = 0;
    int orientation = 1;

    ~Decoder() {
        if (created) jpeg_destroy_decompress(&cinfo);
        if (source.file) std::fclose(source.file);
    }
};

bool FileHasBytes(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 1;
}

// Whether the opened source starts as a JPEG or page file; it is rewound for the library.
bool StartsAsJpeg(Decoder& d) {
    uint8_t start[2];
    size_t got = std::fread(start, 1, 2, d.source.file);
    if (!HasJpegStart(start, got)) return false;  // not ours to decode: no message
    std::rewind(d.source.file);
    return true;
}

// Opens the file and checks that it starts as a JPEG or page file; reports a file that exists
// but cannot be opened.
bool OpenJpeg(Decoder& d, const std::string& path, IMessageSink& sink) {
    if (!FileHasBytes(path)) return false;
    d.source.file = platform::OpenRegularFileStream(path);
    struct stat info;
    if (!d.source.file || fstat(fileno(d.source.file), &info) != 0) {
        sink.Report(FillPlaceholders(UiString(61969, "JPEG :\nCan't open %s\n"), {path}));
        return false;
    }
    d.dataSize = static_cast<uint64_t>(info.st_size);
    return StartsAsJpeg(d);
}

// The bytes of a file held in memory (an archive entry), read through the same source as a file.
bool OpenJpegBytes(Decoder& d, std::string_view bytes) {
    if (bytes.empty()) return false;
    d.source.file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    d.dataSize = bytes.size();
    return d.source.file && StartsAsJpeg(d);
}

void StartHeader(Decoder& d) {
    d.cinfo.err = InstallErrorTrap(d.trap, d.trap.sink);
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    d.cinfo.mem->max_memory_to_use = kJpegMemoryLimit;
    AttachFileSource(&d.cinfo, d.source);
    // The EXIF block tells how the camera was held; nothing else is kept.
    jpeg_save_markers(&d.cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&d.cinfo, TRUE);
    d.orientation = 1;
    for (jpeg_saved_marker_ptr m = d.cinfo.marker_list; m; m = m->next) {
        if (m->data_length >= 4 && std::memcmp(m->data, "Exif", 4) == 0) {
            d.orientation = ExifOrientationOfSegment(m->data, m->data_length);
            break;
        }
    }
}

// The smallest of the library's scales (1/8 to 8/8) whose picture still covers the box. Scales
// that divide both sides evenly come first: the library rounds a part pixel up to a whole one,
// and a picture scaled on from there would be stretched by that fraction (camera sizes divide
// by 8, so they are never held back by this). A picture of odd sides too large to decode whole
// at little cost takes the covering scale anyway: a fraction of a pixel is nothing beside that.
constexpr uint64_t kCostlyWholeDecode = uint64_t{64} << 20;
bool TryCoveringScales(j_decompress_ptr cinfo, const Request& request, bool evenOnly) {
    constexpr unsigned kEighths = 8;
    for (unsigned eighths = 1; eighths <= kEighths; ++eighths) {
        if (evenOnly && (uint64_t{cinfo->image_width} * eighths % kEighths != 0 ||
                         uint64_t{cinfo->image_height} * eighths % kEighths != 0)) {
            continue;
        }
        cinfo->scale_num = eighths;
        cinfo->scale_denom = kEighths;
        jpeg_calc_output_dimensions(cinfo);
        if (cinfo->output_width >= request.boxWidth && cinfo->output_height >= request.boxHeight)
            return eighths < kEighths;
    }
    return false;
}

void ApplyCoveringScale(j_decompress_ptr cinfo, const Request& request) {
    if (TryCoveringScales(cinfo, request, true)) return;
    const bool costly = uint64_t{cinfo->image_width} * cinfo->image_height * 3 > kCostlyWholeDecode;
    if (!costly || !TryCoveringScales(cinfo, request, false)) {
        cinfo->scale_num = cinfo->scale_denom = 1;
    }
}

void ApplyReduction(j_decompress_ptr cinfo, const Request& request) {
    if (request.reduction == Reduction::None || request.boxWidth < 1 || request.boxHeight < 1) return;
    if (request.reduction == Reduction::Covering) {
        ApplyCoveringScale(cinfo, request);
        return;
    }
    UINT ratio = std::max(cinfo->image_width / request.boxWidth, cinfo->image_height / request.boxHeight);
    if (ratio >= 2) {
        // This library also offers fractions like 3/8; the pipeline wants a power of two.
        cinfo->scale_num = 1;
        cinfo->scale_denom = ratio >= 8 ? 8 : ratio >= 4 ? 4 : 2;
        cinfo->do_fancy_upsampling = FALSE;
    }
    if (request.reduction == Reduction::Thumbnail) {
        cinfo->dct_method = JDCT_IFAST;
        cinfo->two_pass_quantize = FALSE;
        cinfo->dither_mode = JDITHER_ORDERED;
        cinfo->desired_number_of_colors = 216;
    }
}

// Library rows of 1 or 4 components into 3-byte pixels (blue first when `bgr`).
void ConvertRow(const JSAMPLE* in, int components, UINT width, uint8_t* out, bool bgr) {
    for (UINT x = 0; x < width; ++x) {
        uint8_t r, g, b;
        if (components == 1) {
            r = g = b = in[x];
        } else {
            // Inverted CMYK as Adobe writes it: the product with K gives the colour.
            const JSAMPLE* p = in + x * 4;
            r = static_cast<uint8_t>(p[0] * p[3] / 255);
            g = static_cast<uint8_t>(p[1] * p[3] / 255);
            b = static_cast<uint8_t>(p[2] * p[3] / 255);
        }
        out[x * 3 + 0] = bgr ? b : r;
        out[x * 3 + 1] = g;
        out[x * 3 + 2] = bgr ? r : b;
    }
}

// The decoding proper. Holds no object that needs destroying: a library error jumps back here.
bool RunDecode(Decoder& d, Request request, IMessageSink& sink) {
    if (setjmp(d.trap.recovery)) return false;
    StartHeader(d);
    // The box is meant for the upright picture; the library scales the stored one.
    if (OrientationSwapsSides(d.orientation)) std::swap(request.boxWidth, request.boxHeight);
    j_decompress_ptr cinfo = &d.cinfo;
    const bool thumbnail = request.reduction == Reduction::Thumbnail;
    switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE: cinfo->out_color_space = JCS_GRAYSCALE; break;
    case JCS_CMYK:
    case JCS_YCCK: cinfo->out_color_space = JCS_CMYK; break;
    default: cinfo->out_color_space = thumbnail ? JCS_EXT_BGR : JCS_RGB; break;
    }
    // The declared size must fit the data the file has (a reduction decodes every block too).
    if (!JpegDataCanHold(*cinfo, d.dataSize)) return false;
    ApplyReduction(cinfo, request);
    if (request.reduction != Reduction::None)
        cinfo->mem->max_memory_to_use = CoefficientMemoryBudget(d.dataSize);
    jpeg_calc_output_dimensions(cinfo);
    if (!imagelimits::SizeAllowed(cinfo->output_width, cinfo->output_height)) return false;
    if (!jpeg_start_decompress(cinfo)) return false;
    const UINT width = cinfo->output_width;
    const UINT height = cinfo->output_height;
    const uint64_t rowLength = thumbnail ? AlignedRowLength(width) : uint64_t{width} * 3;
    d.pixels = AllocateImageBuffer(rowLength * height);
    if (!d.pixels) {
        sink.Report(UiString(61970, "JpegFile :\nOut of memory"));
        return false;
    }
    const int components = cinfo->output_components;
    JSAMPARRAY libraryRow = components == 3 ? nullptr
                            : (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo),
                                                          JPOOL_IMAGE, width * components, 1);
    while (cinfo->output_scanline < height) {
        UINT line = cinfo->output_scanline;
        // Thumbnails are stored bottom-up, the full picture top-down.
        uint8_t* target = d.pixels.get() + (thumbnail ? height - 1 - line : line) * rowLength;
        if (components == 3) {
            JSAMPROW rows[1] = {target};
            jpeg_read_scanlines(cinfo, rows, 1);
        } else {
            jpeg_read_scanlines(cinfo, libraryRow, 1);
            if (components == 1 || components == 4) ConvertRow(libraryRow[0], components, width, target, thumbnail);
        }
        if (thumbnail) std::memset(target + uint64_t{width} * 3, 0, rowLength - uint64_t{width} * 3);
    }
    jpeg_finish_decompress(cinfo);
    d.width = width;
    d.height = height;
    return true;
}

// Decodes what `open` opened into the decoder: a file or bytes in memory.
template <typename Open>
RgbBuffer DecodeOpened(Open open, UINT& width, UINT& height, const Request& request, IMessageSink& sink) {
    width = height = 0;
    auto decoder = std::make_unique<Decoder>();
    if (!open(*decoder)) return {};
    decoder->trap.sink = &sink;
    if (!RunDecode(*decoder, request, sink)) return {};
    UINT w = decoder->width, h = decoder->height;
    if (decoder->orientation != 1) {
        const bool thumbnail = request.reduction == Reduction::Thumbnail;
        const uint64_t rowLength = thumbnail ? AlignedRowLength(w) : uint64_t{w} * 3;
        RgbBuffer upright = OrientPixels(decoder->pixels.get(), w, h, rowLength, thumbnail, decoder->orientation);
        if (!upright) {
            sink.Report(UiString(61970, "JpegFile :\nOut of memory"));
            return {};
        }
        decoder->pixels = std::move(upright);
    }
    width = w;
    height = h;
    return std::move(decoder->pixels);
}

RgbBuffer Decode(const std::string& path, UINT& width, UINT& height, const Request& request,
                 IMessageSink& sink) {
    return DecodeOpened([&](Decoder& d) { return OpenJpeg(d, path, sink); }, width, height, request, sink);
}

bool RunHeaderRead(Decoder& d) {
    if (setjmp(d.trap.recovery)) return false;
    StartHeader(d);
    const bool turned = OrientationSwapsSides(d.orientation);
    d.width = turned ? d.cinfo.image_height : d.cinfo.image_width;
    d.height = turned ? d.cinfo.image_width : d.cinfo.image_height;
    return d.width > 0 && d.height > 0;
}

}  // namespace

RgbBuffer ReadJpegToRgb(const std::string& path, UINT& width, UINT& height, IMessageSink& sink) {
    return Decode(path, width, height, Request{}, sink);
}

RgbBuffer ReadJpegToRgbScaled(const std::string& path, UINT& width, UINT& height, UINT boxWidth,
                              UINT boxHeight, IMessageSink& sink) {
    return Decode(path, width, height, Request{Reduction::Scaled, boxWidth, boxHeight}, sink);
}

RgbBuffer ReadJpegBytesToRgbScaled(std::string_view bytes, UINT& width, UINT& height, UINT boxWidth,
                                   UINT boxHeight, IMessageSink& sink) {
    return DecodeOpened([&](Decoder& d) { return OpenJpegBytes(d, bytes); }, width, height,
                        Request{Reduction::Scaled, boxWidth, boxHeight}, sink);
}

RgbBuffer ReadJpegToRgbCovering(const std::string& path, UINT& width, UINT& height, UINT minWidth,
                                UINT minHeight, IMessageSink& sink) {
    return Decode(path, width, height, Request{Reduction::Covering, minWidth, minHeight}, sink);
}

RgbBuffer ReadJpegThumbnailRgb(const std::string& path, UINT& width, UINT& height, UINT boxWidth,
                               UINT boxHeight, IMessageSink& sink) {
    return Decode(path, width, height, Request{Reduction::Thumbnail, boxWidth, boxHeight}, sink);
}

BOOL ReadJpegSize(const std::string& path, UINT& width, UINT& height, IMessageSink& sink) {
    auto decoder = std::make_unique<Decoder>();
    if (!OpenJpeg(*decoder, path, sink)) return FALSE;
    decoder->trap.sink = &sink;
    if (!RunHeaderRead(*decoder)) return FALSE;
    width = decoder->width;
    height = decoder->height;
    return TRUE;
}
