#include "core/image/JpegFileSupport.h"

#include <algorithm>

#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/files/ResString.h"

namespace {

void JpegErrorExit(j_common_ptr cinfo) {
    auto* trap = reinterpret_cast<JpegErrorTrap*>(cinfo->err);
    if (trap->sink) {
        char message[JMSG_LENGTH_MAX] = {};
        (*cinfo->err->format_message)(cinfo, message);
        // The library speaks English: the form lets a language file say it or leave it out.
        trap->sink->Report(FillPlaceholders(UiString(61971, "JPEG: %s"), {message}));
    }
    std::longjmp(trap->recovery, 1);
}

// Warnings (corrupt data, the skipped bytes of a page file) are not the user's business.
void SilentOutput(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* InstallErrorTrap(JpegErrorTrap& trap, IMessageSink* sink) {
    jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JpegErrorExit;
    trap.manager.output_message = SilentOutput;
    trap.sink = sink;
    return &trap.manager;
}

bool JpegDataCanHold(const jpeg_decompress_struct& cinfo, uint64_t dataBytes) {
    if (cinfo.arith_code || cinfo.num_components < 1 || !cinfo.comp_info) return true;
    const jpeg_component_info& first = cinfo.comp_info[0];
    const uint64_t blocks = uint64_t{first.width_in_blocks} * first.height_in_blocks;
    return dataBytes >= blocks / 8;
}

bool JpegDataCanHold(uint64_t width, uint64_t height, uint64_t dataBytes) {
    // 16×16 pixels: one block of a component at the largest subsampling a file may use.
    const uint64_t blocks = ((width + 15) / 16) * ((height + 15) / 16);
    return dataBytes >= blocks / 8;
}

bool HasJpegStart(const uint8_t* bytes, size_t size) {
    if (size < 2) return false;
    return (bytes[0] == 0xFF && bytes[1] == 0xD8) || (bytes[0] == 'X' && bytes[1] == '9');
}

void RestoreStartOfImage(uint8_t* bytes, size_t size) {
    if (size < 2 || bytes[0] != 'X' || bytes[1] != '9') return;
    bytes[0] = 0xFF;
    bytes[1] = 0xD8;
    if (size >= 3 && bytes[2] == 'K') bytes[2] = 0xFF;
}

long CoefficientMemoryBudget(uint64_t fileSize, long floor, uint64_t perFileByte) {
    const uint64_t budget = std::max<uint64_t>(fileSize * perFileByte, static_cast<uint64_t>(floor));
    return static_cast<long>(std::min<uint64_t>(budget, kJpegMemoryLimit));
}
