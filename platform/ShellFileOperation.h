#pragma once
// The file manager's copy, move, rename and delete as one operation over a list of items:
// per-item targets, replace questions through an asker the caller supplies, progress,
// renaming on collision with the old -> new name pairs, the "aborted" answer, and deletes
// that can be undone going to the Trash. Knows nothing of the program's own files.
// A move to another file system copies, flushes the copies to the disk and checks their
// sizes before it removes a source; special files (pipes, devices) are skipped and named.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

constexpr unsigned FO_MOVE = 1;
constexpr unsigned FO_COPY = 2;
constexpr unsigned FO_DELETE = 3;
constexpr unsigned FO_RENAME = 4;

using FILEOP_FLAGS = uint16_t;
constexpr FILEOP_FLAGS FOF_MULTIDESTFILES = 0x0001;  // one target per source
constexpr FILEOP_FLAGS FOF_CONFIRMMOUSE = 0x0002;
constexpr FILEOP_FLAGS FOF_SILENT = 0x0004;  // no progress
constexpr FILEOP_FLAGS FOF_RENAMEONCOLLISION = 0x0008;
constexpr FILEOP_FLAGS FOF_NOCONFIRMATION = 0x0010;  // answer every question with "yes to all"
constexpr FILEOP_FLAGS FOF_WANTMAPPINGHANDLE = 0x0020;
constexpr FILEOP_FLAGS FOF_ALLOWUNDO = 0x0040;  // deletes go to the Trash
constexpr FILEOP_FLAGS FOF_FILESONLY = 0x0080;
constexpr FILEOP_FLAGS FOF_SIMPLEPROGRESS = 0x0100;
constexpr FILEOP_FLAGS FOF_NOCONFIRMMKDIR = 0x0200;
constexpr FILEOP_FLAGS FOF_NOERRORUI = 0x0400;

// Results: 0 is success; the others name what stopped the operation.
constexpr int kFileOpOk = 0;
constexpr int kFileOpInvalidParameter = 87;
constexpr int kFileOpSameFile = 0x71;
constexpr int kFileOpDestinationInsideSource = 0x76;
constexpr int kFileOpAccessDenied = 0x78;
constexpr int kFileOpSourceMissing = 0x7C;
constexpr int kFileOpTargetExists = 0xB7;
constexpr int kFileOpFailed = 0x402;
constexpr int kFileOpCancelled = 1223;

enum class FileOpAnswer { Yes, YesToAll, No, Cancel };

struct FileOpQuestion {
    enum class Kind { Replace, Delete };
    Kind kind = Kind::Replace;
    std::string target;  // Replace: the existing file; Delete: the first item
    std::string source;  // Replace: the file that would take its place
    size_t count = 1;    // Delete: how many items
    bool toTrash = false;
};

// Without an asker every question is answered Cancel: nothing is replaced or deleted that
// nobody agreed to.
using FileOpAsker = std::function<FileOpAnswer(const FileOpQuestion&)>;
// Called before each item (its path, how many are done, how many in all); false cancels.
using FileOpProgress = std::function<bool(const std::string& item, size_t done, size_t total)>;

struct FileOpRequest {
    unsigned function = FO_COPY;
    std::vector<std::string> sources;
    // With FOF_MULTIDESTFILES one full target path per source; otherwise one folder that
    // receives every source (or, for a single source, its new path when that is no folder).
    std::vector<std::string> targets;
    FILEOP_FLAGS flags = 0;
    FileOpAsker asker;
    FileOpProgress progress;  // not called with FOF_SILENT
    // Links, given or met inside a folder, are skipped and named with the special files:
    // nothing that arrives leads elsewhere. A folder holding one stays with it after a move.
    bool skipLinks = false;
};

struct FileOpResult {
    int code = kFileOpOk;
    bool anyAborted = false;  // the user cancelled, or declined at least one item
    // Sources the user declined to put over an existing target: they did not arrive, whatever
    // lies at the target's name.
    std::vector<std::string> declined;
    // Pipes, devices and sockets met on the way (and links, with skipLinks): never opened,
    // never copied, never removed.
    std::vector<std::string> skipped;
    // The system's reason (an errno value) for the step that stopped the operation, when the
    // system refused one; 0 otherwise.
    int error = 0;
    // (intended target, the name it got instead), with FOF_WANTMAPPINGHANDLE only.
    std::vector<std::pair<std::string, std::string>> mappings;
};

FileOpResult RunFileOperation(const FileOpRequest& request);

// The first free name for a copy of `name` in `folder`: "Copy of name", then
// "Copy (2) of name", and so on.
std::string CollisionFreeName(const std::string& folder, const std::string& name);

}  // namespace platform
