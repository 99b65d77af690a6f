#pragma once
// Reads a GIF87a/GIF89a file frame by frame for the animation player: logical screen, colour
// tables, the graphic control extension, and LZW-coded images, interlaced or not. The whole
// file stays in memory and each frame is decoded afresh on every loop of the animation.

#include <QRgb>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One decoded image of the animation, with the graphic-control values in force for it.
struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int disposal = 0;  // 2 and 3 restore the covered area before the next frame
    bool transparent = false;
    QRgb transparentColor = 0;        // colour of the transparent entry; alpha cleared
    int delayCs = 0;                  // hundredths of a second; 0 means the player's default
    std::array<QRgb, 256> palette{};  // entries beyond the file's table are black
    std::vector<uint8_t> pixels;      // width * height colour indices, rows top-down

    QRgb ColorAt(int x, int y) const { return palette[pixels[size_t(y) * width + x]]; }
};

class CGifDecoder {
public:
    // A bigger screen would not be a picture we show: its canvas alone would need gigabytes.
    static constexpr int kMaxScreenSide = 16384;
    static constexpr int64_t kMaxScreenPixels = 64LL * 1024 * 1024;

    // Reads the header and the global colour table and keeps the rest of the file. Answers
    // false when the file cannot be read, is not GIF87a/GIF89a, its global colour table is
    // cut short or its screen is beyond the limits above.
    bool Load(const std::string& path);
    bool LoadBytes(std::string_view bytes);
    void Clear();

    bool IsLoaded() const { return m_loaded; }
    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }
    // The part of the screen the file's frames can cover, from its top-left corner (at least
    // 1 x 1): a canvas of this size shows everything, while a few bytes declaring a huge
    // screen buy no memory.
    int CanvasWidth() const { return m_canvasWidth; }
    int CanvasHeight() const { return m_canvasHeight; }

    // Back to the first block after the header: the next frame is the first again.
    void Rewind();

    // Parses on to the next image. No frame for a corrupt image, an unknown block, or when
    // the data ends (the read position then goes back to the start, so the animation loops).
    std::optional<GifFrame> NextFrame();

    // The delay of the graphic control extension in force, in hundredths of a second.
    int DelayCs() const { return m_delayCs; }

private:
    int ReadByte();
    int ReadWord();
    bool ReadColorTable(int entries, std::array<QRgb, 256>& table);
    bool SkipSubBlocks();
    bool ReadSubBlocks(std::vector<uint8_t>& out);
    void ParseGraphicControl();
    std::optional<GifFrame> ParseImage();
    void MeasureFrames();

    bool m_loaded = false;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
    bool m_hasGlobalTable = false;
    std::array<QRgb, 256> m_globalTable{};
    std::vector<uint8_t> m_data;  // everything after the header and the global table
    size_t m_pos = 0;
    bool m_overrun = false;  // a read went past the end of the data

    // Graphic-control values persist from frame to frame; the disposal is per frame.
    int m_disposal = 0;
    bool m_transparent = false;
    int m_transparentIndex = 0;
    int m_delayCs = 0;
};
