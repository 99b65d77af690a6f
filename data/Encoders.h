#pragma once
// File encoders of the installation data. The programs read these with their own strict
// readers, so every format is written in its plainest form.

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// 24-bit BI_RGB BMP: 14-byte file header, 40-byte info header, rows bottom-up right after it,
// each padded to 4 bytes. The skin readers take the rows to follow the header directly.
std::string EncodeBmp24(const QImage& image);

// Baseline JFIF JPEG.
std::string EncodeJpeg(const QImage& image, int quality);

// 16-bit PCM mono RIFF WAVE.
std::string EncodeWav(const std::vector<float>& samples, int sampleRate);
// 16-bit PCM stereo RIFF WAVE from interleaved left/right samples.
std::string EncodeWavStereo(const std::vector<float>& interleaved, int sampleRate);

// Animated GIF89a with one global palette (at most 256 colours), looping forever. Frames are
// indices into the palette; `transparent` is the index drawn see-through, or -1.
struct GifFrame {
    std::vector<uint8_t> pixels;  // width x height indices, rows top-down
    int delayCs = 10;             // hundredths of a second
};
std::string EncodeGif(int width, int height, const std::vector<QRgb>& palette,
                      const std::vector<GifFrame>& frames, int transparent);

}  // namespace datagen
