#include "protector/SpentForms.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include "core/files/FileUtils.h"
#include "platform/MarkedNameLog.h"
#include "platform/ReplacementFile.h"
#include "protector/EjpNames.h"
#include "protector/WalkFlush.h"

namespace {

// How many kept forms are removed at once at the walk's end: beyond a few the disk sets the pace.
constexpr size_t kMostRemovers = 8;

// Only a file that is nothing but this photo may be written over: a second link would show the
// next photo's bytes under another name, another owner's file or one with attributes (labels,
// access lists, where it came from) would hand those on to the next photo's file.
bool MayBeWrittenOver(int fd, uint64_t& size) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 ||
        info.st_uid != ::geteuid())
        return false;
    if (::flistxattr(fd, nullptr, 0) != 0)
        return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

CSpentForms::CSpentForms(size_t mostKept, uint64_t nameKey) : m_mostKept(mostKept), m_nameKey(nameKey) {}

CSpentForms::~CSpentForms() { RemoveAll(); }

bool CSpentForms::Retire(const std::string& oldForm, const std::string& namedAfter) {
    bool room = false;
    {
        std::lock_guard lock(m_mutex);
        room = m_kept.size() < m_mostKept;
    }
    const int fd = room ? ::open(oldForm.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
    uint64_t size = 0;
    if (fd >= 0 && MayBeWrittenOver(fd, size)) {
        // A hidden name the leftover clean-up knows by the walk's mark, beside the new form. The
        // old form takes it itself: an empty file made first to hold the name would be one more
        // file made and removed for each photo, in the folder every worker writes in.
        const std::filesystem::path path(oldForm);
        std::string hidden;
        if (platform::RenameUnderMarkedName(
                oldForm, path.parent_path().string(),
                WalkHiddenPrefix(std::filesystem::path(namedAfter).filename().string()), hidden, m_nameKey) == 0) {
            std::lock_guard lock(m_mutex);
            m_kept.push_back({hidden, fd, size, ++m_retirements});
            return true;
        }
    }
    if (fd >= 0)
        ::close(fd);
    return RemoveFileNormal(oldForm) == 0;
}

CSpentForms::Reused CSpentForms::Reuse(platform::ReplacementFile& target, uint64_t bytes, unsigned mode) {
    Kept chosen;
    {
        std::lock_guard lock(m_mutex);
        if (m_kept.empty())
            return Reused::None;
        // The smallest that holds the new form, else the largest: the fewest blocks freed or
        // newly found.
        size_t best = 0;
        for (size_t i = 1; i < m_kept.size(); ++i) {
            const uint64_t size = m_kept[i].size, bestSize = m_kept[best].size;
            const bool fits = size >= bytes, bestFits = bestSize >= bytes;
            if (fits != bestFits ? fits : (fits ? size < bestSize : size > bestSize))
                best = i;
        }
        chosen = std::move(m_kept[best]);
        m_kept.erase(m_kept.begin() + static_cast<std::ptrdiff_t>(best));
    }
    // Cut to the new form's size now, while none of its pages wait for the disk (cut after the
    // writing, the system first writes out the pages beyond the cut): a longer old form would
    // keep its last bytes after the new form's end. And cut before it takes the target's hidden
    // name: a hidden form is then never longer than the photo it is written for, by which the
    // start's clean-up tells it from a photo's only copy.
    if (!MakeRetirementDurable(chosen) ||
        (chosen.size > bytes && ::ftruncate(chosen.fd, static_cast<off_t>(bytes)) != 0) ||
        ::fchmod(chosen.fd, mode & 07777) != 0 ||
        std::rename(chosen.path.c_str(), target.TemporaryPath().c_str()) != 0) {
        ::close(chosen.fd);
        ::unlink(chosen.path.c_str());
        return Reused::None;
    }
    // From here the hidden name holds the old form: the target's descriptor must follow it, or
    // the target is given up (its hidden file, now the old form, is removed with it).
    const int fd = target.Descriptor();
    const bool swapped = ::dup2(chosen.fd, fd) == fd;
    ::close(chosen.fd);
    if (!swapped || ::lseek(fd, 0, SEEK_SET) != 0)
        return Reused::Failed;
    return Reused::Taken;
}

bool CSpentForms::MakeRetirementDurable(const Kept& form) {
    // The old form's photo must be safe under its new name on the disk before its old blocks
    // change: a power cut would otherwise find the old name still there with other bytes in it.
    // One flush of a folder covers every retirement there before it began, so workers reusing
    // forms of the same folder at once mostly find theirs covered already.
    const std::string folder = FolderOf(form.path);
    uint64_t covered = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_flushedThrough[folder] >= form.retired)
            return true;
        covered = m_retirements;
    }
    if (!FlushWalkFolder(folder))
        return false;
    std::lock_guard lock(m_mutex);
    uint64_t& flushed = m_flushedThrough[folder];
    flushed = std::max(flushed, covered);
    return true;
}

void CSpentForms::RemoveAll() {
    std::vector<Kept> kept;
    {
        std::lock_guard lock(m_mutex);
        kept.swap(m_kept);
    }
    // On a disk told of every freed block, each removal waits while the disk hears of a photo's
    // worth of blocks, and a walk ends with about one kept form per worker: removed one after
    // the other they held up the end of a 1 GiB walk by a third of a second; side by side the
    // disk takes them together. The calling thread removes its share too, so every form goes
    // even when no helper can be started.
    std::atomic<size_t> next{0};
    const auto removeForms = [&kept, &next] {
        for (size_t i = next++; i < kept.size(); i = next++) {
            ::close(kept[i].fd);
            ::unlink(kept[i].path.c_str());
        }
    };
    std::vector<std::thread> helpers;
    const size_t wanted = kept.empty() ? 0 : std::min(kept.size(), kMostRemovers) - 1;
    try {
        while (helpers.size() < wanted)
            helpers.emplace_back(removeForms);
    } catch (const std::system_error&) {
        // Fewer helpers: the forms left are shared among those there are.
    }
    removeForms();
    for (std::thread& helper : helpers)
        helper.join();
}
