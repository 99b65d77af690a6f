#pragma once
// A full disk for the length of a scope: files of this process cannot grow past `bytes` (the
// write that would fails with EFBIG instead of raising SIGXFSZ).

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace testenv {

class FileSizeLimit {
public:
    explicit FileSizeLimit(size_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active() const { return m_active; }

private:
    rlimit m_saved{};
    bool m_active = false;
};

}  // namespace testenv
