/*
 * Reports how much memory the system can still give, read from MemAvailable in /proc/meminfo. A
 * process-wide override that tests set is answered instead whenever it is not negative.
 */
#include "platform/AvailableMemory.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <charconv>

namespace platform {
namespace {

// -1 means no override; any value from 0 up is returned as the available bytes.
std::atomic<int64_t> g_availableOverride{-1};

}  // namespace

uint64_t ParseMemAvailable(std::string_view meminfo) {
    constexpr std::string_view kField = "MemAvailable:";
    size_t at = meminfo.find(kField);
    // Only a match at the start of a line counts, so a field whose name merely ends in
    // MemAvailable: is passed over.
    while (at != std::string_view::npos && at != 0 && meminfo[at - 1] != '\n')
        at = meminfo.find(kField, at + 1);
    if (at == std::string_view::npos) return 0;
    uint64_t kilobytes = 0;
    const char* first = meminfo.data() + at + kField.size();
    const char* last = meminfo.data() + meminfo.size();
    while (first < last && *first == ' ') ++first;
    const auto [end, error] = std::from_chars(first, last, kilobytes);
    if (error != std::errc() || end == first) return 0;
    return kilobytes * 1024;  // the field is in kB whatever it says
}

uint64_t AvailableMemory() {
    if (const int64_t stood = g_availableOverride.load(); stood >= 0) return static_cast<uint64_t>(stood);
    char text[4096];
    const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    const ssize_t got = ::read(fd, text, sizeof text);
    ::close(fd);
    return got > 0 ? ParseMemAvailable(std::string_view(text, static_cast<size_t>(got))) : 0;
}

void OverrideAvailableMemory(std::optional<uint64_t> bytes) {
    g_availableOverride.store(bytes ? static_cast<int64_t>(*bytes) : -1);
}

}  // namespace platform
