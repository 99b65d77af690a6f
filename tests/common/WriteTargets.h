#pragma once
// The targets the tables of writers are pointed at: a plain file, a link to a file outside, a
// link to a read-only file outside, a read-only file. No writer may write through the link or
// change the mode of what it finds.

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/common/TestEnvironment.h"

namespace testenv {

enum class WriteTarget { Plain, Link, ReadOnlyLinkTarget, ReadOnly };

inline constexpr WriteTarget kEveryWriteTarget[] = {WriteTarget::Plain, WriteTarget::Link,
                                                    WriteTarget::ReadOnlyLinkTarget,
                                                    WriteTarget::ReadOnly};

inline bool IsLinked(WriteTarget kind) {
    return kind == WriteTarget::Link || kind == WriteTarget::ReadOnlyLinkTarget;
}

// The mode the real file is given: writable where the case is about the link alone.
inline mode_t WriteTargetMode(WriteTarget kind) {
    return kind == WriteTarget::Link || kind == WriteTarget::Plain ? 0640 : 0444;
}

// Makes `file` as the case says, holding `content` (a link's content lies in `outside`), and
// answers the path of the real file.
inline std::string MakeWriteTarget(WriteTarget kind, const std::string& file,
                                   const std::string& outside, const std::string& content) {
    const std::string real = IsLinked(kind) ? outside : file;
    WriteFile(real, content);
    if (IsLinked(kind)) std::filesystem::create_symlink(outside, file);
    chmod(real.c_str(), WriteTargetMode(kind));
    return real;
}

}  // namespace testenv
