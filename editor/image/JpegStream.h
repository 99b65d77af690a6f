#pragma once
// The JPEG library's source and destination over a CImageFile, and its error exit.
// Errors leave the library through longjmp: the functions that set the jump point keep no
// C++ object with a destructor alive across the library calls.

#include <csetjmp>
#include <cstdio>

// Our TRUE and FALSE must be declared before the JPEG library's macros of the same names.
#include "platform/wintypes.h"

#include <jerror.h>
#include <jpeglib.h>

class CImageFile;
struct RasterInfo;

constexpr size_t kJpegStreamBufferSize = 4096;

struct JpegStream {
    jpeg_source_mgr source;
    jpeg_destination_mgr destination;
    CImageFile* file;
    JOCTET* buffer;  // from the library's permanent pool: freed with the library object
    bool startOfFile;
    bool albumPageStart;  // the stream began with the album page stamp
    bool endedEarly;      // the data ended before the picture did
};

struct JpegErrorManager {
    jpeg_error_mgr library;
    jmp_buf jump;
    RasterInfo* messageTarget;  // the image whose last error text gets the message
};

// Installs the error manager on a library object about to be created.
jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& errors, RasterInfo& target);

// Attach the stream to a created library object (cinfo->client_data then points at it).
void AttachJpegSource(j_decompress_ptr cinfo, JpegStream& stream, CImageFile& file);
void AttachJpegDestination(j_compress_ptr cinfo, JpegStream& stream, CImageFile& file);
