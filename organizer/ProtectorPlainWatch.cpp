#include "organizer/ProtectorPlainWatch.h"

#include <QThread>

#include <filesystem>

#include "core/ui/InputHold.h"
#include "core/ui/WorkerRun.h"
#include "protector/ProtectorLeftovers.h"

namespace {

// A copy of many photos is a long burst of changes: look once it has been quiet this long.
constexpr int kQuietMs = 1000;

// The folder and every folder below it; links are not followed.
std::vector<std::string> FolderTree(const std::string& folder) {
    std::vector<std::string> folders{folder};
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            folders.push_back(it->path().string());
    return folders;
}

}  // namespace

CProtectorPlainWatch::CProtectorPlainWatch(Locked locked, Tell tell)
    : m_locked(std::move(locked)),
      m_tell(std::move(tell)),
      m_changes([this] { Check(); }, kQuietMs, CFolderChanges::Burst::kLookWhenQuiet) {}

CProtectorPlainWatch::~CProtectorPlainWatch() = default;

void CProtectorPlainWatch::Watch(const std::string& folder) {
    if (folder == m_folder)
        return;
    m_folder = folder;
    m_told.clear();
    m_changes.WatchOnly(FolderTree(folder));
}

void CProtectorPlainWatch::Check() {
    if (m_folder.empty() || m_checking)
        return;
    if (!m_locked()) {
        m_told.clear();
        return;
    }
    // A walk, a dialog or a job runs: its own changes are no news, look once it is over.
    if (QThread::currentThread()->loopLevel() > 1) {
        m_changes.LookIn(kQuietMs);
        return;
    }
    m_checking = true;
    std::vector<std::string> plain, folders;
    {
        // A login started meanwhile would change what the look finds.
        CInputHold hold;
        const std::string folder = m_folder;
        RunOnWorker([&] {
            plain = FindPlainProtectableFiles(folder);
            folders = FolderTree(folder);
        });
    }
    m_checking = false;
    // Albums copied in are watched from now on.
    m_changes.WatchOnly(folders);
    bool news = false;
    for (const std::string& path : plain) news = m_told.insert(path).second || news;
    if (news && m_locked())
        m_tell(plain);
}
