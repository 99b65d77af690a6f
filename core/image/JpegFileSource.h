#pragma once
// The library's source for a JPEG or page file read from a stream a block at a time. In the first
// block it shows the library the JPEG start of image where a page file has "X9K": without this the
// library would skip the page's first segment while searching for a marker, and an EXIF thumbnail
// in it could be mistaken for the picture. A file cut short ends as if its end-of-image marker were
// there (the missing part decodes grey, as every viewer shows it); a read that fails is noted.

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

struct JpegFileSource {
    jpeg_source_mgr manager;  // first: the library sees only this part
    std::FILE* file = nullptr;
    bool started = false;
    // The stream failed before its end (an I/O error): what followed was taken for the end.
    bool readFailed = false;
    static constexpr size_t kBufferSize = 64 * 1024;
    JOCTET buffer[kBufferSize];
};

// Makes `source` (its file set) the object's source.
void AttachFileSource(j_decompress_ptr cinfo, JpegFileSource& source);
