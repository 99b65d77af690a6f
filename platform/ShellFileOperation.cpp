#include "platform/ShellFileOperation.h"
#include "platform/FlushQueue.h"
#include "platform/MarkedNameLog.h"
#include "platform/PhotoKeepings.h"
#include "platform/ReplacementFile.h"
#include "platform/Trash.h"
#include "platform/UnnamedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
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

// Whether `a` and `b` name one item; `bStatus` is b's status, read by the caller.
bool SameItem(const fs::path& a, const fs::path& b, const fs::file_status& bStatus) {
    std::error_code ec;
    if (a.lexically_normal() == b.lexically_normal())
        return true;
    return fs::exists(bStatus) && fs::equivalent(a, b, ec);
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

enum class CopyStatus { kCopied, kSkipped, kFailed };

// Pipes, devices and sockets: opening one can block or consume someone else's data.
bool IsSpecialFile(const struct stat& status) {
    return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode) && !S_ISLNK(status.st_mode);
}

// Gives the open copy the source's extended attributes (a file manager's tags and comments),
// permission bits and modification time, as the file manager does; a disk that keeps no
// attributes (a memory card's) takes the photo without them. True when it holds as many bytes
// as the source had.
bool CopyInto(int from, const struct stat& status, int to) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
    struct stat written {};
    return CopyContents(from, to) && fstat(to, &written) == 0 && written.st_size == status.st_size &&
           (CarryAttributesAndMode(from, to) || errno == ENOTSUP) && fchmod(to, status.st_mode & 07777) == 0 &&
           futimens(to, times) == 0;
}

enum class UnnamedCopy { kNamed, kFailed, kNotHere };

// Writes the copy as a file without a name in the target's folder, to be linked under the
// target's name only once whole and on the disk (NameWrittenCopy): a copy stopped halfway (a
// crash, a power cut, a kill) leaves nothing, neither a cut-short photo under its real name,
// which a user could take for whole and delete the camera's original, nor a scratch file. The
// open copy, or -1 with `failure` kNotHere when the file system makes no such files.
int WriteUnnamedCopy(int from, const struct stat& status, const fs::path& target, UnnamedCopy& failure) {
    const int to = OpenUnnamedFile(target.parent_path().string(), O_WRONLY);
    if (to < 0) {
        failure = UnnamedCopy::kNotHere;
        return -1;
    }
    if (!CopyInto(from, status, to)) {
        const int cause = errno;
        close(to);
        failure = UnnamedCopy::kFailed;
        errno = cause;
        return -1;
    }
    return to;
}

// Gives a written copy without a name its target's name, once its flush (`flushError`, 0 when
// it is on the disk) came through, and closes it. A link fails rather than replace anything:
// kNotHere when the file system links no such files or the name was taken meanwhile.
UnnamedCopy NameWrittenCopy(int to, int flushError, const fs::path& target) {
    const int namingError = flushError != 0 ? flushError : NameUnnamedFile(to, target.string(), false);
    const bool named = namingError == 0;
    const bool closed = close(to) == 0;
    if (named && !closed)
        unlink(target.c_str());
    if (named)
        return closed ? UnnamedCopy::kNamed : UnnamedCopy::kFailed;
    errno = namingError;
    return namingError == ENOSPC || namingError == EDQUOT || namingError == EROFS
               ? UnnamedCopy::kFailed
               : UnnamedCopy::kNotHere;
}

// Copies through a scratch file beside the target renamed over it at the end, so a failed copy
// never leaves an old file cut short. The scratch file is written as it was made, never
// truncated: ext4 writes a truncated file back to the disk when it is closed, which would make
// every copy wait for it.
bool CopyThroughScratchName(int from, const struct stat& status, const fs::path& target) {
    // From the source's start: a copy without a name may have read it before.
    if (lseek(from, 0, SEEK_SET) != 0)
        return false;
    std::string scratch;
    const int to = CreateMarkedFile(target.parent_path().string(), kCopyHiddenPrefix, scratch);
    if (to < 0)
        return false;
    // On the disk before it takes the name, as a copy without a name is. The first step that
    // fails is the copy's cause, whatever the clean-up meets after it.
    int cause = CopyInto(from, status, to) ? FlushBeforeName(to) : errno;
    if (close(to) != 0 && cause == 0)
        cause = errno;
    if (cause == 0 && rename(scratch.c_str(), target.c_str()) != 0)
        cause = errno;
    if (cause == 0 || unlink(scratch.c_str()) == 0 || errno == ENOENT)
        NoteMarkedNameGone(scratch);
    errno = cause;
    return cause == 0;
}

// Writes the file system holding `folder` to the disk.
bool SyncFileSystemOf(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = syncfs(fd) == 0;
    close(fd);
    return ok;
}

// Whether a link lies anywhere below the folder (links to folders are not entered). A folder
// that cannot be read through counts as holding one: it is then moved item by item, which
// finds out.
bool HoldsLinks(const fs::path& folder) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (it->is_symlink(ec))
            return true;
    return static_cast<bool>(ec);
}

bool SameSize(const fs::path& a, const fs::path& b) {
    struct stat first {}, second{};
    return lstat(a.c_str(), &first) == 0 && lstat(b.c_str(), &second) == 0 &&
           (S_ISLNK(first.st_mode) || first.st_size == second.st_size);
}

// A source a move between file systems copied, to be removed once its copy is safe.
struct CMovedSource {
    fs::path source;
    fs::path target;
    bool folder = false;
};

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
                return Finish(RemoveMovedSources(NameEveryWrittenCopy(kFileOpCancelled)));
            const fs::path source = fs::path(m_request.sources[i]);
            int code = m_request.function == FO_RENAME ? RenameItem(source, targets[i])
                                                       : TransferItem(source, targets[i]);
            if (code == kFileOpOk && m_namingFailed)
                code = kFileOpFailed;
            if (code != kFileOpOk)
                return Finish(RemoveMovedSources(NameEveryWrittenCopy(code)));
        }
        return Finish(RemoveMovedSources(NameEveryWrittenCopy(kFileOpOk)));
    }

    ~COperation() { DropWrittenCopies(); }
    COperation(const COperation&) = delete;
    COperation& operator=(const COperation&) = delete;

private:
    FileOpResult Finish(int code) {
        m_result.code = code;
        if (code == kFileOpOk || code == kFileOpCancelled)
            m_result.error = 0;
        if (code == kFileOpCancelled)
            m_result.anyAborted = true;
        if (!(m_request.flags & FOF_WANTMAPPINGHANDLE))
            m_result.mappings.clear();
        return m_result;
    }

    // Reports the item the operation reached: what the caller is told is done are the items
    // before it whose copies all have their names.
    bool Progress(const std::string& item, size_t index) {
        m_item = item;
        m_itemIndex = index;
        return Report();
    }

    // Keeps the system's reason for the step that stopped the operation: the first one met.
    void NoteCause(int error) {
        if (m_result.error == 0)
            m_result.error = error;
    }

    bool Report() {
        if ((m_request.flags & FOF_SILENT) || !m_request.progress)
            return true;
        const size_t done = m_written.empty() ? m_itemIndex : std::min(m_itemIndex, m_written.front().item);
        return m_request.progress(m_item, done, m_request.sources.size());
    }

    FileOpAnswer Ask(const FileOpQuestion& question) {
        // The user answers looking at the folder: every copy made before the question shows
        // there, and is reported done.
        if (!m_written.empty()) {
            NameWrittenCopies(true);
            Report();
        }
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
        std::error_code ec;
        const fs::file_status targetStatus = fs::symlink_status(target, ec);
        if (SameItem(source, target, targetStatus))
            return kFileOpOk;
        if (fs::exists(targetStatus))
            return kFileOpTargetExists;
        fs::rename(source, target, ec);
        return ec ? kFileOpFailed : kFileOpOk;
    }

    // Copies or moves one item to its target, settling a collision first. The item's and the
    // target's status are read once: a drop of a thousand photos would otherwise pay for
    // several look-ups of each.
    int TransferItem(const fs::path& source, fs::path target) {
        const bool move = m_request.function == FO_MOVE;
        // A copy still waiting for its name is where it will stand: it is asked about as such.
        if (AwaitsName(target) && !NameWrittenCopies(true))
            return kFileOpFailed;
        std::error_code ec;
        const fs::file_status sourceStatus = fs::symlink_status(source, ec);
        if (!fs::exists(sourceStatus))
            return kFileOpSourceMissing;
        if (m_request.skipLinks && fs::is_symlink(sourceStatus)) {
            m_result.skipped.push_back(source.string());
            return kFileOpOk;
        }
        const bool sourceFolder = fs::is_directory(sourceStatus);
        const fs::file_status targetStatus = fs::symlink_status(target, ec);
        const bool same = SameItem(source, target, targetStatus);
        if (sourceFolder && !same && IsWithin(target, source))
            return kFileOpDestinationInsideSource;
        bool replacing = false;
        if (same) {
            if (move)
                return kFileOpSameFile;
            // A copy onto itself always gets a new name.
            target = Renamed(target);
        } else if (fs::exists(targetStatus)) {
            const bool targetFolder = fs::is_directory(targetStatus);
            if (sourceFolder && targetFolder)
                return MergeFolder(source, target);
            if (sourceFolder != targetFolder)
                return kFileOpTargetExists;
            if (m_request.flags & FOF_RENAMEONCOLLISION) {
                target = Renamed(target);
            } else {
                switch (ConfirmReplace(source, target)) {
                    case FileOpAnswer::No:
                        m_result.anyAborted = true;
                        m_result.declined.push_back(source.string());
                        return kFileOpOk;
                    case FileOpAnswer::Cancel:
                        return kFileOpCancelled;
                    default:
                        replacing = true;
                        break;
                }
            }
        }
        if (target.parent_path() != m_madeFolder) {
            fs::create_directories(target.parent_path(), ec);
            m_madeFolder = target.parent_path();
        }
        // Renamed whole, a folder would take its links along: it goes item by item then.
        if (move && sourceFolder && m_request.skipLinks && HoldsLinks(source)) {
            fs::create_directory(target, ec);
            return ec ? kFileOpFailed : MergeFolder(source, target);
        }
        if (move && MoveInPlace(source, target))
            return kFileOpOk;
        // Another file system: the sources go only after every copy is on the disk and
        // checked, and nothing of an item whose copy failed is removed.
        std::vector<CMovedSource> copied;
        if (!CopyItem(source, target, copied, replacing))
            return kFileOpFailed;
        if (move) {
            m_moved.insert(m_moved.end(), copied.begin(), copied.end());
            m_syncFolders.push_back(target.parent_path());
        }
        return kFileOpOk;
    }

    // The sources of the moves that copied, once their copies are durable and as large as
    // they: a failed flush removes none. Folders go only when empty, so whatever was skipped
    // stays where it was.
    int RemoveMovedSources(int code) {
        std::vector<dev_t> synced;
        for (const fs::path& folder : m_syncFolders) {
            struct stat status {};
            if (stat(folder.c_str(), &status) == 0 &&
                std::find(synced.begin(), synced.end(), status.st_dev) != synced.end())
                continue;
            if (!SyncFileSystemOf(folder)) {
                NoteCause(errno);
                return code == kFileOpOk ? kFileOpFailed : code;
            }
            synced.push_back(status.st_dev);
        }
        bool failed = false;
        for (const CMovedSource& moved : m_moved) {
            std::error_code ec;
            if (moved.folder) {
                fs::remove(moved.source, ec);
                continue;
            }
            if (!SameSize(moved.source, moved.target) || !fs::remove(moved.source, ec))
                failed = true;
        }
        m_moved.clear();
        m_syncFolders.clear();
        return failed && code == kFileOpOk ? kFileOpFailed : code;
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
        // A new name is free only once the copies waiting for theirs have them.
        NameWrittenCopies(true);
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
            m_moved.push_back({source, target, true});  // stays when items were kept
        return kFileOpOk;
    }

    bool MoveInPlace(const fs::path& source, const fs::path& target) {
        std::error_code ec;
        fs::rename(source, target, ec);
        return !ec;  // another file system: copy, then remove
    }

    // Copies a file, link or folder tree; `copied` receives what was copied, each folder
    // after its contents. Special files are skipped and named, never a reason to stop.
    // `replacing`: the target is a file the user agreed to replace.
    bool CopyItem(const fs::path& source, const fs::path& target, std::vector<CMovedSource>& copied,
                  bool replacing) {
        if (m_namingFailed)
            return false;
        struct stat seen {};
        if (lstat(source.c_str(), &seen) != 0) {
            NoteCause(errno);
            return false;
        }
        if (m_request.skipLinks && S_ISLNK(seen.st_mode)) {
            m_result.skipped.push_back(source.string());
            return true;
        }
        if (!S_ISDIR(seen.st_mode)) {
            switch (CopyOneFile(source, seen, target, replacing)) {
                case CopyStatus::kSkipped:
                    m_result.skipped.push_back(source.string());
                    return true;
                case CopyStatus::kCopied:
                    copied.push_back({source, target, false});
                    return true;
                default:
                    NoteCause(errno);
                    return false;
            }
        }
        std::error_code ec;
        fs::create_directory(target, ec);
        if (ec) {
            NoteCause(ec.value());
            return false;
        }
        fs::directory_iterator entries(source, ec);
        for (; !ec && entries != fs::directory_iterator(); entries.increment(ec))
            if (!CopyItem(entries->path(), target / entries->path().filename(), copied, false))
                return false;
        if (ec)
            return false;
        copied.push_back({source, target, true});
        return true;
    }

    // Copies one file whose lstat is `seen`. A new name gets a file without a name, handed to
    // the flush queue while the next file is written and linked once on the disk (in the order
    // the copies were made); a file the user agreed to replace, or a file system without unnamed
    // files, a scratch file renamed over the target. A copy counts only when it holds as many
    // bytes as the source had; a copy waiting for its name counts until its naming fails, which
    // stops the operation at the next file.
    CopyStatus CopyOneFile(const fs::path& source, const struct stat& seen, const fs::path& target, bool replacing) {
        if (IsSpecialFile(seen))
            return CopyStatus::kSkipped;
        if (S_ISLNK(seen.st_mode)) {
            std::error_code ec;
            fs::remove(target, ec);
            fs::copy_symlink(source, target, ec);
            errno = ec.value();
            return ec ? CopyStatus::kFailed : CopyStatus::kCopied;
        }
        // Without waiting: a pipe put in the source's place since must not hang the copy.
        const int from = open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (from < 0)
            return CopyStatus::kFailed;
        struct stat status {};
        if (fstat(from, &status) != 0 || !S_ISREG(status.st_mode)) {
            close(from);
            return CopyStatus::kFailed;
        }
        UnnamedCopy failure = UnnamedCopy::kNotHere;
        const int to = replacing ? -1 : WriteUnnamedCopy(from, status, target, failure);
        if (to >= 0) {
            m_written.push_back({m_itemIndex, from, status, target, to});
            m_flushes.Hand(to);
            return NameWrittenCopies(false) ? CopyStatus::kCopied : CopyStatus::kFailed;
        }
        const bool ok = failure == UnnamedCopy::kNotHere && CopyThroughScratchName(from, status, target);
        close(from);
        return ok ? CopyStatus::kCopied : CopyStatus::kFailed;
    }

    // Names the written copies whose flushes came through, oldest first: with `all`, every one,
    // waiting for their flushes; else those already flushed, waiting only while more than
    // kCopiesAhead wait. A copy the file system will not link is copied again under a scratch
    // name. False once a naming failed: the copies written after it are dropped unnamed.
    bool NameWrittenCopies(bool all) {
        while (!m_written.empty() && !m_namingFailed) {
            const std::optional<int> flushError = m_flushes.TakeOldest(all || m_written.size() > kCopiesAhead);
            if (!flushError)
                break;
            const CWrittenCopy copy = m_written.front();
            m_written.pop_front();
            UnnamedCopy named = NameWrittenCopy(copy.to, *flushError, copy.target);
            if (named == UnnamedCopy::kNotHere)
                named = CopyThroughScratchName(copy.from, copy.status, copy.target) ? UnnamedCopy::kNamed
                                                                                    : UnnamedCopy::kFailed;
            if (named != UnnamedCopy::kNamed)
                NoteCause(errno);
            close(copy.from);
            m_namingFailed = named != UnnamedCopy::kNamed;
        }
        if (m_namingFailed)
            DropWrittenCopies();
        return !m_namingFailed;
    }

    // The operation's end: every written copy takes its name first. A naming that fails turns
    // a success into a failure.
    int NameEveryWrittenCopy(int code) {
        const bool named = NameWrittenCopies(true);
        return !named && code == kFileOpOk ? kFileOpFailed : code;
    }

    // Closes the written copies without naming them, each once its flush is over (the flush
    // queue holds its descriptor until then): nothing of them is left.
    void DropWrittenCopies() {
        for (; !m_written.empty(); m_written.pop_front()) {
            m_flushes.TakeOldest(true);
            close(m_written.front().to);
            close(m_written.front().from);
        }
    }

    bool AwaitsName(const fs::path& target) const {
        return std::any_of(m_written.begin(), m_written.end(),
                           [&](const CWrittenCopy& copy) { return copy.target == target; });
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
    std::vector<CMovedSource> m_moved;    // copied by moves, removed at the end
    std::vector<fs::path> m_syncFolders;  // where those copies lie
    fs::path m_madeFolder;                // the last target folder made sure of

    // A copy written without a name, waiting for its flush before it takes its target's name;
    // its source stays open for a copy under a scratch name should the link fail.
    struct CWrittenCopy {
        size_t item;  // the operation's item it belongs to
        int from;
        struct stat status;  // the source's, as it was copied
        fs::path target;
        int to;
    };
    // How many written copies may wait for their flushes while the next ones are written.
    static constexpr size_t kCopiesAhead = 8;
    std::deque<CWrittenCopy> m_written;  // oldest first, as handed to m_flushes
    bool m_namingFailed = false;
    std::string m_item;      // the item reached, as reported
    size_t m_itemIndex = 0;  // and its place among the sources
    // Declared after m_written: destroyed first, it waits for every flush it was handed.
    FlushQueue m_flushes;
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
