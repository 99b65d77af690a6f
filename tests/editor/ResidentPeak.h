#pragma once
// The most memory the process held resident since the last Reset: the kernel's high-water
// mark, which a process may set back to its present size (Linux 4.0 and later). Every page a
// decoder touches counts, whether malloc, new or a mapping of its own took it.

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace edtest {

class ResidentPeak {
public:
    // Starts a new measurement; false where the kernel does not let the mark be reset.
    bool Reset() {
        malloc_trim(0);  // freed heap memory of earlier work would hide this work's pages
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.close();
        if (!clear)
            return false;
        m_base = Field("VmRSS:");
        return m_base > 0 && Field("VmHWM:") <= m_base + (1 << 20);
    }
    // Bytes held at the peak beyond what was held at the Reset.
    uint64_t PeakAboveBase() const {
        const uint64_t peak = Field("VmHWM:");
        return peak > m_base ? peak - m_base : 0;
    }

private:
    static uint64_t Field(const std::string& name) {
        std::ifstream status("/proc/self/status");
        std::string word;
        while (status >> word) {
            if (word == name) {
                uint64_t kib = 0;
                status >> kib;
                return kib * 1024;
            }
        }
        return 0;
    }

    uint64_t m_base = 0;
};

}  // namespace edtest
