/*
 * Turns pixel data and audio samples into complete files returned as byte strings. BMP and WAVE
 * are written by hand, and JPEG goes through Qt's image writer with optimized and progressive
 * writing turned off. GIF89a is written by hand, with its own LZW coder. All multi-byte header
 * fields are little-endian through Put16 and Put32. The GIF writer runs a fresh LzwEncoder for
 * each frame and cuts its output into sub-blocks of at most 255 bytes.
 */
#include "data/Encoders.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <map>

namespace datagen {

namespace {

// Writes the low 16 bits of v, low byte first; any higher bits are dropped.
void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Clamps to [-1, 1], then scales by 32767 and rounds. So 1.0 becomes 32767, -1.0 becomes -32767
// (never -32768), and 0.5 becomes 16384, since lround takes 16383.5 away from zero.
int16_t ToPcm(float v) {
    const float clamped = std::clamp(v, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

// Writes the fixed 44-byte PCM header: the RIFF size is 36 plus the data length, and the fmt chunk
// is 16 bytes. The rates assume 2 bytes per sample per channel, so 22050 Hz stereo gives a byte
// rate of 88200 and a block align of 4. For stereo the vector must already be interleaved, and its
// size counts the samples of both channels.
std::string WavFile(const std::vector<float>& samples, int sampleRate, int channels) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint32_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<uint32_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    out.reserve(out.size() + dataBytes);
    // The cast to uint16_t keeps the two's-complement bit pattern of negative samples, so Put16
    // stores them as 16-bit signed PCM.
    for (float s : samples) Put16(out, static_cast<uint16_t>(ToPcm(s)));
    return out;
}

// GIF's variable-width LZW with a clear code at the start and whenever the table fills.
class LzwEncoder {
public:
    // minCodeSize is the root size: codes below 1 << m_min are the palette indices themselves, and
    // the next two codes are clear and end.
    explicit LzwEncoder(int minCodeSize) : m_min(minCodeSize) {}

    // m_table maps a known string, packed as (prefix code, next index), to its code. While the
    // pair is known, the prefix grows; otherwise the prefix is emitted, the pair is added, and the
    // new index starts the next prefix. Every index must be below the clear code. Empty input
    // yields just a clear code followed by an end code.
    std::string Encode(const std::vector<uint8_t>& indices) {
        const int clear = 1 << m_min;
        const int end = clear + 1;
        Reset();
        Emit(clear);
        int prefix = -1;
        for (uint8_t index : indices) {
            if (prefix < 0) {
                prefix = index;
                continue;
            }
            // The prefix is at most 4095, so it fits above the 8 bits of the index in a single
            // key.
            const auto key = (static_cast<uint32_t>(prefix) << 8) | index;
            const auto found = m_table.find(key);
            if (found != m_table.end()) {
                prefix = found->second;
                continue;
            }
            Emit(prefix);
            // 4096 is the 12-bit code limit. Once it is reached, no pair is added; a clear code is
            // sent instead and the table and width start over.
            if (m_next < 4096) {
                m_table.emplace(key, m_next++);
                // The decoder widens one code later than the table grows past the width.
                if (m_next > (1 << m_width) && m_width < 12) ++m_width;
            } else {
                Emit(clear);
                Reset();
            }
            prefix = index;
        }
        // Flushes the pending prefix and the end code, then any partial last byte, which is padded
        // with zero bits.
        if (prefix >= 0) Emit(prefix);
        Emit(end);
        if (m_bitCount > 0) m_bytes.push_back(static_cast<char>(m_bits & 0xFF));
        return m_bytes;
    }

private:
    // The first free code lies two past the clear code, since clear and end occupy 1 << m_min and
    // the code after it. Codes start one bit wider than the root size.
    void Reset() {
        m_table.clear();
        m_next = (1 << m_min) + 2;
        m_width = m_min + 1;
    }
    // Packs codes least-significant bit first at the current width and moves out every whole byte.
    // At most 7 bits stay behind, so a 12-bit code always fits in the 32-bit accumulator.
    void Emit(int code) {
        m_bits |= static_cast<uint32_t>(code) << m_bitCount;
        m_bitCount += m_width;
        while (m_bitCount >= 8) {
            m_bytes.push_back(static_cast<char>(m_bits & 0xFF));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }

    int m_min;
    int m_next = 0;
    int m_width = 0;
    uint32_t m_bits = 0;
    int m_bitCount = 0;
    std::map<uint32_t, int> m_table;
    std::string m_bytes;
};

}  // namespace

// The image is converted to RGB888, so each scanline holds R, G, B per pixel. Each row is rounded
// up to a multiple of 4 bytes: width 5 needs 15 bytes and gets 16, width 56 gets exactly 168. Rows
// go out from the bottom line up with red and blue swapped. The padding bytes stay zero, because
// only the first 3 * width bytes of the reused row are overwritten.
std::string EncodeBmp24(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const int width = image.width();
    const int height = image.height();
    const int stride = ((24 * width + 31) / 32) * 4;
    const uint32_t imageBytes = static_cast<uint32_t>(stride * height);
    std::string out = "BM";
    Put32(out, 14 + 40 + imageBytes);
    Put32(out, 0);
    Put32(out, 14 + 40);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));  // positive: bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    std::string row(static_cast<size_t>(stride), '\0');
    for (int y = height - 1; y >= 0; --y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            row[static_cast<size_t>(x * 3)] = static_cast<char>(line[x * 3 + 2]);
            row[static_cast<size_t>(x * 3 + 1)] = static_cast<char>(line[x * 3 + 1]);
            row[static_cast<size_t>(x * 3 + 2)] = static_cast<char>(line[x * 3]);
        }
        out += row;
    }
    return out;
}

// Converts to RGB32 first so the writer gets opaque 32-bit pixels. Turning off optimized and
// progressive writing gives a baseline file at the given quality.
std::string EncodeJpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(quality);
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    writer.write(image.convertToFormat(QImage::Format_RGB32));
    return bytes.toStdString();
}

std::string EncodeWav(const std::vector<float>& samples, int sampleRate) {
    return WavFile(samples, sampleRate, 1);
}

std::string EncodeWavStereo(const std::vector<float>& interleaved, int sampleRate) {
    return WavFile(interleaved, sampleRate, 2);
}

// bits is the smallest exponent of at least 1 with 1 << bits covering the palette: 256 or 254
// colours give 8, 2 colours give 1. The global table is padded with black up to 1 << bits entries.
std::string EncodeGif(int width, int height, const std::vector<QRgb>& palette,
                      const std::vector<GifFrame>& frames, int transparent) {
    int bits = 1;
    while ((1 << bits) < static_cast<int>(palette.size())) ++bits;
    const int tableSize = 1 << bits;
    std::string out = "GIF89a";
    Put16(out, static_cast<uint32_t>(width));
    Put16(out, static_cast<uint32_t>(height));
    // Global table present; colour resolution and table size are both stored as bits - 1.
    out.push_back(static_cast<char>(0x80 | ((bits - 1) << 4) | (bits - 1)));
    out.push_back(0);  // background colour index
    out.push_back(0);  // no aspect ratio
    for (int i = 0; i < tableSize; ++i) {
        const QRgb c = i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : 0;
        out.push_back(static_cast<char>(qRed(c)));
        out.push_back(static_cast<char>(qGreen(c)));
        out.push_back(static_cast<char>(qBlue(c)));
    }
    out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop forever
    // The root code size is never below 2, which GIF requires even for a 1-bit palette.
    const int minCodeSize = std::max(2, bits);
    for (const GifFrame& frame : frames) {
        out += std::string("\x21\xF9\x04", 3);
        // Disposal 1 (leave in place); flag bit 0 when a transparent index is given.
        out.push_back(static_cast<char>((1 << 2) | (transparent >= 0 ? 1 : 0)));
        Put16(out, static_cast<uint32_t>(frame.delayCs));
        // The transparent index, or 0 when none is given; the flag in the preceding byte decides
        // whether a reader uses it.
        out.push_back(static_cast<char>(transparent >= 0 ? transparent : 0));
        out.push_back(0);
        // The image descriptor places each frame over the whole canvas at (0,0).
        out.push_back(0x2C);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, static_cast<uint32_t>(width));
        Put16(out, static_cast<uint32_t>(height));
        out.push_back(0);  // no local table, not interlaced
        out.push_back(static_cast<char>(minCodeSize));
        const std::string data = LzwEncoder(minCodeSize).Encode(frame.pixels);
        // Data sub-blocks of at most 255 bytes, each preceded by its length. The zero byte after
        // the loop ends the frame's data.
        for (size_t at = 0; at < data.size(); at += 255) {
            const size_t n = std::min<size_t>(255, data.size() - at);
            out.push_back(static_cast<char>(n));
            out.append(data, at, n);
        }
        out.push_back(0);
    }
    // The trailer byte ends the file.
    out.push_back(0x3B);
    return out;
}

}  // namespace datagen
