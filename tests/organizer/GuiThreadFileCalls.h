#pragma once
// Counts the file-system calls the GUI thread makes itself while one lives: a status call, a
// folder opened, a flush. The organizer's test program is linked with these calls wrapped, so
// the count covers every library of the organizer; other threads' calls are not counted.

#include <cstddef>

class CGuiThreadFileCalls {
public:
    CGuiThreadFileCalls();  // on the GUI thread
    ~CGuiThreadFileCalls();
    CGuiThreadFileCalls(const CGuiThreadFileCalls&) = delete;
    CGuiThreadFileCalls& operator=(const CGuiThreadFileCalls&) = delete;

    size_t Looks() const;    // status calls and folders opened
    size_t Flushes() const;  // fdatasync and fsync
};
