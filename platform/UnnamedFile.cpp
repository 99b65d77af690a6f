#include "platform/UnnamedFile.h"

#include <fcntl.h>

#include <atomic>
#include <cerrno>

namespace platform {
namespace {
std::atomic<bool> g_refused{false};
}

int OpenUnnamedFile(const std::string& folder, int access) {
    if (g_refused.load()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(folder.c_str(), O_TMPFILE | access | O_CLOEXEC, 0600);
}

void RefuseUnnamedFiles(bool refuse) { g_refused.store(refuse); }

}  // namespace platform
