#include "organizer/AlbumFolderChecks.h"

#include "core/files/PathUtils.h"
#include "platform/CaseFold.h"
#include "platform/ThreadPriority.h"

#include <initializer_list>

namespace {

constexpr int kMusicCategory = 2;

bool HasExtension(const std::string& name, std::initializer_list<const char*> extensions) {
    const std::string ext = platform::FoldCase(GetFileExtension(name));
    for (const char* wanted : extensions)
        if (ext == wanted)
            return true;
    return false;
}

bool IsAlbumFile(const FolderEntry& entry, int category) {
    if (entry.kind != EntryKind::File)
        return false;
    return category == kMusicCategory ? HasExtension(entry.name, {".wma", ".mp3", ".mid", ".wav"})
                                      : HasExtension(entry.name, {".jpeg", ".jpg", ".x9k", ".tif", ".tiff"});
}

}  // namespace

bool HoldsAlbumFiles(const std::function<bool(FolderEntry&)>& next, int category) {
    FolderEntry entry;
    while (next(entry))
        if (IsAlbumFile(entry, category))
            return true;
    return false;
}

bool HoldsAlbumFiles(const std::string& folder, int category) {
    CFolderReader reader(folder);
    return HoldsAlbumFiles([&reader](FolderEntry& entry) { return reader.Next(entry); }, category);
}

CAlbumFolderChecks::CAlbumFolderChecks(QObject& context, std::function<void(const Answers&)> deliver)
    : m_context(context), m_deliver(std::move(deliver)),
      m_check([](const std::string& folder, int category) { return HoldsAlbumFiles(folder, category); }) {}

CAlbumFolderChecks::~CAlbumFolderChecks() {
    m_stop->store(true);
    if (m_running.valid())
        m_running.wait();
}

void CAlbumFolderChecks::Ask(const std::string& folder, int category) {
    m_waiting.emplace_back(folder, category);
    if (m_startAsked)
        return;
    m_startAsked = true;
    QMetaObject::invokeMethod(&m_context, [this] {
        m_startAsked = false;
        StartNextBatch();
    }, Qt::QueuedConnection);
}

void CAlbumFolderChecks::StartNextBatch() {
    // One batch at a time: a later answer about a folder never arrives before an earlier one.
    if (m_busy || m_waiting.empty())
        return;
    m_busy = true;
    if (m_running.valid())
        m_running.wait();  // the last worker has delivered and is ending
    m_running = std::async(std::launch::async, [this, batch = std::exchange(m_waiting, {}), check = m_check,
                                                stop = m_stop] {
        // An album of thousands of photos is looked through while the tree is scrolled.
        platform::LowerThisThreadForBackgroundWork();
        Answers answers;
        for (const auto& [folder, category] : batch) {
            if (stop->load())
                return;
            answers.emplace_back(folder, check(folder, category));
        }
        QMetaObject::invokeMethod(&m_context, [this, answers = std::move(answers)] {
            m_busy = false;
            m_deliver(answers);
            StartNextBatch();
        }, Qt::QueuedConnection);
    });
}
