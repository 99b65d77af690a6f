/*
 * Reads the stream for the library in pieces of up to kBufferSize bytes, through the source's own
 * buffer. Only the first piece goes through RestoreStartOfImage. Once the stream gives nothing,
 * each refill warns and hands over a two-byte end-of-image marker, and an I/O error at that point
 * sets readFailed.
 */
#include "core/image/JpegFileSource.h"

#include "core/image/JpegFileSupport.h"

#include <jerror.h>

namespace {

const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

// Nothing to set up here: the file is opened and closed by the source's owner.
void InitSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<JpegFileSource*>(cinfo->src);
    const size_t got = std::fread(source->buffer, 1, JpegFileSource::kBufferSize, source->file);
    if (got == 0) {
        if (std::ferror(source->file)) source->readFailed = true;
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // Feeding an end-of-image marker lets the decode finish with what it has, rather than
        // fail.
        source->manager.next_input_byte = kFakeEndOfImage;
        source->manager.bytes_in_buffer = 2;
        return TRUE;
    }
    if (!source->started) RestoreStartOfImage(source->buffer, got);
    source->started = true;
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = got;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr* source = cinfo->src;
    // Past the end of the stream each refill gives the two fake bytes, so a skip beyond the end
    // still finishes as count falls by 2 each round.
    while (count > static_cast<long>(source->bytes_in_buffer)) {
        count -= static_cast<long>(source->bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    if (count > 0) {
        source->next_input_byte += count;
        source->bytes_in_buffer -= static_cast<size_t>(count);
    }
}

void TermSource(j_decompress_ptr) {}

}  // namespace

void AttachFileSource(j_decompress_ptr cinfo, JpegFileSource& source) {
    source.manager.init_source = InitSource;
    source.manager.fill_input_buffer = FillInputBuffer;
    source.manager.skip_input_data = SkipInputData;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = TermSource;
    // An empty buffer makes the library's first read call FillInputBuffer.
    source.manager.bytes_in_buffer = 0;
    source.manager.next_input_byte = nullptr;
    cinfo->src = &source.manager;
}
