#pragma once
// A program may keep a log of the hidden names carrying the suite's mark (HasReplacementMark)
// that it gives files beside the user's: a name is noted before it appears and noted gone once
// renamed or removed, so that a start after a kill can find what the kill left wherever it lies.
// Without a log nothing is noted.

#include <string>

namespace platform {

class IMarkedNameLog {
public:
    virtual ~IMarkedNameLog() = default;
    // Called before `path` exists under its name; the note must survive a kill from then on.
    virtual void Noting(const std::string& path) = 0;
    // Called once nothing has the name `path` any more (renamed away or removed).
    virtual void Gone(const std::string& path) = 0;
};

// The program's log from now on; nullptr keeps none. The log lives as long as the process.
void SetMarkedNameLog(IMarkedNameLog* log);

// Notes `path` with the program's log when its name carries the mark; the other two say so.
void NoteMarkedName(const std::string& path);
void NoteMarkedNameGone(const std::string& path);

// A new empty file "<folder>/<prefix>XXXXXX" (mode 0600, opened for reading and writing), noted
// before it appears; answers its descriptor and sets `path`, or -1 with errno.
int CreateMarkedFile(const std::string& folder, const std::string& prefix, std::string& path);

// Gives the open file without a name `fd` such a name in `folder`, noted before it appears;
// answers 0 and sets `path`, or an errno.
int LinkUnderMarkedName(int fd, const std::string& folder, const std::string& prefix, std::string& path);

}  // namespace platform
