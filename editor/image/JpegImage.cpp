#include "editor/image/JpegImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/image/JpegFileSupport.h"
#include "editor/image/ExifRewrite.h"
#include "editor/image/ImageFile.h"
#include "editor/image/JpegStream.h"
#include "editor/strings/ImagerStrings.h"

namespace {

// The EXIF block of the first APP1 segment that carries one, read by the suite's EXIF reader
// and kept whole in `image` for saving. Runs between library calls, so the reader and the copy
// never live across an error exit.
void ScanExif(j_decompress_ptr cinfo, ExifSummary& summary, CRaster& image) {
    std::memset(&summary, 0, sizeof summary);
    image.SetExifBlock(nullptr);
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1)
            continue;
        if (m->data_length >= 4 && std::memcmp(m->data, "Exif", 4) == 0) {
            CExifReader reader(&summary);
            summary.isExif = reader.DecodeExifSegment(m->data, m->data_length + 2) != FALSE;
            summary.thumbnail = nullptr;  // it pointed into the library's copy of the segment
            if (summary.isExif) {
                image.SetExifBlock(std::make_shared<const std::string>(
                    reinterpret_cast<const char*>(m->data), m->data_length));
            }
            return;
        }
    }
}

// The block saved with the picture, or empty when the picture came without one.
std::string ExifToSave(const CRaster& image) {
    if (!image.ExifBlock())
        return {};
    return RewriteExifBlock(*image.ExifBlock(), {image.Width(), image.Height(), image.HorizontalDpi(),
                                                 image.VerticalDpi()});
}

void ConvertCmykRow(const JSAMPLE* in, uint8_t* out, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
        const unsigned k = in[3];
        out[0] = static_cast<uint8_t>(in[2] * k / 255);
        out[1] = static_cast<uint8_t>(in[1] * k / 255);
        out[2] = static_cast<uint8_t>(in[0] * k / 255);
    }
}

}  // namespace

void CJpegImage::ApplyResolution(bool sawJfif, int densityUnit, int xDensity, int yDensity) {
    int32_t dpi = 0;
    if (m_exif.isExif) {
        // The unit is the length of one in inches; values per unit become values per inch.
        if (m_exif.resolutionUnit != 0) {
            if (ToSaneDpi(std::trunc(double{m_exif.xResolution} / m_exif.resolutionUnit), dpi))
                SetHorizontalDpi(dpi);
            if (ToSaneDpi(std::trunc(double{m_exif.yResolution} / m_exif.resolutionUnit), dpi))
                SetVerticalDpi(dpi);
        }
        return;
    }
    // Without a JFIF header, or with densities that only give an aspect ratio (unit 0), the
    // densities are no resolution: the picture keeps the default one.
    if (!sawJfif || xDensity == 0 || yDensity == 0)
        return;
    const double perInch = densityUnit == 2 ? 2.54 : densityUnit == 1 ? 1.0 : 0.0;
    if (perInch == 0)
        return;
    if (ToSaneDpi(xDensity * perInch, dpi))
        SetHorizontalDpi(dpi);
    if (ToSaneDpi(yDensity * perInch, dpi))
        SetVerticalDpi(dpi);
}

bool CJpegImage::Decode(CImageFile& file) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
    JpegStream stream;
    cinfo.err = InstallJpegErrors(errors, Info());
    if (setjmp(errors.jump)) {
        // The library reads no JPEG longer or wider than its own limit, below the editor's: a
        // sound file it refuses for its size is too large, not damaged.
        if (cinfo.err->msg_code == JERR_IMAGE_TOO_BIG)
            RefuseSize({cinfo.image_width, cinfo.image_height, 0, JPEG_MAX_DIMENSION});
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    AttachJpegSource(&cinfo, stream, file);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    if (!AdmitsSize(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // A few bytes declaring a huge picture are refused before any buffer is made.
    if (const int64_t size = file.Size(); size >= 0 && !JpegDataCanHold(cinfo, static_cast<uint64_t>(size))) {
        SetLastError(ImagerString(IDS_JPEG_TOO_SHORT));
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // An album page file has no EXIF data for the editor.
    if (stream.albumPageStart) {
        std::memset(&m_exif, 0, sizeof m_exif);
        SetExifBlock(nullptr);
    } else {
        ScanExif(&cinfo, m_exif, *this);
    }
    // Colour comes out in the pixel rows' own blue, green, red order: no swap pass after.
    const bool bgrOutput = cinfo.out_color_space == JCS_RGB;
    if (bgrOutput)
        cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);

    const int components = cinfo.output_components;
    if (!CreateBuffer(static_cast<int32_t>(cinfo.output_width),
                      static_cast<int32_t>(cinfo.output_height), 8 * components, kImageJpeg)) {
        SetLastError(ImagerString(IDS_CODEC_NO_MEMORY));
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    ApplyResolution(cinfo.saw_JFIF_marker, cinfo.density_unit, cinfo.X_density, cinfo.Y_density);
    if (components == 1)
        MakeGrayPalette();

    const JDIMENSION lineLength = cinfo.output_width * static_cast<JDIMENSION>(components);
    JSAMPARRAY line = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                 JPOOL_IMAGE, lineLength, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        if (IsCancelled()) {
            SetLastError(ImagerString(IDS_CODEC_CANCELLED));
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        uint8_t* row = Row(static_cast<int32_t>(cinfo.output_scanline));
        if (components == 1 || bgrOutput) {
            // The row holds at least a whole line: decode straight into it.
            JSAMPROW target = row;
            jpeg_read_scanlines(&cinfo, &target, 1);
            continue;
        }
        jpeg_read_scanlines(&cinfo, line, 1);
        if (components == 4) {
            ConvertCmykRow(line[0], row, cinfo.output_width);
        } else {
            std::memcpy(row, line[0], std::min<size_t>(lineLength, RowLength()));
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // The rows past the data's end are the library's grey: the picture is there in part.
    Info().dataEndedEarly = stream.endedEarly;
    // Shown and edited the way the camera meant; the saved copy says so with orientation 1.
    if (m_exif.isExif)
        ApplyOrientation(m_exif.orientation);
    return true;
}

bool CJpegImage::Encode(CImageFile& file) {
    if (IsEmpty()) {
        SetLastError(ImagerString(IDS_CODEC_NULL_IMAGE));
        return false;
    }
    const bool gray = BitCount() < 24;
    if (gray && !HasGrayPalette()) {
        SetLastError(ImagerString(IDS_JPEG_RGB_OR_GREY));
        return false;
    }
    // Made before the jump point: nothing with a destructor is created between library calls.
    const std::string exif = ExifToSave(*this);
    jpeg_compress_struct cinfo;
    JpegErrorManager errors;
    JpegStream stream;
    cinfo.err = InstallJpegErrors(errors, Info());
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    AttachJpegDestination(&cinfo, stream, file);
    cinfo.image_width = static_cast<JDIMENSION>(Width());
    cinfo.image_height = static_cast<JDIMENSION>(Height());
    cinfo.input_components = gray ? 1 : 3;
    // The rows go in as they lie in memory, blue first; the file is an ordinary colour JPEG.
    cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, Info().jpegQuality, TRUE);
    cinfo.density_unit = 1;
    cinfo.X_density = static_cast<UINT16>(std::clamp(HorizontalDpi(), 1, 65535));
    cinfo.Y_density = static_cast<UINT16>(std::clamp(VerticalDpi(), 1, 65535));
    jpeg_start_compress(&cinfo, TRUE);
    if (!exif.empty()) {
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.data()),
                          static_cast<unsigned>(exif.size()));
    }

    JSAMPARRAY line = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                 JPOOL_IMAGE, static_cast<JDIMENSION>(Width()), 1);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int32_t y = static_cast<int32_t>(cinfo.next_scanline);
        if (BitCount() >= 8) {
            JSAMPROW row = Row(y);
            jpeg_write_scanlines(&cinfo, &row, 1);
            continue;
        }
        // A 1- or 4-bit gray ramp: its index is its gray level, one sample a pixel.
        for (int32_t x = 0; x < Width(); ++x) line[0][x] = ReadPixelIndex(x, y);
        jpeg_write_scanlines(&cinfo, line, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}
