/*
 * Load reads the whole file, and LoadBytes checks the 13-byte header, keeps the rest in m_data and
 * calls MeasureFrames, which walks the blocks once to size the canvas. NextFrame then reads blocks
 * from m_pos: graphic control extensions set values that persist into later frames, and an image
 * descriptor goes to ParseImage, which reads the palette and sub-blocks and calls DecodeGifLzw.
 * Every read goes through ReadByte, which sets m_overrun at the end of the data instead of reading
 * past it, and callers test that flag after a group of reads.
 */
#include "core/image/GifDecoder.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/image/GifLzw.h"

namespace {

constexpr size_t kHeaderSize = 13;

int TableEntries(int sizeBits) {
    // The low three bits give the size: 7 gives 256 entries, 0 gives 2.
    return 1 << ((sizeBits & 7) + 1);
}

// Whether LZW data of `dataBytes` can give a frame of `width` x `height`: every code yields at
// most 4096 pixels and takes at least one bit more than the minimum code size.
bool DataCanGive(int width, int height, uint64_t dataBytes, int minCodeSize) {
    // With 100 data bytes and a minimum code size of 8, at most 800 / 9 + 1 = 89 codes fit, or
    // 364544 pixels; the clamp keeps the divisor between 2 and 12.
    const uint64_t codesAtMost = dataBytes * 8 / uint64_t(std::clamp(minCodeSize, 1, 11) + 1) + 1;
    // The 64-bit product cannot overflow even for 65535 x 65535.
    return uint64_t(width) * uint64_t(height) <= codesAtMost * 4096;
}

}  // namespace

bool CGifDecoder::Load(const std::string& path) {
    Clear();
    if (!platform::IsRegularFile(path))
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (file.bad())
        return false;
    return LoadBytes(bytes);
}

bool CGifDecoder::LoadBytes(std::string_view bytes) {
    Clear();
    if (bytes.size() < kHeaderSize)
        return false;
    if (bytes.substr(0, 6) != "GIF87a" && bytes.substr(0, 6) != "GIF89a")
        return false;
    const auto byteAt = [&](size_t i) { return uint8_t(bytes[i]); };
    // Screen sizes are little-endian 16-bit words.
    const int width = byteAt(6) | (byteAt(7) << 8);
    const int height = byteAt(8) | (byteAt(9) << 8);
    // 16384 x 4096 equals the pixel cap exactly and is accepted.
    if (width > kMaxScreenSide || height > kMaxScreenSide ||
        int64_t(width) * height > kMaxScreenPixels)
        return false;
    const uint8_t flags = byteAt(10);
    size_t dataStart = kHeaderSize;
    // Zero-filled, so entries beyond the file's table stay 0.
    std::array<QRgb, 256> table{};
    if (flags & 0x80) {
        const int entries = TableEntries(flags);
        if (bytes.size() < kHeaderSize + size_t(entries) * 3)
            return false;
        for (int i = 0; i < entries; ++i) {
            const size_t at = kHeaderSize + size_t(i) * 3;
            table[i] = qRgb(byteAt(at), byteAt(at + 1), byteAt(at + 2));
        }
        dataStart += size_t(entries) * 3;
    }
    // Members are set only after every check passes; a failed load leaves the cleared state.
    m_screenWidth = width;
    m_screenHeight = height;
    m_hasGlobalTable = (flags & 0x80) != 0;
    m_globalTable = table;
    // m_data starts at the first block after the header and table, which is position 0 for Rewind.
    m_data.assign(bytes.begin() + dataStart, bytes.end());
    m_loaded = true;
    MeasureFrames();
    // MeasureFrames leaves the position at the end; this puts it back at the first block.
    Rewind();
    return true;
}

void CGifDecoder::MeasureFrames() {
    // Only the block structure is walked: no image data is decoded.
    int right = 0, bottom = 0;
    Rewind();
    for (;;) {
        const int block = ReadByte();
        if (m_overrun || block == 0x3B)
            break;
        if (block == 0x21) {
            ReadByte();  // the label; every extension is sub-blocks after it
            if (!SkipSubBlocks())
                break;
        } else if (block == 0x2C) {
            const int left = ReadWord(), top = ReadWord(), width = ReadWord(), height = ReadWord();
            const int flags = ReadByte();
            if (flags & 0x80)
                m_pos += size_t(TableEntries(flags)) * 3;
            const int minCodeSize = ReadByte();
            const size_t dataStart = m_pos;
            if (m_overrun || !SkipSubBlocks())
                break;
            // ParseImage rejects such a frame too, so it does not enlarge the canvas.
            if (!DataCanGive(width, height, m_pos - dataStart, minCodeSize))
                continue;  // never shown
            // Clipped to the screen: left 100 and width 50 on a 120-wide screen give 120.
            right = std::max(right, std::min(left + width, m_screenWidth));
            bottom = std::max(bottom, std::min(top + height, m_screenHeight));
        } else if (block != 0x00) {
            break;
        }
    }
    // At least 1 x 1 even when no frame is found.
    m_canvasWidth = std::max(right, 1);
    m_canvasHeight = std::max(bottom, 1);
}

// Assigning a fresh object resets every member to its default.
void CGifDecoder::Clear() {
    *this = CGifDecoder();
}

void CGifDecoder::Rewind() {
    m_pos = 0;
    m_overrun = false;
}

int CGifDecoder::ReadByte() {
    if (m_pos >= m_data.size()) {
        m_overrun = true;
        return -1;
    }
    return m_data[m_pos++];
}

int CGifDecoder::ReadWord() {
    const int low = ReadByte();
    const int high = ReadByte();
    // 0 on overrun, so callers never combine the -1 markers into a value.
    return m_overrun ? 0 : low | (high << 8);
}

bool CGifDecoder::ReadColorTable(int entries, std::array<QRgb, 256>& table) {
    // Entries past `entries` are left at 0.
    table.fill(0);
    for (int i = 0; i < entries; ++i) {
        const int r = ReadByte();
        const int g = ReadByte();
        const int b = ReadByte();
        if (m_overrun)
            return false;
        table[i] = qRgb(r, g, b);
    }
    return true;
}

bool CGifDecoder::SkipSubBlocks() {
    for (;;) {
        const int length = ReadByte();
        // A zero-length terminator answers true; the end of the data (-1) answers false.
        if (length <= 0)
            return length == 0;
        m_pos += size_t(length);
        if (m_pos > m_data.size()) {
            m_overrun = true;
            return false;
        }
    }
}

bool CGifDecoder::ReadSubBlocks(std::vector<uint8_t>& out) {
    out.clear();
    for (;;) {
        const int length = ReadByte();
        if (length <= 0)
            return length == 0;
        // Checked before copying, so the insert stays inside m_data.
        if (m_pos + size_t(length) > m_data.size()) {
            m_overrun = true;
            return false;
        }
        out.insert(out.end(), m_data.begin() + m_pos, m_data.begin() + m_pos + length);
        m_pos += size_t(length);
    }
}

void CGifDecoder::ParseGraphicControl() {
    // The block is normally 4 bytes; a longer one is read for its first 4 and skipped.
    const int size = ReadByte();
    // A block shorter than 4 bytes is skipped and leaves the control values unchanged.
    if (size < 4) {
        if (size > 0)
            m_pos += size_t(size);
        SkipSubBlocks();
        return;
    }
    const int flags = ReadByte();
    const int delay = ReadWord();
    const int index = ReadByte();
    if (m_overrun)
        return;
    // Skips whatever the block holds beyond its first 4 bytes.
    m_pos += size_t(size - 4);
    // Bits 2-4 hold the disposal and bit 0 the transparency flag.
    m_disposal = (flags >> 2) & 7;
    m_transparent = (flags & 1) != 0;
    m_delayCs = delay;
    m_transparentIndex = index;
    SkipSubBlocks();
}

std::optional<GifFrame> CGifDecoder::NextFrame() {
    if (!m_loaded)
        return std::nullopt;
    // Only the disposal is reset per frame; delay and transparency carry over.
    m_disposal = 0;
    bool trailerSeen = false;
    for (;;) {
        const int block = ReadByte();
        if (m_overrun)
            break;
        if (block == 0x21) {
            const int label = ReadByte();
            // 0xF9 labels the graphic control extension.
            if (label == 0xF9)
                ParseGraphicControl();
            else if (label == 0xFE || label == 0xFF || label == 0x01)
                SkipSubBlocks();  // comments, application data (loop counts) and plain text
            else if (!m_overrun)
                return std::nullopt;
        } else if (block == 0x2C) {
            auto frame = ParseImage();
            // A cut-short image gives no frame; the loop's exit rewinds.
            if (m_overrun)
                break;
            return frame;
        } else if (block == 0x3B) {
            // The animation always loops; a file of nothing but a trailer has no frame.
            if (trailerSeen)
                return std::nullopt;
            // The first trailer rewinds and the search goes on; a second one in the same call
            // means the file has no frame.
            trailerSeen = true;
            Rewind();
        } else if (block != 0x00) {
            return std::nullopt;
        }
        // Catches an overrun inside an extension's reads.
        if (m_overrun)
            break;
    }
    // The data ran out, so the next call starts again from the first block.
    Rewind();
    return std::nullopt;
}

std::optional<GifFrame> CGifDecoder::ParseImage() {
    GifFrame frame;
    frame.left = ReadWord();
    frame.top = ReadWord();
    frame.width = ReadWord();
    frame.height = ReadWord();
    const int flags = ReadByte();
    if (m_overrun)
        return std::nullopt;
    // A local table wins; without one the global table is used, and without either the palette
    // stays zero.
    if (flags & 0x80) {
        if (!ReadColorTable(TableEntries(flags), frame.palette))
            return std::nullopt;
    } else if (m_hasGlobalTable) {
        frame.palette = m_globalTable;
    }
    const int minCodeSize = ReadByte();
    std::vector<uint8_t> codes;
    // The sub-blocks are read before the checks, so a rejected frame still leaves the position
    // after its data.
    if (!ReadSubBlocks(codes))
        return std::nullopt;

    // A frame must lie on the screen.
    if (frame.width == 0 || frame.height == 0 || frame.width > m_screenWidth ||
        frame.height > m_screenHeight)
        return std::nullopt;
    // Nor may it declare more pixels than its data can give.
    if (!DataCanGive(frame.width, frame.height, codes.size(), minCodeSize))
        return std::nullopt;
    // Flag bit 0x40 marks an interlaced image.
    if (!DecodeGifLzw(codes, minCodeSize, frame.width, frame.height, (flags & 0x40) != 0,
                      frame.pixels))
        return std::nullopt;
    frame.disposal = m_disposal;
    frame.transparent = m_transparent;
    // The index is one byte, so the lookup stays inside the 256 entries; only RGB is kept to match
    // DrawGifFrame's comparison.
    frame.transparentColor = m_transparent ? frame.palette[m_transparentIndex] & 0xFFFFFF : 0;
    frame.delayCs = m_delayCs;
    return frame;
}
