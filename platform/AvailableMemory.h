#pragma once
// How much memory the system can still give. Pictures are held whole, so what is worth keeping
// or opening depends on it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Memory the system can give without swapping: MemAvailable of /proc/meminfo, which counts the
// page cache a desktop fills as it runs (free memory alone does not). 0 when it is not known.
uint64_t AvailableMemory();
// The bytes "MemAvailable:" gives in the text of /proc/meminfo; 0 when it gives none.
uint64_t ParseMemAvailable(std::string_view meminfo);
// Tests stand in for the machine: AvailableMemory answers `bytes` until this is called again
// with nothing.
void OverrideAvailableMemory(std::optional<uint64_t> bytes);

}  // namespace platform
