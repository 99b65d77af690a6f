/*
 * Answers, on one background thread, whether folders hold files of a category. Ask collects
 * questions on the context object's thread, and a single queued call hands the collected batch to
 * m_batches and wakes the worker. The worker runs each batch's check and hands the answers to
 * m_answers. The thread starts with the first batch and runs until destruction, sleeping on the
 * wakeup counter when no batch waits. The destructor stops it, and the folder being checked is
 * finished while later ones are skipped and their answers dropped.
 */
#include "organizer/AlbumFolderChecks.h"

#include "core/files/PathUtils.h"
#include "platform/CaseFold.h"
#include "platform/ThreadPriority.h"

#include <initializer_list>

namespace {

// Category 2 selects the audio extensions; every other value selects the picture ones.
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
    : m_context(context),
      m_check([](const std::string& folder, int category) { return HoldsAlbumFiles(folder, category); }),
      m_answers(std::move(deliver)) {}

CAlbumFolderChecks::~CAlbumFolderChecks() {
    // Bumping the count wakes a worker blocked in wait(seen); setting m_stop first makes it leave
    // instead of looking again.
    m_stop = true;
    m_wakeups.fetch_add(1);
    m_wakeups.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void CAlbumFolderChecks::Ask(const std::string& folder, int category) {
    // Files arriving in batches ask for their folder once a batch, all in one turn.
    if (!m_waiting.empty() && m_waiting.back() == std::pair(folder, category))
        return;
    m_waiting.emplace_back(folder, category);
    // There is one queued hand-over at a time: questions asked before it runs join the same batch.
    if (m_handOverAsked)
        return;
    m_handOverAsked = true;
    QMetaObject::invokeMethod(&m_context, [this] {
        m_handOverAsked = false;
        HandOverBatch();
    }, Qt::QueuedConnection);
}

void CAlbumFolderChecks::HandOverBatch() {
    // The batch carries the check with it, so the worker never reads m_check.
    m_batches.Push({std::exchange(m_waiting, {}), m_check});
    if (!m_worker.joinable())
        m_worker = std::thread([this] { Work(); });
    m_wakeups.fetch_add(1);
    m_wakeups.notify_all();
}

void CAlbumFolderChecks::Work() {
    // An album of thousands of photos is looked through while the tree is scrolled.
    platform::LowerThisThreadForBackgroundWork();
    for (;;) {
        // Read before the look: a batch handed over after it changes the count after it.
        const uint32_t seen = m_wakeups.load();
        CHandOffList<Batch>::Node* const batches = m_batches.TakeAll();
        for (CHandOffList<Batch>::Node* batch = batches; batch && !m_stop; batch = batch->next) {
            Answers answers;
            for (const auto& [folder, category] : batch->value.questions) {
                if (m_stop)
                    break;
                answers.emplace_back(folder, batch->value.check(folder, category));
            }
            if (!m_stop)
                m_answers.Give(std::move(answers));
        }
        CHandOffList<Batch>::Free(batches);
        if (m_stop)
            return;
        // Only a round that found no batch frees spent answers and sleeps; a busy round goes round
        // again at once.
        if (!batches) {
            m_answers.FreeSpent();
            m_wakeups.wait(seen);
        }
    }
}
