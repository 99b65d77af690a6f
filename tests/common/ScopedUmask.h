#pragma once
// Sets the process's umask while it lives. A test of the modes the code gives its files sets the
// umask it needs: under an inherited strict one (077) a file made with the usual modes would look
// private too, and the test would pass whatever the code does.

#include <sys/stat.h>

namespace testenv {

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_previous(umask(mask)) {}
    ~ScopedUmask() { umask(m_previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

}  // namespace testenv
