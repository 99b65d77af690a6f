#pragma once
// What the JPEG readers, writer and rotation share: the per-call error trap (the library's error
// exit reports and jumps back to the call's recovery point) and the test that tells a JPEG or an
// album page file by its first bytes.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

class IMessageSink;

struct JpegErrorTrap {
    jpeg_error_mgr manager;  // first: the library sees only this part
    std::jmp_buf recovery;
    IMessageSink* sink = nullptr;  // gets the library's message; none keeps it silent
};

// Fills `trap` with the library's standard handler, an error exit that reports the message and
// jumps to trap.recovery, and silent warnings. Answers the manager to put into the object.
jpeg_error_mgr* InstallErrorTrap(JpegErrorTrap& trap, IMessageSink* sink);

// True when the bytes begin as a JPEG (0xFF 0xD8) or as an album page file ("X9").
bool HasJpegStart(const uint8_t* bytes, size_t size);

// Puts the JPEG start of image (0xFF 0xD8 0xFF) back in place of a page file's "X9K", so the
// library reads the stream exactly as the editor encoded it; a JPEG is left alone.
void RestoreStartOfImage(uint8_t* bytes, size_t size);

// Whether `dataBytes` bytes of file can hold the picture a header declares. Every 8×8 block
// of a Huffman-coded scan costs at least one bit, so a few hundred bytes that declare the
// largest picture are a damaged or hostile file: decoding it would buy seconds of work and
// hundreds of megabytes of grey. Arithmetic coding has no such floor and is let through.
// The first form takes the block counts from a header the library has read.
bool JpegDataCanHold(const jpeg_decompress_struct& cinfo, uint64_t dataBytes);
// The same from the picture's size alone (blocks of the most subsampled layout counted).
bool JpegDataCanHold(uint64_t width, uint64_t height, uint64_t dataBytes);

// The library's memory ceiling for one call: enough for the largest picture we accept.
constexpr long kJpegMemoryLimit = 1L << 30;

// What the library may hold for a picture decoded to be shown or turned, from the file's size.
// A progressive decode keeps every coefficient of the whole picture whatever the scale, and so
// does a lossless turn (twice): a file of half a megabyte declaring the largest picture would
// take hundreds of megabytes. A real photo's coefficients stay well inside `perFileByte` times
// its file; beyond that the call ends with the library's error.
long CoefficientMemoryBudget(uint64_t fileSize, long floor = 96L << 20, uint64_t perFileByte = 64);
