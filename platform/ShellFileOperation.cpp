#include "platform/ShellFileOperation.h"
#include "platform/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool IsRealFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

bool SameItem(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (a.lexically_normal() == b.lexically_normal())
        return true;
    return Exists(b) && fs::equivalent(a, b, ec);
}

// True when `inner` is `outer` itself or lies below it.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    const fs::path a = fs::weakly_canonical(inner);
    const fs::path b = fs::weakly_canonical(outer);
    auto [mismatch, end] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return mismatch == b.end();
}

// The root, the home folder and mount points are never deleted, whatever the caller asks.
bool IsProtectedFromDelete(const fs::path& path) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(path, ec);
    if (ec || real == real.root_path())
        return true;
    if (const char* home = std::getenv("HOME"); home && *home) {
        if (real == fs::weakly_canonical(home, ec))
            return true;
    }
    struct stat self {
    }, parent{};
    if (lstat(real.c_str(), &self) != 0 || lstat(real.parent_path().c_str(), &parent) != 0)
        return true;
    return S_ISDIR(self.st_mode) && self.st_dev != parent.st_dev;
}

// Copies the rest of one open file into another: inside the kernel where the file systems allow
// it, otherwise through a buffer from where that stopped.
bool CopyContents(int from, int to) {
    for (;;) {
        const ssize_t copied = copy_file_range(from, nullptr, to, nullptr, size_t{1} << 30, 0);
        if (copied == 0)
            return true;
        if (copied > 0 || errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return false;
        break;
    }
    std::vector<char> buffer(size_t{1} << 20);
    for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = write(to, buffer.data() + written, static_cast<size_t>(got - written));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            written += put;
        }
    }
}

// Copies one file through a temporary file beside the target, so a failed copy never leaves
// the old file cut short. Keeps the permission bits and the modification time, as the file
// manager does. The temporary file is written as it was made, never truncated: ext4 writes a
// truncated file back to the disk when it is closed, which would make every copy wait for it.
bool CopyOneFile(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(source, ec))) {
        fs::remove(target, ec);
        fs::copy_symlink(source, target, ec);
        return !ec;
    }
    // Without waiting: a pipe in the source's place must not hang the copy.
    const int from = open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (from < 0)
        return false;
    struct stat status {};
    if (fstat(from, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(from);
        return false;
    }
    std::string pattern = (target.parent_path() / ".mnemora-copy-XXXXXX").string();
    const int to = mkostemp(pattern.data(), O_CLOEXEC);
    if (to < 0) {
        close(from);
        return false;
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
    bool ok = CopyContents(from, to) && fchmod(to, status.st_mode & 07777) == 0 && futimens(to, times) == 0;
    ok = close(to) == 0 && ok;
    close(from);
    if (ok)
        ok = rename(pattern.c_str(), target.c_str()) == 0;
    if (!ok)
        unlink(pattern.c_str());
    return ok;
}

class COperation {
public:
    explicit COperation(const FileOpRequest& request)
        : m_request(request), m_yesToAll((request.flags & FOF_NOCONFIRMATION) != 0) {}

    FileOpResult Run() {
        if (m_request.sources.empty())
            return Finish(kFileOpInvalidParameter);
        if (m_request.function == FO_DELETE)
            return Finish(DeleteAll());
        std::vector<fs::path> targets;
        if (!ResolveTargets(targets))
            return Finish(kFileOpInvalidParameter);
        for (size_t i = 0; i < m_request.sources.size(); ++i) {
            if (!Progress(m_request.sources[i], i))
                return Finish(kFileOpCancelled);
            const fs::path source = fs::path(m_request.sources[i]);
            const int code = m_request.function == FO_RENAME ? RenameItem(source, targets[i])
                                                             : TransferItem(source, targets[i]);
            if (code != kFileOpOk)
                return Finish(code);
        }
        return Finish(kFileOpOk);
    }

private:
    FileOpResult Finish(int code) {
        m_result.code = code;
        if (code == kFileOpCancelled)
            m_result.anyAborted = true;
        if (!(m_request.flags & FOF_WANTMAPPINGHANDLE))
            m_result.mappings.clear();
        return m_result;
    }

    bool Progress(const std::string& item, size_t done) {
        if ((m_request.flags & FOF_SILENT) || !m_request.progress)
            return true;
        if (m_request.progress(item, done, m_request.sources.size()))
            return true;
        return false;
    }

    FileOpAnswer Ask(const FileOpQuestion& question) {
        return m_request.asker ? m_request.asker(question) : FileOpAnswer::Cancel;
    }

    bool ResolveTargets(std::vector<fs::path>& targets) {
        const auto& sources = m_request.sources;
        const auto& given = m_request.targets;
        if (m_request.flags & FOF_MULTIDESTFILES) {
            if (given.size() != sources.size())
                return false;
            targets.assign(given.begin(), given.end());
            return true;
        }
        if (given.size() != 1 || given[0].empty())
            return false;
        const fs::path target(given[0]);
        if (sources.size() == 1 && (m_request.function == FO_RENAME || !IsRealFolder(target))) {
            targets = {target};
            return true;
        }
        for (const auto& source : sources) targets.push_back(target / fs::path(source).filename());
        return true;
    }

    int RenameItem(const fs::path& source, const fs::path& target) {
        if (!Exists(source))
            return kFileOpSourceMissing;
        if (SameItem(source, target))
            return kFileOpOk;
        if (Exists(target))
            return kFileOpTargetExists;
        std::error_code ec;
        fs::rename(source, target, ec);
        return ec ? kFileOpFailed : kFileOpOk;
    }

    // Copies or moves one item to its target, settling a collision first.
    int TransferItem(const fs::path& source, fs::path target) {
        const bool move = m_request.function == FO_MOVE;
        if (!Exists(source))
            return kFileOpSourceMissing;
        if (IsRealFolder(source) && !SameItem(source, target) && IsWithin(target, source))
            return kFileOpDestinationInsideSource;
        if (SameItem(source, target)) {
            if (move)
                return kFileOpSameFile;
            // A copy onto itself always gets a new name.
            target = Renamed(target);
        } else if (Exists(target)) {
            if (IsRealFolder(source) && IsRealFolder(target))
                return MergeFolder(source, target);
            if (IsRealFolder(source) != IsRealFolder(target))
                return kFileOpTargetExists;
            if (m_request.flags & FOF_RENAMEONCOLLISION) {
                target = Renamed(target);
            } else {
                switch (ConfirmReplace(source, target)) {
                    case FileOpAnswer::No:
                        m_result.anyAborted = true;
                        return kFileOpOk;
                    case FileOpAnswer::Cancel:
                        return kFileOpCancelled;
                    default:
                        break;
                }
            }
        }
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (move && MoveInPlace(source, target))
            return kFileOpOk;
        if (!CopyItem(source, target))
            return kFileOpFailed;
        if (move) {
            fs::remove_all(source, ec);
            if (ec)
                return kFileOpFailed;
        }
        return kFileOpOk;
    }

    FileOpAnswer ConfirmReplace(const fs::path& source, const fs::path& target) {
        if (m_yesToAll)
            return FileOpAnswer::Yes;
        FileOpQuestion question;
        question.kind = FileOpQuestion::Kind::Replace;
        question.target = target.string();
        question.source = source.string();
        const FileOpAnswer answer = Ask(question);
        if (answer == FileOpAnswer::YesToAll)
            m_yesToAll = true;
        return answer;
    }

    fs::path Renamed(const fs::path& target) {
        const fs::path renamed =
            target.parent_path() /
            CollisionFreeName(target.parent_path().string(), target.filename().string());
        m_result.mappings.emplace_back(target.string(), renamed.string());
        return renamed;
    }

    // A folder arriving on a folder of the same name joins it, item by item.
    int MergeFolder(const fs::path& source, const fs::path& target) {
        std::error_code ec;
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(source, ec))
            entries.push_back(entry.path());
        if (ec)
            return kFileOpFailed;
        for (const auto& entry : entries) {
            const int code = TransferItem(entry, target / entry.filename());
            if (code != kFileOpOk)
                return code;
        }
        if (m_request.function == FO_MOVE)
            fs::remove(source, ec);  // stays when items were kept
        return kFileOpOk;
    }

    bool MoveInPlace(const fs::path& source, const fs::path& target) {
        std::error_code ec;
        fs::rename(source, target, ec);
        return !ec;  // another file system: copy, then remove
    }

    bool CopyItem(const fs::path& source, const fs::path& target) {
        std::error_code ec;
        if (!IsRealFolder(source))
            return CopyOneFile(source, target);
        fs::create_directory(target, ec);
        if (ec)
            return false;
        for (const auto& entry : fs::directory_iterator(source, ec))
            if (!CopyItem(entry.path(), target / entry.path().filename()))
                return false;
        return !ec;
    }

    int DeleteAll() {
        const bool toTrash = (m_request.flags & FOF_ALLOWUNDO) != 0;
        if (!m_yesToAll) {
            FileOpQuestion question;
            question.kind = FileOpQuestion::Kind::Delete;
            question.target = m_request.sources.front();
            question.count = m_request.sources.size();
            question.toTrash = toTrash;
            const FileOpAnswer answer = Ask(question);
            if (answer == FileOpAnswer::No || answer == FileOpAnswer::Cancel)
                return kFileOpCancelled;
        }
        for (size_t i = 0; i < m_request.sources.size(); ++i) {
            const fs::path item(m_request.sources[i]);
            if (!Progress(item.string(), i))
                return kFileOpCancelled;
            if (!Exists(item))
                return kFileOpSourceMissing;
            if (IsProtectedFromDelete(item))
                return kFileOpAccessDenied;
            if (toTrash) {
                if (!MoveToTrash(item.string()))
                    return kFileOpFailed;
                continue;
            }
            std::error_code ec;
            fs::remove_all(item, ec);  // removes links, never what they point to
            if (ec)
                return kFileOpFailed;
        }
        return kFileOpOk;
    }

    const FileOpRequest& m_request;
    FileOpResult m_result;
    bool m_yesToAll;
};

}  // namespace

FileOpResult RunFileOperation(const FileOpRequest& request) {
    return COperation(request).Run();
}

std::string CollisionFreeName(const std::string& folder, const std::string& name) {
    for (int n = 1;; ++n) {
        const std::string candidate =
            n == 1 ? "Copy of " + name : "Copy (" + std::to_string(n) + ") of " + name;
        if (!Exists(fs::path(folder) / candidate))
            return candidate;
    }
}

}  // namespace platform
