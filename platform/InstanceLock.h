#pragma once
// A named lock that one process of the user holds at a time, standing in for the named mutex a
// program takes to find out that another instance of it already runs. It is an flock on a file
// in the per-user runtime folder: the system drops it when the holder ends, even by a crash.

#include <string>
#include <string_view>

namespace platform {

class InstanceLock {
public:
    // Tries to take the lock; Held() tells whether it was got. Characters of `name` other than
    // letters, digits, '.', '_' and '-' become '_' in the lock file's name.
    explicit InstanceLock(std::string_view name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Why the lock file could not be used (a folder or a link in its place, no private
    // folder); empty when the lock was got or another process holds it.
    const std::string& Failure() const { return failure_; }
    // The errno of the step that failed; 0 when none did or there is no private folder.
    int FailureError() const { return failureError_; }
    const std::string& Path() const { return path_; }

    // The lock file used for `name`; empty when there is no private folder for it.
    static std::string LockFilePath(std::string_view name);

private:
    int fd_ = -1;
    std::string path_;
    std::string failure_;
    int failureError_ = 0;
};

}  // namespace platform
