#pragma once
// CImageStdioFile: CImageFile over a C stdio stream. A stream handed in by the caller stays
// the caller's and is never closed here.

#include <cstdio>
#include <string>

#include "editor/image/ImageFile.h"

class CImageStdioFile : public CImageFile {
public:
    // Over a stream the caller opened and will close.
    explicit CImageStdioFile(FILE* stream) : m_stream(stream), m_ownsStream(false) {}
    // Opens `path` with the fopen mode; IsOpen() tells whether it worked.
    CImageStdioFile(const std::string& path, const char* mode);
    ~CImageStdioFile() override;
    CImageStdioFile(const CImageStdioFile&) = delete;
    CImageStdioFile& operator=(const CImageStdioFile&) = delete;

    bool IsOpen() const { return m_stream != nullptr; }
    FILE* Stream() const { return m_stream; }

    bool Close() override;
    size_t Read(void* buffer, size_t itemSize, size_t itemCount) override;
    size_t Write(const void* buffer, size_t itemSize, size_t itemCount) override;
    bool Seek(int64_t offset, Origin origin) override;
    int64_t Tell() override;
    int64_t Size() override;
    bool Flush() override;
    bool Eof() override;
    int Error() override;
    bool PutC(uint8_t byte) override;
    int GetC() override;

private:
    FILE* m_stream;
    bool m_ownsStream;
};
