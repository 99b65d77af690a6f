#include "editor/image/TiffBinding.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "editor/image/ImageFile.h"

namespace {

CImageFile& FileOf(thandle_t handle) {
    return *static_cast<CImageFile*>(handle);
}

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size) {
    if (size <= 0)
        return 0;
    return static_cast<tmsize_t>(FileOf(handle).Read(buffer, 1, static_cast<size_t>(size)));
}

tmsize_t WriteProc(thandle_t handle, void* buffer, tmsize_t size) {
    if (size <= 0)
        return 0;
    return static_cast<tmsize_t>(FileOf(handle).Write(buffer, 1, static_cast<size_t>(size)));
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    CImageFile& file = FileOf(handle);
    CImageFile::Origin origin;
    switch (whence) {
        case SEEK_SET:
            origin = CImageFile::kStart;
            break;
        case SEEK_CUR:
            origin = CImageFile::kCurrent;
            break;
        case SEEK_END:
            origin = CImageFile::kEnd;
            break;
        default:
            return static_cast<toff_t>(-1);
    }
    // The library takes (toff_t)-1 as a failed seek; any other answer is the new position.
    if (!file.Seek(static_cast<int64_t>(offset), origin))
        return static_cast<toff_t>(-1);
    return origin == CImageFile::kStart ? offset : static_cast<toff_t>(file.Tell());
}

int CloseProc(thandle_t) {
    return 0;
}

toff_t SizeProc(thandle_t handle) {
    const int64_t size = FileOf(handle).Size();
    return size < 0 ? 0 : static_cast<toff_t>(size);
}

// The file's bytes in memory, as the library has them when it opens a path itself (core's
// reader does): it then reads the tiles ImageMagick writes, whose stored byte counts exceed the
// tile's data, where reading through the stream refuses them.
int MapProc(thandle_t handle, void** base, toff_t* size) {
    CImageFile& file = FileOf(handle);
    const int64_t length = file.Size();
    const int64_t position = file.Tell();
    if (length <= 0 || position < 0 || static_cast<uint64_t>(length) > SIZE_MAX)
        return 0;
    void* bytes = std::malloc(static_cast<size_t>(length));
    if (!bytes)
        return 0;
    const bool read = file.Seek(0, CImageFile::kStart) &&
                      file.Read(bytes, 1, static_cast<size_t>(length)) == static_cast<size_t>(length);
    file.Seek(position, CImageFile::kStart);
    if (!read) {
        std::free(bytes);
        return 0;
    }
    *base = bytes;
    *size = static_cast<toff_t>(length);
    return 1;
}

void UnmapProc(thandle_t, void* base, toff_t) {
    std::free(base);
}

std::string Format(const char* module, const char* format, va_list args) {
    char message[512];
    std::vsnprintf(message, sizeof message, format, args);
    return module && *module ? std::string(module) + ": " + message : std::string(message);
}

int ErrorHandler(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* messages = static_cast<TiffMessages*>(user);
    if (!messages->hadError)
        messages->text = Format(module, format, args);
    messages->hadError = true;
    return 1;  // handled: nothing reaches the process-wide handler
}

int WarningHandler(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* messages = static_cast<TiffMessages*>(user);
    if (!messages->hadError)
        messages->text = Format(module, format, args);
    return 1;
}

}  // namespace

TIFF* OpenTiffOnFile(CImageFile& file, const char* mode, TiffMessages& messages) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, ErrorHandler, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options, WarningHandler, &messages);
    TIFF* tiff =
        TIFFClientOpenExt("TIFF IMAGE", mode, static_cast<thandle_t>(&file), ReadProc, WriteProc,
                          SeekProc, CloseProc, SizeProc, MapProc, UnmapProc, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}
