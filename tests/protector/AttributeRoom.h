#pragma once
// A file whose room for extended attributes is full, as a file system that keeps them in one
// block per file allows only so many: a copy that then cannot take a photo's tags.

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <cerrno>
#include <string>

namespace protectortest {

inline void FillAttributeRoom(const std::string& path) {
    for (const size_t size : {512, 64, 8, 1}) {
        const std::string value(size, 'f');
        for (int n = 0;; ++n) {
            const std::string name = "user.f" + std::to_string(size) + "." + std::to_string(n);
            if (lsetxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) != 0) {
                ASSERT_EQ(errno, ENOSPC) << "the test folder's file system has no bound on attributes";
                break;
            }
        }
    }
}

}  // namespace protectortest
