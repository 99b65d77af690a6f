// The lossless turn of a JPEG or page file, streamed: the file is read a block at a time, its
// coefficients turned in memory of their own, and the turned file handed to the writer a chunk at
// a time as the library makes it. The output is jpegtran's (-copy all, no trimming) byte for byte.

#include "core/image/ExifPixelSize.h"
#include "core/image/ImageLimits.h"
#include "core/image/JpegBlockTurn.h"
#include "core/image/JpegCoefficientMemory.h"
#include "core/image/JpegFile.h"
#include "core/image/JpegFileSource.h"
#include "core/image/JpegFileSupport.h"
#include "core/image/PhotoOrientation.h"
#include "platform/RegularFile.h"

#include <jerror.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// A source file small enough to turn; photos are far below this.
constexpr uint64_t kMaxJpegFileSize = uint64_t{1} << 30;
// A turn holds every block twice, more than a decode shown small: a little more room for a real
// photo than a reduced decode gets.
constexpr long kTurnMemoryFloor = 256L << 20;
constexpr uint64_t kTurnMemoryPerFileByte = 128;
// The writer gets the file in pieces of this size.
constexpr size_t kOutputChunk = 256 * 1024;

struct WriterDestination {
    jpeg_destination_mgr manager;  // first: the library sees only this part
    const JpegByteWriter* write = nullptr;
    bool refused = false;
    JOCTET buffer[kOutputChunk];
};

void InitDestination(j_compress_ptr cinfo) {
    auto* destination = reinterpret_cast<WriterDestination*>(cinfo->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = kOutputChunk;
}

// Hands the writer what the buffer holds; a refusal ends the turn through the error exit.
void HandOver(j_compress_ptr cinfo, size_t length) {
    auto* destination = reinterpret_cast<WriterDestination*>(cinfo->dest);
    if (length > 0 && !(*destination->write)(destination->buffer, length)) {
        destination->refused = true;
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    HandOver(cinfo, kOutputChunk);
    InitDestination(cinfo);
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) { HandOver(cinfo, kOutputChunk - cinfo->dest->free_in_buffer); }

// Everything the recovery point must clean up lives here, outside the frame that jumps.
struct Turner {
    ~Turner() {
        if (targetCreated) jpeg_destroy_compress(&target);
        if (sourceCreated) jpeg_destroy_decompress(&source);
        if (file.file) std::fclose(file.file);
    }

    jpeg_decompress_struct source;
    jpeg_compress_struct target;
    bool sourceCreated = false, targetCreated = false;
    JpegErrorTrap trap;
    JpegFileSource file;
    uint64_t fileSize = 0;
    WriterDestination destination;
    CJpegCoefficientMemory memory;  // after the library objects in destruction: they use it to the end
};

bool IsExifSegment(const jpeg_marker_struct& marker) {
    return marker.marker == JPEG_APP0 + 1 && marker.data_length >= 6 && std::memcmp(marker.data, "Exif\0\0", 6) == 0;
}

bool StartsWith(const jpeg_marker_struct& marker, int code, const char* text, size_t length) {
    return marker.marker == code && marker.data_length >= length && std::memcmp(marker.data, text, length) == 0;
}

// The orientation of the first EXIF block: the user turned the picture as shown.
jpeg_saved_marker_ptr FirstExifSegment(jpeg_decompress_struct& source) {
    for (jpeg_saved_marker_ptr marker = source.marker_list; marker; marker = marker->next)
        if (IsExifSegment(*marker)) return marker;
    return nullptr;
}

// The turned picture's sides, sampling and quantisation tables after a transposition.
void TransposeParameters(jpeg_compress_struct& target) {
    std::swap(target.image_width, target.image_height);
    for (int c = 0; c < target.num_components; ++c)
        std::swap(target.comp_info[c].h_samp_factor, target.comp_info[c].v_samp_factor);
    for (JQUANT_TBL* table : target.quant_tbl_ptrs) {
        if (!table) continue;
        for (int row = 0; row < DCTSIZE; ++row)
            for (int column = 0; column < row; ++column)
                std::swap(table->quantval[row * DCTSIZE + column], table->quantval[column * DCTSIZE + row]);
    }
}

// A camera's EXIF block first in the file speaks for the picture: no JFIF segment is added before
// it, and the size it states follows the turned sides.
void KeepExifTrue(jpeg_decompress_struct& source, jpeg_compress_struct& target) {
    jpeg_saved_marker_ptr first = source.marker_list;
    if (!first || !IsExifSegment(*first)) return;
    target.write_JFIF_header = FALSE;
    if (target.image_width != source.image_width || target.image_height != source.image_height)
        SetExifPixelSize(first->data + 6, first->data_length - 6, target.image_width, target.image_height);
}

// Every segment the source carried (EXIF, comments, ICC and the other application segments), but
// for a JFIF or Adobe segment the library writes itself.
void CopySegments(jpeg_decompress_struct& source, jpeg_compress_struct& target) {
    for (jpeg_saved_marker_ptr marker = source.marker_list; marker; marker = marker->next) {
        if (target.write_JFIF_header && StartsWith(*marker, JPEG_APP0, "JFIF", 5)) continue;
        if (target.write_Adobe_marker && StartsWith(*marker, JPEG_APP0 + 14, "Adobe", 5)) continue;
        jpeg_write_marker(&target, marker->marker, marker->data, marker->data_length);
    }
}

JDIMENSION DivideRoundingUp(uint64_t value, uint64_t by) { return static_cast<JDIMENSION>((value + by - 1) / by); }

// The turned picture's block arrays, filled from the source's; false when memory is short.
bool TurnBlocks(Turner& t, jvirt_barray_ptr* sourceArrays, const BlockTurn& turn, jvirt_barray_ptr* targetArrays) {
    jpeg_compress_struct& target = t.target;
    int maxH = 1, maxV = 1;
    for (int c = 0; c < target.num_components; ++c) {
        maxH = std::max(maxH, target.comp_info[c].h_samp_factor);
        maxV = std::max(maxV, target.comp_info[c].v_samp_factor);
    }
    // Whole coding units of the turned picture: a mirror moves only what they cover.
    const JDIMENSION unitColumns = target.image_width / (maxH * DCTSIZE);
    const JDIMENSION unitRows = target.image_height / (maxV * DCTSIZE);
    for (int c = 0; c < target.num_components; ++c) {
        const jpeg_component_info& component = target.comp_info[c];
        const JDIMENSION width = DivideRoundingUp(uint64_t{target.image_width} * component.h_samp_factor, maxH * DCTSIZE);
        const JDIMENSION height = DivideRoundingUp(uint64_t{target.image_height} * component.v_samp_factor, maxV * DCTSIZE);
        // The library reads whole units: the rows and columns are rounded up to them.
        targetArrays[c] = t.memory.Make(DivideRoundingUp(width, component.h_samp_factor) * component.h_samp_factor,
                                        DivideRoundingUp(height, component.v_samp_factor) * component.v_samp_factor);
        if (!targetArrays[c]) return false;
        TurnComponentBlocks(turn, CJpegCoefficientMemory::Rows(sourceArrays[c]),
                            CJpegCoefficientMemory::Rows(targetArrays[c]), width, height,
                            unitColumns * component.h_samp_factor, unitRows * component.v_samp_factor);
    }
    return true;
}

// The turn proper. Holds no object that needs destroying: a library error jumps back here.
bool RunTurn(Turner& t, int angle) {
    if (setjmp(t.trap.recovery)) return false;
    jpeg_decompress_struct& source = t.source;
    jpeg_compress_struct& target = t.target;
    source.err = InstallErrorTrap(t.trap, nullptr);
    jpeg_create_decompress(&source);
    t.sourceCreated = true;
    t.memory.Serve(reinterpret_cast<j_common_ptr>(&source));
    AttachFileSource(&source, t.file);
    jpeg_save_markers(&source, JPEG_COM, 0xFFFF);
    for (int app = 0; app < 16; ++app) jpeg_save_markers(&source, JPEG_APP0 + app, 0xFFFF);
    jpeg_read_header(&source, TRUE);
    if (!imagelimits::SizeAllowed(source.image_width, source.image_height) || !JpegDataCanHold(source, t.fileSize))
        return false;
    jpeg_saved_marker_ptr exif = FirstExifSegment(source);
    const int orientation = exif ? ExifOrientationOfSegment(exif->data, exif->data_length) : 1;
    const BlockTurn turn = TurnThen(UprightTurnFor(orientation), TurnByAngle(angle));
    jvirt_barray_ptr* sourceArrays = jpeg_read_coefficients(&source);
    // A photo that could not be read to its end is not turned into one grey below the failure.
    if (t.file.readFailed) return false;

    target.err = &t.trap.manager;
    jpeg_create_compress(&target);
    t.targetCreated = true;
    t.memory.Serve(reinterpret_cast<j_common_ptr>(&target));
    jpeg_copy_critical_parameters(&source, &target);
    if (turn.transpose) TransposeParameters(target);
    KeepExifTrue(source, target);
    // Whatever the tags said, the turned picture is upright.
    if (exif)
        SetExifOrientationUpright(exif->data, exif->data_length);
    auto* targetArrays = static_cast<jvirt_barray_ptr*>((*target.mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(&target), JPOOL_IMAGE, sizeof(jvirt_barray_ptr) * target.num_components));
    if (!TurnBlocks(t, sourceArrays, turn, targetArrays)) return false;
    t.destination.manager.init_destination = InitDestination;
    t.destination.manager.empty_output_buffer = EmptyOutputBuffer;
    t.destination.manager.term_destination = TermDestination;
    target.dest = &t.destination.manager;
    jpeg_write_coefficients(&target, targetArrays);
    CopySegments(source, target);
    jpeg_finish_compress(&target);
    return true;
}

// Opens the file and checks that it starts as a JPEG or page file; it is rewound for the library.
bool OpenSource(Turner& t, const std::string& path) {
    t.file.file = platform::OpenRegularFileStream(path);
    struct stat info {};
    if (!t.file.file || fstat(fileno(t.file.file), &info) != 0) return false;
    t.fileSize = static_cast<uint64_t>(info.st_size);
    uint8_t start[2];
    const size_t got = std::fread(start, 1, sizeof start, t.file.file);
    std::rewind(t.file.file);
    return t.fileSize >= 2 && t.fileSize <= kMaxJpegFileSize && HasJpegStart(start, got);
}

}  // namespace

bool WriteTurnedJpeg(const std::string& source, int angle, const JpegByteWriter& write) {
    auto turner = std::make_unique<Turner>();
    turner->destination.write = &write;
    if (!OpenSource(*turner, source)) return false;
    // The coefficients of a real photo stay well inside this; a small file declaring a huge
    // picture is refused before its blocks are made.
    turner->memory.Limit(static_cast<uint64_t>(
        CoefficientMemoryBudget(turner->fileSize, kTurnMemoryFloor, kTurnMemoryPerFileByte)));
    return RunTurn(*turner, angle);
}
