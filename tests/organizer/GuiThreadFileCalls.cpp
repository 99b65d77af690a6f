/*
 * Counts, on the thread that made a CGuiThreadFileCalls, each status call or folder open as a look
 * and each fdatasync or fsync as a flush, through __wrap_ functions that count and then pass to
 * the __real_ ones. The constructor records the thread and zeroes both counters before it turns
 * counting on, and the destructor turns it off; Looks and Flushes read the counters.
 */
#include "tests/organizer/GuiThreadFileCalls.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<bool> g_counting{false};
pthread_t g_guiThread;
std::atomic<size_t> g_looks{0};
std::atomic<size_t> g_flushes{0};

// Counts only while an instance lives and only on the recorded thread, which is stored before
// g_counting turns true.
void Count(std::atomic<size_t>& counter) {
    if (g_counting && pthread_equal(pthread_self(), g_guiThread))
        ++counter;
}

}  // namespace

// The linker sends the program's calls here (--wrap), and __real_ to the C library.
extern "C" {
int __real_stat(const char* path, struct stat* status);
int __real_lstat(const char* path, struct stat* status);
DIR* __real_opendir(const char* path);
int __real_fdatasync(int fd);
int __real_fsync(int fd);

int __wrap_stat(const char* path, struct stat* status) {
    Count(g_looks);
    return __real_stat(path, status);
}
int __wrap_lstat(const char* path, struct stat* status) {
    Count(g_looks);
    return __real_lstat(path, status);
}
DIR* __wrap_opendir(const char* path) {
    Count(g_looks);
    return __real_opendir(path);
}
int __wrap_fdatasync(int fd) {
    Count(g_flushes);
    return __real_fdatasync(fd);
}
int __wrap_fsync(int fd) {
    Count(g_flushes);
    return __real_fsync(fd);
}
}

CGuiThreadFileCalls::CGuiThreadFileCalls() {
    g_guiThread = pthread_self();
    g_looks = 0;
    g_flushes = 0;
    g_counting = true;
}

CGuiThreadFileCalls::~CGuiThreadFileCalls() { g_counting = false; }

size_t CGuiThreadFileCalls::Looks() const { return g_looks; }
size_t CGuiThreadFileCalls::Flushes() const { return g_flushes; }
