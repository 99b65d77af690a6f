#include "editor/image/TiffStoredRows.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <vector>

#include "editor/image/ImageFile.h"

namespace {

constexpr size_t kInputPiece = 64 * 1024;
// A Deflate strip whose stored and decoded bytes both fit this is decoded whole, at once, which
// is faster than a stream a piece at a time; both buffers lie within the codec's counted state.
constexpr uint64_t kWholeStrip = 768 * 1024;
constexpr int kLzwClear = 256, kLzwEnd = 257, kLzwFirst = 258, kLzwMaxBits = 12;
// The bytes of a strip spelled lately, from which a string is copied when it comes again, and
// the longest string a 12-bit table spells.
constexpr size_t kLzwSpelled = 256 * 1024, kLzwLongest = 1 << kLzwMaxBits;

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

// Each byte plus the one `stride` bytes to its left, the sums kept in registers: through
// memory each byte would wait for the one before it to be stored.
template <uint16_t kStride>
void AddLeftBy(uint8_t* row, uint64_t size) {
    uint8_t sum[kStride];
    std::memcpy(sum, row, kStride);
    uint64_t i = kStride;
    for (; i + kStride <= size; i += kStride) {
        for (uint16_t c = 0; c < kStride; ++c)
            row[i + c] = sum[c] = static_cast<uint8_t>(sum[c] + row[i + c]);
    }
    for (; i < size; ++i)
        row[i] = static_cast<uint8_t>(row[i] + row[i - kStride]);
}

template <>
void AddLeftBy<3>(uint8_t* row, uint64_t size) {
    uint8_t a = row[0], b = row[1], c = row[2];
    uint64_t i = 3;
    for (; i + 3 <= size; i += 3) {
        a = static_cast<uint8_t>(a + row[i]), b = static_cast<uint8_t>(b + row[i + 1]),
        c = static_cast<uint8_t>(c + row[i + 2]);
        row[i] = a, row[i + 1] = b, row[i + 2] = c;
    }
    for (; i < size; ++i)
        row[i] = static_cast<uint8_t>(row[i] + row[i - 3]);
}

void AddLeft(uint8_t* row, uint64_t size, uint16_t stride) {
    if (size <= stride)
        return;
    switch (stride) {
        case 1: return AddLeftBy<1>(row, size);
        case 3: return AddLeftBy<3>(row, size);
        case 4: return AddLeftBy<4>(row, size);
        default:
            for (uint64_t i = stride; i < size; ++i)
                row[i] = static_cast<uint8_t>(row[i] + row[i - stride]);
    }
}

}  // namespace

// What the readers of one page share: the file, read by one of them at a time, and where each
// strip's stored bytes lie.
struct TiffStoredRows::Page {
    explicit Page(CImageFile& f) : file(f) {}

    // Up to `count` bytes from `position`; how many were read.
    size_t ReadAt(uint64_t position, uint8_t* out, size_t count) {
        std::lock_guard lock(mutex);
        if (!file.Seek(static_cast<int64_t>(position), CImageFile::kStart))
            return 0;
        return file.Read(out, 1, count);
    }

    struct Strip {
        uint64_t offset = 0, count = 0;
        bool known = false;
    };
    CImageFile& file;
    std::mutex mutex;
    std::vector<Strip> strips;
};

// The stored bytes of the strip now started, a piece at a time, and each codec's state.
struct TiffStoredRows::Codec {
    // `stripBytes`: the most decoded bytes of a strip, which bound the spelled bytes kept: a page
    // of small strips read on several threads holds little in each.
    Codec(Page& p, uint64_t stripBytes)
        : page(p),
          inputSize(kInputPiece),
          spelledRoom(static_cast<size_t>(std::clamp<uint64_t>(stripBytes + kLzwLongest, 2 * kLzwLongest, kLzwSpelled))),
          input(std::make_unique_for_overwrite<uint8_t[]>(inputSize)) {}
    ~Codec() {
        if (zlibOpen)
            inflateEnd(&zlib);
        if (whole)
            libdeflate_free_decompressor(whole);
    }

    void Start(uint64_t offset, uint64_t count) {
        position = offset;
        remaining = count;
        inPos = inEnd = 0;
        runLeft = 0;
        bitBuffer = 0, bitCount = 0;
        lzwBits = 9, lzwNext = kLzwFirst, lzwOld = -1;
        // Positions go on counting across strips: no string of an earlier strip is taken
        // for one of this strip.
        spelledBase += spelledEnd;
        spelledPos = spelledEnd = 0;
        zlibStarted = false;
        stripPos = stripEnd = 0;
    }

    // Decodes the Deflate strip just started whole when it is small enough, expecting
    // `decoded` bytes; false leaves it to the stream (also for data the whole decode refuses,
    // so that damaged data fails where the stream finds it).
    bool DeflateWhole(uint64_t decoded) {
        if (decoded == 0 || decoded > kWholeStrip || remaining > kWholeStrip)
            return false;
        if (!whole && !(whole = libdeflate_alloc_decompressor()))
            return false;
        stored.resize(static_cast<size_t>(remaining));
        strip.resize(static_cast<size_t>(decoded));
        const uint64_t start = position, count = remaining;
        const size_t got = page.ReadAt(position, stored.data(), stored.size());
        size_t made = 0;
        if (got == stored.size() && libdeflate_zlib_decompress(whole, stored.data(), got, strip.data(), strip.size(),
                                                               &made) == LIBDEFLATE_SUCCESS) {
            stripPos = 0, stripEnd = made;
            return true;
        }
        position = start, remaining = count;
        return false;
    }

    bool Refill() {
        if (remaining == 0)
            return false;
        // A whole piece is read even for a small strip: the strips of a band mostly follow one
        // another in the file, so the next few come from the same read.
        if (position < windowStart || position - windowStart >= windowFill) {
            windowFill = page.ReadAt(position, input.get(), inputSize);
            windowStart = position;
            if (windowFill == 0)
                return false;
        }
        inPos = static_cast<size_t>(position - windowStart);
        const size_t got = static_cast<size_t>(std::min<uint64_t>(remaining, windowFill - inPos));
        position += got;
        remaining -= got;
        inEnd = inPos + got;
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
        if (stripEnd > 0) {
            if (stripEnd - stripPos < size)
                return false;
            std::memcpy(out, &strip[stripPos], static_cast<size_t>(size));
            stripPos += static_cast<size_t>(size);
            return true;
        }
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

    static void CopyShort(uint8_t* out, const uint8_t* in, uint64_t n) {
        uint64_t i = 0;
        for (; i + 16 <= n; i += 16)
            std::memcpy(out + i, in + i, 16);
        for (; i < n; ++i)
            out[i] = in[i];
    }

    static void FillShort(uint8_t* out, uint8_t value, uint64_t n) {
        uint8_t block[16];
        std::memset(block, value, 16);
        uint64_t i = 0;
        for (; i + 16 <= n; i += 16)
            std::memcpy(out + i, block, 16);
        for (; i < n; ++i)
            out[i] = value;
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
                FillShort(out, runByte, n);
            } else if (n <= inEnd - inPos) {
                CopyShort(out, &input[inPos], n);  // runs are at most 128 bytes: no call for each
                inPos += static_cast<size_t>(n);
            } else if (!Plain(out, n)) {
                return false;
            }
            out += n, size -= n, runLeft -= static_cast<int>(n);
        }
        return true;
    }

    // The next code of `lzwBits` bits, most significant bit first; -1 when the data ends.
    // The bits come from a wide buffer refilled up to eight bytes at a time.
    int LzwCode() {
        if (bitCount < lzwBits) {
            if (inEnd - inPos >= 8) {
                uint64_t word;
                std::memcpy(&word, &input[inPos], 8);
                if constexpr (std::endian::native == std::endian::little)
                    word = __builtin_bswap64(word);
                const int take = (63 - bitCount) >> 3;  // whole bytes that fit beside the bits held
                bitBuffer = (bitBuffer << (8 * take)) | (word >> (64 - 8 * take));
                inPos += static_cast<size_t>(take);
                bitCount += 8 * take;
            } else {
                while (bitCount < lzwBits) {
                    const int byte = NextByte();
                    if (byte < 0)
                        return -1;
                    bitBuffer = (bitBuffer << 8) | static_cast<uint64_t>(byte);
                    bitCount += 8;
                }
            }
        }
        bitCount -= lzwBits;
        return static_cast<int>((bitBuffer >> bitCount) & ((uint64_t{1} << lzwBits) - 1));
    }

    // Spells strings after the spelled bytes until `want` of them wait to be handed out or the
    // room ends; false on damaged or short data. The state lives in locals while it runs: the
    // bytes written would otherwise make the compiler store and reload every field each time.
    bool LzwSpellUntil(size_t want) {
        uint64_t buffer = bitBuffer;
        int count = bitCount, bits = lzwBits, next = lzwNext, old = lzwOld;
        size_t end = spelledEnd, at = inPos, limit = inEnd;
        const size_t pos = spelledPos;
        const uint64_t base = spelledBase;
        uint8_t* const text = spelled.get();
        const uint8_t* const in = input.get();
        LzwEntry* const table = lzw;
        const auto keep = [&] {
            bitBuffer = buffer, bitCount = count, lzwBits = bits, lzwNext = next, lzwOld = old;
            spelledEnd = end, inPos = at;
        };
        while (end - pos < want && end + kLzwLongest <= spelledRoom) {
            int code;
            if (count >= bits || limit - at >= 8) {
                if (count < bits) {
                    uint64_t word;
                    std::memcpy(&word, in + at, 8);
                    if constexpr (std::endian::native == std::endian::little)
                        word = __builtin_bswap64(word);
                    const int take = (63 - count) >> 3;  // whole bytes that fit beside the bits held
                    buffer = (buffer << (8 * take)) | (word >> (64 - 8 * take));
                    at += static_cast<size_t>(take);
                    count += 8 * take;
                }
                count -= bits;
                code = static_cast<int>((buffer >> count) & ((uint64_t{1} << bits) - 1));
            } else {
                keep();
                code = LzwCode();  // near the piece's end: a byte at a time, reading on
                buffer = bitBuffer, count = bitCount, at = inPos, limit = inEnd;
            }
            if (code < 0 || code == kLzwEnd) {
                keep();
                return false;
            }
            if (code == kLzwClear) {
                bits = 9, next = kLzwFirst, old = -1;
                continue;
            }
            if (old >= 0) {
                if (code > next) {
                    keep();
                    return false;
                }
                // A new entry: the string of the code before and the first byte of this one
                // (of that very string when the code is the entry being made). Its bytes are
                // where that string was last spelled, followed by the first byte spelled next.
                if (next < (1 << kLzwMaxBits)) {
                    LzwEntry& entry = table[next];
                    const LzwEntry& before = table[old];
                    entry.prefix = static_cast<uint16_t>(old);
                    entry.length = static_cast<uint16_t>(before.length + 1);
                    entry.last = code == next ? before.first : table[code].first;
                    entry.first = before.first;
                    entry.at = before.at;
                    ++next;
                    // TIFF's writers widen the codes one code early.
                    if (next >= (1 << bits) - 1 && bits < kLzwMaxBits)
                        ++bits;
                }
            } else if (code > 255) {
                keep();
                return false;
            }
            old = code;
            // The string of `code`: copied from where it was spelled before while that is still
            // held, else spelled backwards through its prefixes.
            LzwEntry& entry = table[code];
            const size_t length = entry.length;
            uint8_t* out = text + end;
            if (code < 256) {
                *out = entry.last;
            } else if (entry.at >= base) {
                // Forward, a byte or eight at a time: the entry made by this very code begins
                // right before `out`, and its last byte is its first, copied from `out`'s start.
                const uint8_t* from = text + (entry.at - base);
                if (static_cast<size_t>(out - from) >= 8) {
                    for (size_t i = 0; i < length; i += 8) {
                        uint64_t word;  // at most 7 bytes past the string, inside the slack
                        std::memcpy(&word, from + i, 8);
                        std::memcpy(out + i, &word, 8);
                    }
                } else {
                    for (size_t i = 0; i < length; ++i)
                        out[i] = from[i];
                }
            } else {
                uint8_t* back = out + length;
                for (int c = code; back > out; c = table[c].prefix)
                    *--back = table[c].last;
            }
            entry.at = base + end;
            end += length;
        }
        keep();
        return true;
    }

    // Makes room for the longest string after the spelled bytes: the bytes not yet handed out
    // move to the start; strings spelled before are then spelled through their prefixes.
    void LzwRoom() {
        // Never read before it is written, but for the slack a word's copy reads past a string.
        if (!spelled)
            spelled = std::make_unique_for_overwrite<uint8_t[]>(spelledRoom + kLzwLongest + 8);
        if (spelledEnd + kLzwLongest <= spelledRoom)
            return;
        const size_t keep = spelledEnd - spelledPos;
        std::memmove(spelled.get(), &spelled[spelledPos], keep);
        spelledBase += spelledPos;
        spelledPos = 0, spelledEnd = keep;
    }

    // `size` bytes of the stream, spelled a string at a time after the ones before; the part
    // of a string that runs past the end starts the next call.
    bool Lzw(uint8_t* out, uint64_t size) {
        if (lzw[0].length == 0) {
            for (int i = 0; i < 256; ++i)
                lzw[i].last = lzw[i].first = static_cast<uint8_t>(i), lzw[i].length = 1;
        }
        for (;;) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(size, spelledEnd - spelledPos));
            if (n > 0)  // nothing spelled yet before the first string
                std::memcpy(out, spelled.get() + spelledPos, n);
            spelledPos += n, out += n, size -= n;
            if (size == 0)
                return true;
            LzwRoom();
            if (!LzwSpellUntil(static_cast<size_t>(std::min<uint64_t>(size, spelledRoom))))
                return false;
        }
    }

    Page& page;
    const size_t inputSize, spelledRoom;
    std::unique_ptr<uint8_t[]> input;
    // The file's bytes `input` holds: `windowFill` of them from `windowStart`.
    uint64_t windowStart = 0;
    size_t windowFill = 0;
    uint64_t position = 0, remaining = 0;
    size_t inPos = 0, inEnd = 0;
    z_stream zlib{};
    bool zlibOpen = false, zlibStarted = false;
    libdeflate_decompressor* whole = nullptr;
    std::vector<uint8_t> stored, strip;  // a strip decoded whole: its stored and decoded bytes
    size_t stripPos = 0, stripEnd = 0;
    int runLeft = 0;
    bool runRepeat = false;
    uint8_t runByte = 0;
    uint64_t bitBuffer = 0;
    int bitCount = 0;
    int lzwBits = 9, lzwNext = kLzwFirst, lzwOld = -1;
    struct LzwEntry {
        uint64_t at = 0;  // where its string was last spelled, counted as spelledBase is
        uint16_t prefix = 0;
        uint16_t length = 0;
        uint8_t first = 0, last = 0;
    };
    LzwEntry lzw[1 << kLzwMaxBits] = {};
    // The bytes spelled lately: [spelledPos, spelledEnd) are not yet handed out; index 0 is
    // byte `spelledBase` of the strips' bytes spelled so far.
    std::unique_ptr<uint8_t[]> spelled;
    size_t spelledPos = 0, spelledEnd = 0;
    uint64_t spelledBase = 0;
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

TiffStoredRows::TiffStoredRows(TIFF* tif, CImageFile& file) : m_page(std::make_shared<Page>(file)) {
    uint16_t samples = 1, planar = PLANARCONFIG_CONTIG;
    uint32_t length = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &m_compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &m_bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &length);
    m_length = length;
    if (m_compression != COMPRESSION_NONE && m_compression != COMPRESSION_PACKBITS)
        TIFFGetFieldDefaulted(tif, TIFFTAG_PREDICTOR, &m_predictor);
    if (!TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &m_rowsPerStrip) || m_rowsPerStrip == 0 ||
        m_rowsPerStrip > length)
        m_rowsPerStrip = std::max<uint32_t>(length, 1);
    m_stripsPerPlane = (length + m_rowsPerStrip - 1) / m_rowsPerStrip;
    m_stride = planar == PLANARCONFIG_SEPARATE ? 1 : samples;
    m_rowBytes = static_cast<uint64_t>(TIFFScanlineSize64(tif));
    m_swap = TIFFIsByteSwapped(tif) != 0;
    // Bytes past the file's end are not there; the codec finds the data short.
    const int64_t size = file.Size();
    m_page->strips.resize(TIFFNumberOfStrips(tif));
    for (uint32_t i = 0; i < m_page->strips.size(); ++i) {
        int error = 0;
        Page::Strip& strip = m_page->strips[i];
        strip.offset = TIFFGetStrileOffsetWithErr(tif, i, &error);
        strip.count = TIFFGetStrileByteCountWithErr(tif, i, &error);
        strip.known = !error && (size < 0 || strip.offset <= static_cast<uint64_t>(size));
        if (strip.known && size >= 0)
            strip.count = std::min(strip.count, static_cast<uint64_t>(size) - strip.offset);
    }
    m_codec = std::make_unique<Codec>(*m_page, m_rowBytes * m_rowsPerStrip);
}

TiffStoredRows::TiffStoredRows(const TiffStoredRows& other, int)
    : m_page(other.m_page),
      m_rowBytes(other.m_rowBytes),
      m_rowsPerStrip(other.m_rowsPerStrip),
      m_length(other.m_length),
      m_stripsPerPlane(other.m_stripsPerPlane),
      m_compression(other.m_compression),
      m_predictor(other.m_predictor),
      m_bits(other.m_bits),
      m_stride(other.m_stride),
      m_swap(other.m_swap),
      m_codec(std::make_unique<Codec>(*m_page, m_rowBytes * m_rowsPerStrip)) {}

std::unique_ptr<TiffStoredRows> TiffStoredRows::Sibling() const {
    return std::unique_ptr<TiffStoredRows>(new TiffStoredRows(*this, 0));
}

TiffStoredRows::~TiffStoredRows() = default;

bool TiffStoredRows::StartStrip(uint32_t strip) {
    if (strip >= m_page->strips.size() || !m_page->strips[strip].known)
        return false;
    m_codec->Start(m_page->strips[strip].offset, m_page->strips[strip].count);
    if (m_compression == COMPRESSION_ADOBE_DEFLATE || m_compression == COMPRESSION_DEFLATE) {
        const uint32_t first = (strip % m_stripsPerPlane) * m_rowsPerStrip;
        m_codec->DeflateWhole(m_rowBytes * std::min(m_rowsPerStrip, m_length - std::min(first, m_length)));
    }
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
        AddLeft(row, m_rowBytes, m_stride);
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
