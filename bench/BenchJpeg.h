#pragma once
// Photo-like JPEG data for the benchmarks: a noisy gradient, so the coders and the deflate see
// what albums hold.

#include <turbojpeg.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline std::vector<unsigned char> MakeBenchJpeg(int width, int height, uint32_t seed, int quality = 92) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            const int noise = static_cast<int>(seed >> 27);
            p[0] = static_cast<unsigned char>((x * 255 / width + noise) & 0xFF);
            p[1] = static_cast<unsigned char>((y * 255 / height + noise) & 0xFF);
            p[2] = static_cast<unsigned char>(((x + y) / 8 + noise) & 0xFF);
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_420, quality, 0);
    std::vector<unsigned char> bytes(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return bytes;
}

// The library's decode of a JPEG file reduced by 1/denominator (2, 4 or 8), as djpeg -scale
// does it, without a process start: the in-process reference of our reduced decodes.
inline bool DecodeScaledJpeg(const std::string& path, int denominator) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    bool done = tjDecompressHeader3(handle, bytes.data(), bytes.size(), &width, &height, &subsampling,
                                    &colorspace) == 0;
    if (done) {
        const int scaledWidth = (width + denominator - 1) / denominator;
        const int scaledHeight = (height + denominator - 1) / denominator;
        std::vector<unsigned char> pixels(static_cast<size_t>(scaledWidth) * scaledHeight * 3);
        done = tjDecompress2(handle, bytes.data(), bytes.size(), pixels.data(), scaledWidth, 0,
                             scaledHeight, TJPF_RGB, 0) == 0;
    }
    tjDestroy(handle);
    return done;
}
