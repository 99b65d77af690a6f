#pragma once
// Whole reads and writes on POSIX file descriptors, retrying short transfers and EINTR, and an
// owner that closes the descriptor. Binary formats check every transfer through these.

#include <sys/types.h>

#include <cstddef>

#include "platform/WriteFully.h"

// Reads until size bytes arrived or the file ends; answers the count read, -1 on an error.
ssize_t ReadFully(int fd, void* data, size_t size);

// Reads size bytes at offset; false on an error or when the file ends first.
bool ReadExactlyAt(int fd, void* data, size_t size, off_t offset);

class CUniqueFd {
public:
    explicit CUniqueFd(int fd = -1) : m_fd(fd) {}
    ~CUniqueFd() { Reset(); }
    CUniqueFd(const CUniqueFd&) = delete;
    CUniqueFd& operator=(const CUniqueFd&) = delete;

    int Get() const { return m_fd; }
    bool IsValid() const { return m_fd >= 0; }
    // Closes now and answers whether the close succeeded (a late write error shows here).
    bool Close();
    void Reset(int fd = -1);

private:
    int m_fd;
};
