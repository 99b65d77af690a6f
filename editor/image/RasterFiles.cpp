// Loading and saving CRaster through the codecs: by type code, or by looking at the content.
#include <string>

#include "editor/image/BmpImage.h"
#include "editor/image/ImageStdioFile.h"
#include "editor/image/JpegImage.h"
#include "editor/image/Raster.h"
#include "editor/image/RasterTIF.h"
#include "editor/strings/ImagerStrings.h"

namespace {

bool IsKnownType(int32_t type) {
    return type >= kImageBmp && type <= kImageTiff;
}

// Runs one decoder on a fresh codec object; answers it on success, with its error otherwise.
bool DecodeAs(int32_t type, CRaster& image, CImageFile& file, bool takeInfoBlock) {
    bool ok = false;
    const auto run = [&](auto& codec, auto decode) {
        if (takeInfoBlock) {
            codec.CopyInfoBlock(image);
        } else {
            codec.Info().tiffPage = image.Info().tiffPage;
            codec.SetCancel(image.IsCancelled());
        }
        codec.SetPixelLimit(image.PixelLimit());
        codec.SetMemoryLimit(image.MemoryLimit());
        codec.SetRowsWatcher(image.RowsWatcher());
        ok = decode(codec);
        if (ok) {
            image.TakeOver(codec);
        } else {
            image.SetLastError(codec.LastError());
            // The image keeps the size its decoder refused, for the reason.
            if (const auto& refused = codec.RefusedSize())
                image.RefuseSize(*refused);
            if (codec.RefusedKind())
                image.RefuseKind();
        }
    };
    switch (type) {
        case kImageBmp: {
            CBmpImage codec;
            run(codec, [&](CBmpImage& c) { return c.Decode(file); });
            break;
        }
        case kImageJpeg:
        case kImageAlbumPage: {
            CJpegImage codec;
            run(codec, [&](CJpegImage& c) { return c.Decode(file); });
            break;
        }
        case kImageTiff: {
            CRasterTIF codec;
            run(codec, [&](CRasterTIF& c) {
                const bool decoded = c.Decode(file);
                if (!decoded)
                    image.Info().tiffPageCount = c.Info().tiffPageCount;
                return decoded;
            });
            break;
        }
        default:
            image.SetLastError(ImagerString(IDS_CODEC_UNKNOWN_FORMAT));
            break;
    }
    return ok;
}

// Tries every decoder the content may belong to, from the file's current position, leaving
// out `skipped` at the start (a decoder that has already failed on this file: running it again
// would only repeat its work on a damaged or hostile file).
bool DecodeByContent(CRaster& image, CImageFile& file, int32_t skipped) {
    const int64_t start = file.Tell();
    // A JPEG may sit behind an 8-byte prefix written by other programs.
    const struct {
        int32_t type;
        int64_t offset;
    } tries[] = {{kImageBmp, 0}, {kImageJpeg, 0}, {kImageTiff, 0}, {kImageJpeg, 8}};
    for (const auto& attempt : tries) {
        if (attempt.offset == 0 && attempt.type == skipped)
            continue;
        file.Seek(start + attempt.offset, CImageFile::kStart);
        if (DecodeAs(attempt.type, image, file, true))
            return true;
        if (image.RefusedSize() || image.RefusedKind())
            return false;  // the content was found, and it is too large or of a kind not drawn
    }
    image.SetLastError(ImagerString(IDS_CODEC_UNKNOWN_FORMAT));
    return false;
}

}  // namespace

CRaster::CRaster(const std::string& path, int32_t type) {
    ResetFields(type);
    LoadFile(path, type);
}

bool CRaster::AdmitsSize(uint64_t width, uint64_t height) {
    // No picture is longer or wider than the fixed side, however few pixels it has.
    const bool withinSides = width <= uint64_t(kMaxRasterSide) && height <= uint64_t(kMaxRasterSide);
    if (withinSides && (m_pixelLimit == 0 || width * height <= m_pixelLimit))
        return true;
    m_refusedSize = DeclaredSize{width, height};
    SetLastError(ImagerString(IDS_CODEC_TOO_LARGE));
    return false;
}

void CRaster::RefuseSize(const DeclaredSize& size) {
    m_refusedSize = size;
    SetLastError(ImagerString(IDS_CODEC_TOO_LARGE));
}

bool CRaster::AdmitsDecode(uint64_t width, uint64_t height, uint64_t heldBytes) {
    if (!AdmitsSize(width, height))
        return false;
    if (m_memoryLimit == 0 || heldBytes <= m_memoryLimit)
        return true;
    m_refusedSize = DeclaredSize{width, height, heldBytes};
    SetLastError(ImagerString(IDS_CODEC_TOO_LARGE));
    return false;
}

bool CRaster::LoadFile(const std::string& path, int32_t type) {
    if (path.empty())
        return false;
    m_refusedSize.reset();
    m_refusedKind = false;
    if (IsKnownType(type)) {
        CImageStdioFile file(path, "rb");
        if (!file.IsOpen())
            return false;
        if (Decode(file, type))
            return true;
        if (m_refusedSize || m_refusedKind)
            return false;
    }
    // The extension may lie: look at the content. The typed attempt's error is the one to
    // report when that finds nothing either.
    const std::string typedError = LastError();
    CImageStdioFile file(path, "rb");
    if (!file.IsOpen())
        return false;
    const int32_t tried = type == kImageAlbumPage ? kImageJpeg : type;
    const bool ok = DecodeByContent(*this, file, IsKnownType(type) ? tried : kImageUnknown);
    if (!ok && IsKnownType(type))
        SetLastError(typedError);
    return ok;
}

bool CRaster::DecodeFromStdio(FILE* stream, int32_t type) {
    CImageStdioFile file(stream);
    return Decode(file, type);
}

bool CRaster::Decode(CImageFile& file, int32_t type) {
    if (IsKnownType(type))
        return DecodeAs(type, *this, file, false);
    if (type != kImageUnknown) {
        SetLastError(ImagerString(IDS_CODEC_UNKNOWN_FORMAT));
        return false;
    }
    return DecodeByContent(*this, file, kImageUnknown);
}

bool CRaster::Encode(CImageFile& file, int32_t type) {
    bool ok = false;
    const auto run = [&](auto& codec, auto encode) {
        codec.ShareBuffers(*this);
        ok = encode(codec);
        if (!ok)
            SetLastError(codec.LastError());
    };
    switch (type) {
        case kImageBmp: {
            CBmpImage codec;
            run(codec, [&](CBmpImage& c) { return c.Encode(file); });
            break;
        }
        case kImageJpeg:
        case kImageAlbumPage: {
            CJpegImage codec;
            run(codec, [&](CJpegImage& c) { return c.Encode(file); });
            break;
        }
        case kImageTiff: {
            CRasterTIF codec;
            run(codec, [&](CRasterTIF& c) { return c.Encode(&file, false); });
            break;
        }
        default:
            SetLastError(ImagerString(IDS_CODEC_UNKNOWN_FORMAT));
            break;
    }
    return ok;
}

bool CRaster::EncodeToStdio(FILE* stream, int32_t type) {
    CImageStdioFile file(stream);
    return Encode(file, type);
}
