#include "editor/image/TiffStoredRows.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "editor/image/ImageFile.h"

namespace {

constexpr size_t kInputPiece = 64 * 1024;
constexpr int kLzwClear = 256, kLzwEnd = 257, kLzwFirst = 258, kLzwMaxBits = 12;

// The first two stored bytes of LZW data written by very old programs (bits in the other
// order): the library reads those itself.
bool IsOldStyleLzw(TIFF* tif, CImageFile& file) {
    uint8_t head[2] = {};
    const int64_t back = file.Tell();
    const bool read = file.Seek(static_cast<int64_t>(TIFFGetStrileOffset(tif, 0)), CImageFile::kStart) &&
                      file.Read(head, 1, 2) == 2;
    file.Seek(back, CImageFile::kStart);
    return read && head[0] == 0 && (head[1] & 0x1);
}

}  // namespace

// The stored bytes of the strip now started, a piece at a time, and each codec's state.
struct TiffStoredRows::Codec {
    explicit Codec(CImageFile& f) : file(f), input(kInputPiece) {}
    ~Codec() {
        if (zlibOpen)
            inflateEnd(&zlib);
    }

    void Start(uint64_t offset, uint64_t count) {
        position = offset;
        remaining = count;
        inPos = inEnd = 0;
        runLeft = 0;
        bitBuffer = 0, bitCount = 0;
        lzwBits = 9, lzwNext = kLzwFirst, lzwOld = -1;
        pending.clear(), pendingPos = 0;
        zlibStarted = false;
    }

    bool Refill() {
        if (remaining == 0)
            return false;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(remaining, input.size()));
        if (!file.Seek(static_cast<int64_t>(position), CImageFile::kStart))
            return false;
        const size_t got = file.Read(input.data(), 1, want);
        if (got == 0)
            return false;
        position += got;
        remaining -= got;
        inPos = 0;
        inEnd = got;
        return true;
    }

    int NextByte() {
        if (inPos == inEnd && !Refill())
            return -1;
        return input[inPos++];
    }

    bool Plain(uint8_t* out, uint64_t size) {
        while (size > 0) {
            if (inPos == inEnd && !Refill())
                return false;
            const size_t n = static_cast<size_t>(std::min<uint64_t>(size, inEnd - inPos));
            std::memcpy(out, &input[inPos], n);
            inPos += n, out += n, size -= n;
        }
        return true;
    }

    bool Deflate(uint8_t* out, uint64_t size) {
        if (!zlibOpen) {
            if (inflateInit(&zlib) != Z_OK)
                return false;
            zlibOpen = true;
            zlibStarted = true;
        } else if (!zlibStarted) {
            if (inflateReset(&zlib) != Z_OK)
                return false;
            zlibStarted = true;
        }
        zlib.next_out = out;
        zlib.avail_out = static_cast<uInt>(size);
        while (zlib.avail_out > 0) {
            if (inPos == inEnd && !Refill())
                return false;
            zlib.next_in = &input[inPos];
            zlib.avail_in = static_cast<uInt>(inEnd - inPos);
            const int result = inflate(&zlib, Z_NO_FLUSH);
            inPos = inEnd - zlib.avail_in;
            if (result == Z_STREAM_END)
                return zlib.avail_out == 0;
            if (result != Z_OK && result != Z_BUF_ERROR)
                return false;
        }
        return true;
    }

    bool PackBits(uint8_t* out, uint64_t size) {
        while (size > 0) {
            if (runLeft == 0) {
                const int head = NextByte();
                if (head < 0)
                    return false;
                const int n = static_cast<int8_t>(head);
                if (n == -128)
                    continue;
                runRepeat = n < 0;
                runLeft = runRepeat ? 1 - n : n + 1;
                if (runRepeat) {
                    const int value = NextByte();
                    if (value < 0)
                        return false;
                    runByte = static_cast<uint8_t>(value);
                }
            }
            const uint64_t n = std::min<uint64_t>(size, static_cast<uint64_t>(runLeft));
            if (runRepeat) {
                std::memset(out, runByte, n);
            } else if (!Plain(out, n)) {
                return false;
            }
            out += n, size -= n, runLeft -= static_cast<int>(n);
        }
        return true;
    }

    int LzwCode() {
        while (bitCount < lzwBits) {
            const int byte = NextByte();
            if (byte < 0)
                return -1;
            bitBuffer = (bitBuffer << 8) | static_cast<uint32_t>(byte);
            bitCount += 8;
        }
        bitCount -= lzwBits;
        const int code = static_cast<int>((bitBuffer >> bitCount) & ((1u << lzwBits) - 1));
        bitBuffer &= (1u << bitCount) - 1;
        return code;
    }

    void LzwSpell(int code) {
        const size_t start = pending.size();
        pending.resize(start + lzwLength[code]);
        for (size_t i = pending.size(); i > start; code = lzwPrefix[code])
            pending[--i] = lzwSuffix[code];
    }

    void LzwAdd(int prefix, uint8_t suffix) {
        if (lzwNext >= (1 << kLzwMaxBits))
            return;  // a full table waits for the writer's clear code
        lzwPrefix[lzwNext] = static_cast<uint16_t>(prefix);
        lzwSuffix[lzwNext] = suffix;
        lzwFirst[lzwNext] = lzwFirst[prefix];
        lzwLength[lzwNext] = static_cast<uint16_t>(lzwLength[prefix] + 1);
        ++lzwNext;
        // TIFF's writers widen the codes one code early.
        if (lzwNext >= (1 << lzwBits) - 1 && lzwBits < kLzwMaxBits)
            ++lzwBits;
    }

    // The next string of the stream into `pending`.
    bool LzwString() {
        pending.clear(), pendingPos = 0;
        for (;;) {
            const int code = LzwCode();
            if (code < 0 || code == kLzwEnd)
                return false;
            if (code == kLzwClear) {
                lzwBits = 9, lzwNext = kLzwFirst, lzwOld = -1;
                continue;
            }
            if (lzwOld < 0) {
                if (code > 255)
                    return false;
                pending.push_back(static_cast<uint8_t>(code));
            } else if (code < lzwNext) {
                LzwSpell(code);
                LzwAdd(lzwOld, lzwFirst[code]);
            } else if (code == lzwNext) {
                LzwSpell(lzwOld);
                pending.push_back(lzwFirst[lzwOld]);
                LzwAdd(lzwOld, lzwFirst[lzwOld]);
            } else {
                return false;
            }
            lzwOld = code;
            return true;
        }
    }

    bool Lzw(uint8_t* out, uint64_t size) {
        if (lzwLength[0] == 0) {
            for (int i = 0; i < 256; ++i)
                lzwSuffix[i] = lzwFirst[i] = static_cast<uint8_t>(i), lzwLength[i] = 1;
        }
        while (size > 0) {
            if (pendingPos == pending.size() && !LzwString())
                return false;
            const size_t n = static_cast<size_t>(std::min<uint64_t>(size, pending.size() - pendingPos));
            std::memcpy(out, &pending[pendingPos], n);
            pendingPos += n, out += n, size -= n;
        }
        return true;
    }

    CImageFile& file;
    std::vector<uint8_t> input;
    uint64_t position = 0, remaining = 0;
    size_t inPos = 0, inEnd = 0;
    z_stream zlib{};
    bool zlibOpen = false, zlibStarted = false;
    int runLeft = 0;
    bool runRepeat = false;
    uint8_t runByte = 0;
    uint32_t bitBuffer = 0;
    int bitCount = 0;
    int lzwBits = 9, lzwNext = kLzwFirst, lzwOld = -1;
    uint16_t lzwPrefix[1 << kLzwMaxBits] = {};
    uint8_t lzwSuffix[1 << kLzwMaxBits] = {};
    uint8_t lzwFirst[1 << kLzwMaxBits] = {};
    uint16_t lzwLength[1 << kLzwMaxBits] = {};
    std::vector<uint8_t> pending;
    size_t pendingPos = 0;
};

bool TiffStoredRows::Takes(TIFF* tif, CImageFile& file) {
    uint16_t compression = COMPRESSION_NONE, fillOrder = FILLORDER_MSB2LSB, predictor = PREDICTOR_NONE;
    uint16_t bits = 1, photometric = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    if (TIFFIsTiled(tif) || fillOrder != FILLORDER_MSB2LSB || TIFFScanlineSize64(tif) <= 0)
        return false;
    if (compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE ||
        compression == COMPRESSION_DEFLATE) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_PREDICTOR, &predictor);
    } else if (compression != COMPRESSION_NONE && compression != COMPRESSION_PACKBITS) {
        return false;
    }
    if (predictor != PREDICTOR_NONE && !(predictor == PREDICTOR_HORIZONTAL && (bits == 8 || bits == 16)))
        return false;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
        return false;
    if (photometric == PHOTOMETRIC_YCBCR) {
        uint16_t h = 1, v = 1;
        TIFFGetFieldDefaulted(tif, TIFFTAG_YCBCRSUBSAMPLING, &h, &v);
        if (h != 1 || v != 1)
            return false;
    }
    return compression != COMPRESSION_LZW || !IsOldStyleLzw(tif, file);
}

TiffStoredRows::TiffStoredRows(TIFF* tif, CImageFile& file) : m_tif(tif), m_file(file) {
    uint16_t samples = 1, planar = PLANARCONFIG_CONTIG;
    uint32_t length = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &m_compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &m_bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &length);
    if (m_compression != COMPRESSION_NONE && m_compression != COMPRESSION_PACKBITS)
        TIFFGetFieldDefaulted(tif, TIFFTAG_PREDICTOR, &m_predictor);
    if (!TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &m_rowsPerStrip) || m_rowsPerStrip == 0 ||
        m_rowsPerStrip > length)
        m_rowsPerStrip = std::max<uint32_t>(length, 1);
    m_stripsPerPlane = (length + m_rowsPerStrip - 1) / m_rowsPerStrip;
    m_stride = planar == PLANARCONFIG_SEPARATE ? 1 : samples;
    m_rowBytes = static_cast<uint64_t>(TIFFScanlineSize64(tif));
    m_swap = TIFFIsByteSwapped(tif) != 0;
    m_codec = std::make_unique<Codec>(file);
}

TiffStoredRows::~TiffStoredRows() = default;

bool TiffStoredRows::StartStrip(uint32_t strip) {
    if (strip >= TIFFNumberOfStrips(m_tif))
        return false;
    int error = 0;
    const uint64_t offset = TIFFGetStrileOffsetWithErr(m_tif, strip, &error);
    const uint64_t count = TIFFGetStrileByteCountWithErr(m_tif, strip, &error);
    const int64_t size = m_file.Size();
    if (error || (size >= 0 && offset > static_cast<uint64_t>(size)))
        return false;
    // Bytes past the file's end are not there; the codec finds the data short.
    m_codec->Start(offset, size >= 0 ? std::min(count, static_cast<uint64_t>(size) - offset) : count);
    m_strip = strip;
    m_nextRow = 0;
    return true;
}

bool TiffStoredRows::DecodeRow(uint8_t* out) {
    bool decoded = false;
    switch (m_compression) {
        case COMPRESSION_NONE:
            decoded = m_codec->Plain(out, m_rowBytes);
            break;
        case COMPRESSION_PACKBITS:
            decoded = m_codec->PackBits(out, m_rowBytes);
            break;
        case COMPRESSION_LZW:
            decoded = m_codec->Lzw(out, m_rowBytes);
            break;
        default:
            decoded = m_codec->Deflate(out, m_rowBytes);
            break;
    }
    if (!decoded)
        return false;
    UndoPredictor(out);
    ++m_nextRow;
    return true;
}

void TiffStoredRows::UndoPredictor(uint8_t* row) const {
    if (m_bits == 16) {
        const size_t count = static_cast<size_t>(m_rowBytes / 2);
        for (size_t i = 0; i < count; ++i) {
            uint16_t v;
            std::memcpy(&v, row + 2 * i, 2);
            if (m_swap)
                v = static_cast<uint16_t>(v << 8 | v >> 8);
            if (m_predictor == PREDICTOR_HORIZONTAL && i >= m_stride) {
                uint16_t left;
                std::memcpy(&left, row + 2 * (i - m_stride), 2);
                v = static_cast<uint16_t>(v + left);
            }
            std::memcpy(row + 2 * i, &v, 2);
        }
    } else if (m_predictor == PREDICTOR_HORIZONTAL) {
        for (uint64_t i = m_stride; i < m_rowBytes; ++i)
            row[i] = static_cast<uint8_t>(row[i] + row[i - m_stride]);
    }
}

bool TiffStoredRows::ReadRow(uint32_t row, uint16_t plane, uint8_t* out) {
    const uint32_t strip = plane * m_stripsPerPlane + row / m_rowsPerStrip;
    const uint32_t inStrip = row % m_rowsPerStrip;
    if ((strip != m_strip || inStrip < m_nextRow) && !StartStrip(strip))
        return false;
    while (m_nextRow < inStrip) {
        if (!DecodeRow(out))
            return false;
    }
    return DecodeRow(out);
}
