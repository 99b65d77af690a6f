#pragma once
// Whether a folder of the tree is an album: it directly holds a file its album picture stands
// for, a photo or album page in the photo folders, a music file in the music folders. The tree
// asks for its folders on a worker, so that an album of thousands of photos never holds up the
// user interface, and each answer looks at a folder's entries only up to the first such file.

#include "core/files/FolderListing.h"
#include "core/ui/BackgroundHandOff.h"
#include "core/ui/HandOffList.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>
#include <string>
#include <utility>
#include <vector>

// Asks `next` for the folder's entries until one is such a file.
bool HoldsAlbumFiles(const std::function<bool(FolderEntry&)>& next, int category);
bool HoldsAlbumFiles(const std::string& folder, int category);

// The questions of one GUI-thread object (its member), answered in the order asked, on one
// worker of its own that runs niced. The GUI thread never waits for it, nor frees what it
// allocated (core/ui/BackgroundHandOff.h): on a busy desktop it may be kept off its core for long.
class CAlbumFolderChecks {
public:
    using Check = std::function<bool(const std::string& folder, int category)>;
    using Answers = std::vector<std::pair<std::string, bool>>;  // folder, whether it is an album

    // `deliver` runs on the thread of `context` with each batch of answers.
    CAlbumFolderChecks(QObject& context, std::function<void(const Answers&)> deliver);
    // Stops the worker after the folder it is looking at and waits for it.
    ~CAlbumFolderChecks();
    CAlbumFolderChecks(const CAlbumFolderChecks&) = delete;
    CAlbumFolderChecks& operator=(const CAlbumFolderChecks&) = delete;

    // The question is asked with the others of this turn of the event loop.
    void Ask(const std::string& folder, int category);
    // For tests: what answers the questions asked from now on.
    void SetCheck(Check check) { m_check = std::move(check); }

private:
    struct Batch {
        std::vector<std::pair<std::string, int>> questions;
        Check check;
    };
    // Hands this turn's questions to the worker, starting it with the first.
    void HandOverBatch();
    void Work();

    QObject& m_context;
    Check m_check;
    std::vector<std::pair<std::string, int>> m_waiting;
    bool m_handOverAsked = false;
    CHandOffList<Batch> m_batches;
    // Counts the batches handed over: the worker with nothing to do waits for it to change.
    std::atomic<uint32_t> m_wakeups{0};
    std::atomic<bool> m_stop{false};
    CBackgroundHandOff<Answers> m_answers;
    std::thread m_worker;
};
