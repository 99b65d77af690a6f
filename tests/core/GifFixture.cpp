/*
 * Builds GIF byte streams in memory for tests. MakeGif writes the logical screen header with an
 * optional global colour table, then for each frame an optional graphic control extension, the
 * image descriptor, an optional local table and the LZW-coded pixels, and ends with the trailer
 * byte 0x3B. LzwEncode turns palette indices into variable-width codes through CBitWriter, and
 * SubBlocks splits the packed bytes into length-prefixed chunks. Interlaced frames have their rows
 * reordered before coding, so callers always supply rows top-down.
 */
#include "tests/core/GifFixture.h"

#include <map>
#include <utility>

namespace giffixture {

namespace {

// Packs codes least-significant bit first, as GIF requires; up to 7 leftover bits wait in m_acc
// for the next code.
class CBitWriter {
public:
    // Example: Put(4, 3) then Put(1, 3) leaves m_acc = 4 | 1 << 3 = 12 with 6 bits pending and no
    // byte written yet. Codes of at most 12 bits on top of fewer than 8 pending bits fit in the
    // 32-bit accumulator.
    void Put(int code, int width) {
        m_acc |= uint32_t(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_out.push_back(uint8_t(m_acc & 0xFF));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    // The last partial byte is flushed with its high bits zero.
    std::vector<uint8_t> Finish() {
        if (m_bits > 0)
            m_out.push_back(uint8_t(m_acc & 0xFF));
        return m_out;
    }

private:
    std::vector<uint8_t> m_out;
    uint32_t m_acc = 0;
    int m_bits = 0;
};

// GIF stores 16-bit values little-endian.
void PutWord(std::string& out, int value) {
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// Returns the smallest n with 2 << n >= entries, which is the value of the 3-bit size field; the
// table then holds 2^(n+1) entries. Example: 3 or 4 entries give 1 (4 slots), 5 give 2 (8 slots),
// and 0 or 1 give 0 (2 slots).
int TableBits(size_t entries) {
    int bits = 0;
    while ((size_t(2) << bits) < entries) ++bits;
    return bits;
}

// Pads the table with black up to its power-of-two size; alpha is dropped, since GIF tables hold
// RGB triples only.
void PutTable(std::string& out, const std::vector<QRgb>& table) {
    const size_t entries = size_t(2) << TableBits(table.size());
    for (size_t i = 0; i < entries; ++i) {
        const QRgb c = i < table.size() ? table[i] : 0;
        out += char(qRed(c));
        out += char(qGreen(c));
        out += char(qBlue(c));
    }
}

// GIF's four interlace passes take rows 0, 8, 16…, then 4, 12…, then 2, 6…, then the odd rows.
// Example: height 5 gives rows 0, 4, 2, 1, 3. Pixels must hold width × height entries.
std::vector<uint8_t> InterlaceOrder(const std::vector<uint8_t>& pixels, int width, int height) {
    std::vector<uint8_t> out;
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass])
            out.insert(out.end(), pixels.begin() + y * width, pixels.begin() + (y + 1) * width);
    return out;
}

}  // namespace

// The clear code is 1 << minCodeSize, the end code follows it, and new strings start at clear + 2.
// Each table entry maps a (prefix code, next pixel) pair to a code; single pixels are their own
// codes.
std::vector<uint8_t> LzwEncode(const std::vector<uint8_t>& indices, int minCodeSize) {
    const int clear = 1 << minCodeSize;
    int next = clear + 2;
    int width = minCodeSize + 1;
    std::map<std::pair<int, uint8_t>, int> table;
    CBitWriter writer;
    writer.Put(clear, width);
    // -1 means no string is pending yet.
    int current = -1;
    for (uint8_t pixel : indices) {
        if (current < 0) {
            current = pixel;
            continue;
        }
        auto found = table.find({current, pixel});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        writer.Put(current, width);
        // Once 4096 codes exist the table stops growing and no clear code is sent, so the rest is
        // coded with the strings already known.
        if (next < 4096) {
            table[{current, pixel}] = next++;
            // Example with minCodeSize 2: clear is 4, next starts at 6 and width at 3; adding code
            // 8 makes next 9 > 8, so the width becomes 4.
            if (next > (1 << width) && width < 12)
                ++width;
        }
        current = pixel;
    }
    // Flushes the pending string; empty input yields only the clear and end codes.
    if (current >= 0)
        writer.Put(current, width);
    writer.Put(clear + 1, width);
    return writer.Finish();
}

// Example: 600 bytes become chunks of 255, 255 and 90 bytes, then the zero terminator. Empty input
// yields just the terminator.
std::string SubBlocks(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (size_t at = 0; at < bytes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, bytes.size() - at);
        out += char(n);
        out.append(reinterpret_cast<const char*>(bytes.data() + at), n);
    }
    out += char(0);
    return out;
}

// After the signature come the screen size and a packed byte: 0x80 marks a global table and the
// low bits hold its size field; colour resolution, background index and aspect ratio are all left
// at 0.
std::string Header(int width, int height, const std::vector<QRgb>& globalTable,
                   const char* signature) {
    std::string out(signature);
    PutWord(out, width);
    PutWord(out, height);
    out += char(globalTable.empty() ? 0 : 0x80 | TableBits(globalTable.size()));
    out += char(0);
    out += char(0);
    if (!globalTable.empty())
        PutTable(out, globalTable);
    return out;
}

// The control extension is introducer 0x21, label 0xF9 and block size 4, then disposal in bits 2–4
// with the transparency flag in bit 0, the delay in hundredths of a second, the transparent index
// and a zero terminator.
std::string FrameBlocks(const Frame& frame) {
    std::string out;
    if (frame.withControl) {
        out += "\x21\xF9\x04";
        out += char((frame.disposal << 2) | (frame.transparent ? 1 : 0));
        PutWord(out, frame.delayCs);
        out += char(frame.transparentIndex);
        out += char(0);
    }
    out += char(0x2C);
    PutWord(out, frame.left);
    PutWord(out, frame.top);
    PutWord(out, frame.width);
    PutWord(out, frame.height);
    // 0x40 marks an interlaced image, and 0x80 with a size field marks a local table.
    int flags = frame.interlaced ? 0x40 : 0;
    if (!frame.localTable.empty())
        flags |= 0x80 | TableBits(frame.localTable.size());
    out += char(flags);
    if (!frame.localTable.empty())
        PutTable(out, frame.localTable);
    // A minCodeSize of 0 or less codes with 8 bits.
    const int codeSize = frame.minCodeSize > 0 ? frame.minCodeSize : 8;
    out += char(codeSize);
    const auto ordered =
        frame.interlaced ? InterlaceOrder(frame.pixels, frame.width, frame.height) : frame.pixels;
    out += SubBlocks(LzwEncode(ordered, codeSize));
    return out;
}

// Uses Header's default signature.
std::string MakeGif(int width, int height, const std::vector<QRgb>& globalTable,
                    const std::vector<Frame>& frames) {
    std::string out = Header(width, height, globalTable);
    for (const Frame& frame : frames) out += FrameBlocks(frame);
    out += char(0x3B);
    return out;
}

// The size_t cast keeps width × height from overflowing int; every other field keeps Frame's
// defaults, so a control extension with disposal 0 and no delay is written.
Frame Solid(int left, int top, int width, int height, uint8_t index) {
    Frame frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(size_t(width) * height, index);
    return frame;
}

}  // namespace giffixture
