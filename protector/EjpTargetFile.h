#pragma once
// The file an .ejp routine writes: a hidden temporary file beside the target, renamed over it
// only when every byte is written and flushed. A failure (full disk, read error) removes the
// temporary file, so an existing file of the target's name is never cut short or lost.

#include <cstddef>
#include <cstdint>
#include <string>

class EjpTargetFile {
public:
    explicit EjpTargetFile(std::string target);
    ~EjpTargetFile();  // removes the temporary file unless committed
    EjpTargetFile(const EjpTargetFile&) = delete;
    EjpTargetFile& operator=(const EjpTargetFile&) = delete;

    // Creates the temporary file with the given permission bits; false when it cannot.
    bool Create(unsigned mode);
    // Writes all bytes; false on any failure.
    bool Write(const uint8_t* data, size_t length);
    // Flushes to the disk and renames over the target; false on any failure.
    bool Commit();

private:
    void Discard();

    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
};
