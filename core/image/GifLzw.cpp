#include "core/image/GifLzw.h"

#include <array>
#include <cstddef>

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// Reads codes least-significant bit first. The end of the data ends the frame: there is
// nothing more to decode, and reading on would only produce invented codes.
class CCodeReader {
public:
    explicit CCodeReader(const std::vector<uint8_t>& data) : m_data(data) {}

    // -1 when the data ran out before the code was complete.
    int Read(int width) {
        while (m_bits < width) {
            if (m_pos >= m_data.size())
                return -1;
            m_acc |= uint32_t(m_data[m_pos++]) << m_bits;
            m_bits += 8;
        }
        const int code = int(m_acc & ((1u << width) - 1));
        m_acc >>= width;
        m_bits -= width;
        return code;
    }

private:
    const std::vector<uint8_t>& m_data;
    std::size_t m_pos = 0;
    uint32_t m_acc = 0;
    int m_bits = 0;
};

// Puts pixels in place row by row; interlaced rows come in four passes. Pixels beyond the
// last row are dropped.
class CPixelSink {
public:
    CPixelSink(std::vector<uint8_t>& pixels, int width, int height, bool interlaced)
        : m_pixels(pixels), m_width(width), m_height(height), m_interlaced(interlaced) {}

    void Put(uint8_t index) {
        if (m_row >= m_height)
            return;
        m_pixels[size_t(m_row) * m_width + m_x] = index;
        if (++m_x < m_width)
            return;
        m_x = 0;
        NextRow();
    }

private:
    void NextRow() {
        if (!m_interlaced) {
            ++m_row;
            return;
        }
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        m_row += kStep[m_pass];
        while (m_row >= m_height && ++m_pass < 4) m_row = kStart[m_pass];
        if (m_pass >= 4)
            m_row = m_height;
    }

    std::vector<uint8_t>& m_pixels;
    int m_width;
    int m_height;
    bool m_interlaced;
    int m_x = 0;
    int m_row = 0;
    int m_pass = 0;
};

}  // namespace

bool DecodeGifLzw(const std::vector<uint8_t>& data, int minCodeSize, int width, int height,
                  bool interlaced, std::vector<uint8_t>& pixels) {
    pixels.assign(std::size_t(width) * std::size_t(height), 0);
    if (minCodeSize < 1 || minCodeSize >= kMaxCodeBits)
        return false;

    std::array<uint16_t, kTableSize> prefix{};
    std::array<uint8_t, kTableSize> suffix{};
    std::array<uint8_t, kTableSize> first{};  // first pixel of each entry's string
    std::array<uint8_t, kTableSize> stack{};

    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    int nextFree = clearCode + 2;
    int width_bits = minCodeSize + 1;
    int previous = -1;

    CCodeReader reader(data);
    CPixelSink sink(pixels, width, height, interlaced);
    const auto expandCode = [&](int code) {
        int depth = 0;
        while (code >= clearCode) {  // entries above the end code chain back to a literal
            stack[depth++] = suffix[code];
            code = prefix[code];
        }
        sink.Put(uint8_t(code));
        while (depth > 0) sink.Put(stack[--depth]);
    };
    const auto firstPixel = [&](int code) {
        return code < clearCode ? uint8_t(code) : first[code];
    };

    for (;;) {
        const int code = reader.Read(width_bits);
        if (code < 0 || code == endCode)
            return true;
        if (code == clearCode) {
            width_bits = minCodeSize + 1;
            nextFree = clearCode + 2;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            // After a clear only a literal can follow: there is no string to extend yet.
            if (code > clearCode)
                return false;
            expandCode(code);
            previous = code;
            continue;
        }
        if (code > nextFree || (code == nextFree && nextFree >= kTableSize))
            return false;
        const uint8_t head = code == nextFree ? firstPixel(previous) : firstPixel(code);
        if (code == nextFree) {
            expandCode(previous);
            sink.Put(head);
        } else {
            expandCode(code);
        }
        // A full table takes no more entries until the next clear code.
        if (nextFree < kTableSize) {
            prefix[nextFree] = uint16_t(previous);
            suffix[nextFree] = head;
            first[nextFree] = firstPixel(previous);
            ++nextFree;
            if (nextFree == (1 << width_bits) && width_bits < kMaxCodeBits)
                ++width_bits;
        }
        previous = code;
    }
}
