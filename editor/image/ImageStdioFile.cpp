/*
 * Implements CImageFile over a C stdio stream: each method forwards to the matching stdio call,
 * and when no stream is open it answers a neutral value (0, -1 or false, and true from Eof). A
 * stream opened from a path is owned and closed by Close or the destructor, while one handed in is
 * never closed.
 */
#include "editor/image/ImageStdioFile.h"

#include "platform/RegularFile.h"

#include <cstring>

namespace {

// A picture is read from a regular file only: a pipe called like one would hang the editor.
std::FILE* OpenStream(const std::string& path, const char* mode) {
    // A mode with 'r' and no '+' only reads, so it goes through the regular-file check; write,
    // append and update modes reach fopen unchanged.
    if (std::strchr(mode, 'r') && !std::strchr(mode, '+'))
        return platform::OpenRegularFileStream(path);
    return std::fopen(path.c_str(), mode);
}

}  // namespace

CImageStdioFile::CImageStdioFile(const std::string& path, const char* mode)
    : m_stream(OpenStream(path, mode)), m_ownsStream(true) {}

CImageStdioFile::~CImageStdioFile() {
    Close();
}

bool CImageStdioFile::Close() {
    // On a stream the caller owns, Close reports success and leaves m_stream set, so reads and
    // writes still work afterwards.
    if (!m_stream || !m_ownsStream)
        return true;
    const bool closed = std::fclose(m_stream) == 0;
    // Cleared even when fclose fails, so the destructor's own Close does nothing a second time.
    m_stream = nullptr;
    return closed;
}

size_t CImageStdioFile::Read(void* buffer, size_t itemSize, size_t itemCount) {
    return m_stream ? std::fread(buffer, itemSize, itemCount, m_stream) : 0;
}

size_t CImageStdioFile::Write(const void* buffer, size_t itemSize, size_t itemCount) {
    return m_stream ? std::fwrite(buffer, itemSize, itemCount, m_stream) : 0;
}

bool CImageStdioFile::Seek(int64_t offset, Origin origin) {
    if (!m_stream)
        return false;
    const int whence = origin == kStart ? SEEK_SET : origin == kCurrent ? SEEK_CUR : SEEK_END;
    return fseeko(m_stream, static_cast<off_t>(offset), whence) == 0;
}

int64_t CImageStdioFile::Tell() {
    return m_stream ? static_cast<int64_t>(ftello(m_stream)) : 0;
}

int64_t CImageStdioFile::Size() {
    if (!m_stream)
        return -1;
    // A successful seek clears the stream's end-of-file flag, so Eof reads false after Size even
    // if it was true before.
    const off_t here = ftello(m_stream);
    if (here < 0 || fseeko(m_stream, 0, SEEK_END) != 0)
        return -1;
    const off_t end = ftello(m_stream);
    fseeko(m_stream, here, SEEK_SET);
    return static_cast<int64_t>(end);
}

bool CImageStdioFile::Flush() {
    return m_stream && std::fflush(m_stream) == 0;
}

bool CImageStdioFile::Eof() {
    return !m_stream || std::feof(m_stream) != 0;
}

int CImageStdioFile::Error() {
    return m_stream ? std::ferror(m_stream) : -1;
}

bool CImageStdioFile::PutC(uint8_t byte) {
    return m_stream && std::fputc(byte, m_stream) != EOF;
}

int CImageStdioFile::GetC() {
    if (!m_stream)
        return -1;
    // fgetc gives EOF both at the end and on an error; Eof and Error tell the two apart.
    const int c = std::fgetc(m_stream);
    return c == EOF ? -1 : c;
}
