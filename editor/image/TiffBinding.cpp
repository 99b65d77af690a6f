/*
 * Connects libtiff's client I/O callbacks to a CImageFile, passed as the handle pointer. Read,
 * write, seek and size go straight to the file. Close and map do nothing, so the file stays open
 * and owned by the caller after TIFFClose. The error and warning handlers receive that handle's
 * TiffMessages as user data and record text there instead of printing it.
 */
#include "editor/image/TiffBinding.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "editor/image/ImageFile.h"

namespace {

CImageFile& FileOf(thandle_t handle) {
    return *static_cast<CImageFile*>(handle);
}

// A non-positive request reads nothing. The element size is 1, so the returned count is a byte
// count.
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
    // For an absolute seek, the requested offset is the new position; for the other origins, Tell
    // supplies it.
    return origin == CImageFile::kStart ? offset : static_cast<toff_t>(file.Tell());
}

int CloseProc(thandle_t) {
    return 0;
}

toff_t SizeProc(thandle_t handle) {
    const int64_t size = FileOf(handle).Size();
    // A negative size, which the file gives when it cannot tell its size, is reported as 0.
    return size < 0 ? 0 : static_cast<toff_t>(size);
}

// The file is never mapped nor read whole: it may hold far more than the picture (other pages,
// other data), and the library reads each strip or tile it needs through ReadProc.
int MapProc(thandle_t, void**, toff_t*) {
    return 0;
}

void UnmapProc(thandle_t, void*, toff_t) {}

// vsnprintf cuts the text at 511 characters. A non-empty module name is prefixed as "module:
// text".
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
    // Until an error arrives, each warning replaces the one before it; once hadError is set,
    // warnings change nothing.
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
    // A null handle means the open failed; `messages` may then hold the library's reason.
    TIFF* tiff =
        TIFFClientOpenExt("TIFF IMAGE", mode, static_cast<thandle_t>(&file), ReadProc, WriteProc,
                          SeekProc, CloseProc, SizeProc, MapProc, UnmapProc, options);
    // The options object is freed once the open call returns, whether it succeeded or not.
    TIFFOpenOptionsFree(options);
    return tiff;
}
