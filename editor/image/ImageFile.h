#pragma once
// CImageFile: the byte stream every editor codec reads and writes, so that a codec never
// deals with paths and the same code serves files, open streams and tests.

#include <cstddef>
#include <cstdint>

class CImageFile {
public:
    enum Origin : int { kStart = 0, kCurrent = 1, kEnd = 2 };

    virtual ~CImageFile() = default;
    virtual bool Close() = 0;
    // Items read or written.
    virtual size_t Read(void* buffer, size_t itemSize, size_t itemCount) = 0;
    virtual size_t Write(const void* buffer, size_t itemSize, size_t itemCount) = 0;
    virtual bool Seek(int64_t offset, Origin origin) = 0;
    virtual int64_t Tell() = 0;
    // Length in bytes, or -1.
    virtual int64_t Size() = 0;
    virtual bool Flush() = 0;
    virtual bool Eof() = 0;
    // Non-zero after a read or write error.
    virtual int Error() = 0;
    virtual bool PutC(uint8_t byte) { return Write(&byte, 1, 1) == 1; }
    // 0..255, or -1 at the end or on an error.
    virtual int GetC() = 0;
};
