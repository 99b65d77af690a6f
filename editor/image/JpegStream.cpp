/*
 * Connects libjpeg to a CImageFile through three managers: a source that fills a buffer from the
 * file, a destination that drains it into the file, and an error manager that records the
 * library's message and jumps back to the caller. One JpegStream is shared by all the callbacks
 * through cinfo->client_data, which ResetStream sets. The attach functions need a created library
 * object, since the buffer comes from its memory pool, and the caller's setjmp must be in place
 * before any library call that can fail.
 */
#include "editor/image/JpegStream.h"

#include <cstring>

#include "editor/image/ImageFile.h"
#include "editor/image/RasterInfo.h"

namespace {

JpegStream& StreamOf(j_common_ptr cinfo) {
    return *static_cast<JpegStream*>(cinfo->client_data);
}

// Never returns: the message goes to the raster info and control goes back to the caller's setjmp,
// which must destroy the library object itself.
[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    errors->messageTarget->SetLastError(message);
    longjmp(errors->jump, 1);
}

// Warnings (premature end of data and the like) do not stop decoding, and the editor has
// no console to print them to.
void OutputMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr cinfo) {
    StreamOf(reinterpret_cast<j_common_ptr>(cinfo)).startOfFile = true;
}

// With no bytes left at the very start the input is empty and fatal; later it only warns, marks
// endedEarly and feeds a made-up end-of-image marker so the library finishes with what it has.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
    JpegStream& s = StreamOf(reinterpret_cast<j_common_ptr>(cinfo));
    size_t count = s.file->Read(s.buffer, 1, kJpegStreamBufferSize);
    if (count == 0) {
        if (s.startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        s.endedEarly = true;
        s.buffer[0] = 0xFF;
        s.buffer[1] = JPEG_EOI;
        count = 2;
    } else if (s.startOfFile && count >= 2 && s.buffer[0] == 'X' && s.buffer[1] == '9') {
        // An album page file: its stamp replaced the start-of-image marker and the first byte
        // of the APP0 marker after it. Putting them back gives the library the JPEG as written.
        s.buffer[0] = 0xFF;
        s.buffer[1] = 0xD8;  // start of image
        // The 'K' is the stamp's third byte, standing where the APP0 marker's 0xFF was; it is only
        // checked when the read gave at least three bytes.
        if (count >= 3 && s.buffer[2] == 'K')
            s.buffer[2] = 0xFF;
        s.albumPageStart = true;
    }
    cinfo->src->next_input_byte = s.buffer;
    cinfo->src->bytes_in_buffer = count;
    // Only the first fill sees startOfFile, so both the empty-input error and the album stamp
    // apply to the file's first bytes alone.
    s.startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    // At the end of data each refill adds the two-byte end marker, so the loop still finishes.
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void InitDestination(j_compress_ptr cinfo) {
    JpegStream& s = StreamOf(reinterpret_cast<j_common_ptr>(cinfo));
    cinfo->dest->next_output_byte = s.buffer;
    cinfo->dest->free_in_buffer = kJpegStreamBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    JpegStream& s = StreamOf(reinterpret_cast<j_common_ptr>(cinfo));
    // The library calls this only with the buffer full, so anything short of the whole buffer
    // fails the encode.
    if (s.file->Write(s.buffer, 1, kJpegStreamBufferSize) != kJpegStreamBufferSize) {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
    cinfo->dest->next_output_byte = s.buffer;
    cinfo->dest->free_in_buffer = kJpegStreamBufferSize;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    JpegStream& s = StreamOf(reinterpret_cast<j_common_ptr>(cinfo));
    // Writes what is left after the last full buffer; the flush and error check then make a write
    // failing inside stdio's own buffer fail the encode too.
    const size_t count = kJpegStreamBufferSize - cinfo->dest->free_in_buffer;
    if (count > 0 && s.file->Write(s.buffer, 1, count) != count)
        ERREXIT(cinfo, JERR_FILE_WRITE);
    if (!s.file->Flush() || s.file->Error())
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

// An empty stream over the file, with its buffer from the library object's permanent pool.
void ResetStream(j_common_ptr cinfo, JpegStream& stream, CImageFile& file) {
    // Zeroing clears endedEarly and albumPageStart left from any earlier use of the same stream.
    std::memset(&stream, 0, sizeof stream);
    stream.file = &file;
    cinfo->client_data = &stream;
    stream.buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(cinfo, JPOOL_PERMANENT, kJpegStreamBufferSize));
}

}  // namespace

jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& errors, RasterInfo& target) {
    jpeg_std_error(&errors.library);
    errors.library.error_exit = ErrorExit;
    errors.library.output_message = OutputMessage;
    errors.messageTarget = &target;
    return &errors.library;
}

void AttachJpegSource(j_decompress_ptr cinfo, JpegStream& stream, CImageFile& file) {
    ResetStream(reinterpret_cast<j_common_ptr>(cinfo), stream, file);
    stream.source.init_source = InitSource;
    stream.source.fill_input_buffer = FillInputBuffer;
    stream.source.skip_input_data = SkipInputData;
    stream.source.resync_to_restart = jpeg_resync_to_restart;
    stream.source.term_source = TermSource;
    cinfo->src = &stream.source;
}

void AttachJpegDestination(j_compress_ptr cinfo, JpegStream& stream, CImageFile& file) {
    ResetStream(reinterpret_cast<j_common_ptr>(cinfo), stream, file);
    stream.destination.init_destination = InitDestination;
    stream.destination.empty_output_buffer = EmptyOutputBuffer;
    stream.destination.term_destination = TermDestination;
    cinfo->dest = &stream.destination;
}
