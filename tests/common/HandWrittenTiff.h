#pragma once
// TIFF files written byte by byte, for the cases a TIFF writer never makes: directories that
// point many strips at the same bytes, or declare more than the file holds.

#include <sys/resource.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace testenv {

inline void PutLe(std::string& bytes, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// One directory entry; a value that does not fit in four bytes is an offset.
struct TiffEntry {
    uint16_t tag, type;
    uint32_t count, value;
};

// A little-endian TIFF header and its one directory (at offset 8), as the start of a file.
inline std::string HandWrittenTiff(std::initializer_list<TiffEntry> entries) {
    std::string t = "II";
    PutLe(t, 42, 2);
    PutLe(t, 8, 4);
    PutLe(t, static_cast<uint32_t>(entries.size()), 2);
    for (const TiffEntry& e : entries) {
        PutLe(t, e.tag, 2), PutLe(t, e.type, 2), PutLe(t, e.count, 4), PutLe(t, e.value, 4);
    }
    PutLe(t, 0, 4);
    return t;
}

// An RGB page declaring 16384 x 8192 pixels (512 MB in memory) in a few kilobytes: its 110
// strips all point at the same bytes. Summed strip by strip the file seems to hold 110 times
// what it has. Uncompressed, every strip is the whole file (under 600 bytes); deflated, every
// strip is the same valid stream of a strip of black rows, so each one decodes in full.
inline std::string SharedStripsTiff(bool deflated = false) {
    constexpr uint32_t kWidth = 16384, kHeight = 8192, kStrips = 110;
    constexpr uint32_t kRowsPerStrip = (kHeight + kStrips - 1) / kStrips;
    constexpr uint16_t kEntries = 10;
    constexpr uint32_t kBits = 8 + 2 + kEntries * 12 + 4, kOffsets = kBits + 6;
    constexpr uint32_t kCounts = kOffsets + 2 * kStrips, kData = kCounts + 2 * kStrips;
    std::string stream;
    if (deflated) {
        const std::string rows(size_t{kRowsPerStrip} * kWidth * 3, '\0');
        uLongf size = compressBound(rows.size());
        stream.resize(size);
        compress2(reinterpret_cast<Bytef*>(stream.data()), &size,
                  reinterpret_cast<const Bytef*>(rows.data()), rows.size(), 9);
        stream.resize(size);
    }
    const uint32_t offset = deflated ? kData : 0;
    const uint32_t count = deflated ? static_cast<uint32_t>(stream.size()) : kData;
    std::string t = HandWrittenTiff(
        {{256, 4, 1, kWidth},
         {257, 4, 1, kHeight},
         {258, 3, 3, kBits},
         {259, 3, 1, deflated ? uint32_t{COMPRESSION_ADOBE_DEFLATE} : uint32_t{COMPRESSION_NONE}},
         {262, 3, 1, PHOTOMETRIC_RGB},
         {273, 3, kStrips, kOffsets},
         {277, 3, 1, 3},
         {278, 4, 1, kRowsPerStrip},
         {279, 3, kStrips, kCounts},
         {284, 3, 1, PLANARCONFIG_CONTIG}});
    for (int i = 0; i < 3; ++i) PutLe(t, 8, 2);
    for (uint32_t i = 0; i < kStrips; ++i) PutLe(t, offset, 2);
    for (uint32_t i = 0; i < kStrips; ++i) PutLe(t, count, 2);
    return t + stream;
}

// How far `work`, run in a child process, raises the peak resident memory, in MiB (capped at
// 250); -1 when the child did not end normally.
inline int PeakGrowthMiB(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        work();
        getrusage(RUSAGE_SELF, &after);
        _exit(int(std::min<long>((after.ru_maxrss - before.ru_maxrss) / 1024, 250)));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace testenv
