#pragma once
// One file operation of the organizer over growing source and target lists, with the
// file manager's questions shown as the program's own message boxes, and the copy or move
// of a list of files into a folder. The files are handled on a worker while the window
// paints and the user's input is held.

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ShellFileOperation.h"
#include "platform/wintypes.h"

#include <sys/stat.h>

class QWidget;

// A target that is there once its item is done, with its status as the worker saw it then.
struct ArrivedItem {
    std::string target;
    struct stat status {};
};

class CShellFileOperation {
public:
    CShellFileOperation() = default;

    // Owner of the questions and the progress window.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    void SetFlags(platform::FILEOP_FLAGS flags) { m_flags = flags; }
    // Links, given or inside folders, are skipped and named with the special files.
    void SetSkipLinks(bool skip) { m_skipLinks = skip; }
    // Called on the GUI thread as the operation goes, with how many items are done (a tenth
    // of a second apart at most), and once more at its end with all of them.
    void SetOnProgress(std::function<void(size_t done)> onProgress) { m_onProgress = std::move(onProgress); }
    // Called on the GUI thread with the targets of the items done since its last call that are
    // there (the status call made on the worker), with the progress and once more at the end.
    void SetOnArrivals(std::function<void(const std::vector<ArrivedItem>&)> onArrivals) {
        m_onArrivals = std::move(onArrivals);
    }
    // Appends the path to the targets (flag set) or the sources.
    void AddFile(bool target, const std::string& path);

    // Each runs the operation over the lists and answers its result (0 is success).
    int Copy();
    int Move();
    int Delete();
    int Rename();

    // Whether the user cancelled or declined any item of the last operation.
    bool AnyOperationsAborted() const { return m_anyAborted; }
    // Sources of the last operation the user declined to put over an existing file.
    const std::vector<std::string>& DeclinedSources() const { return m_declined; }
    // Special files (pipes, devices), and links when skipped, the last operation met and left
    // alone.
    const std::vector<std::string>& SkippedItems() const { return m_skipped; }

    // The system's reason (an errno value) for the step that stopped the last operation; 0 when
    // it was not stopped by one.
    int FailureCause() const { return m_failureCause; }

    // Old name, new name, old name, new name ... of the targets that got a new name in the
    // last operation; the pairs are handed out once.
    void GetNameMappings(std::vector<std::string>& names);

    // Replaces the message boxes and the progress window, for every later operation
    // (nullptr restores them). Tests answer the questions with it.
    static void SetAskerOverride(platform::FileOpAsker asker);
    // How long an operation runs before its progress window may come up (half a second),
    // for every later operation.
    static void SetProgressShowDelay(std::chrono::milliseconds delay);

private:
    int Run(unsigned function);

    QWidget* m_owner = nullptr;
    platform::FILEOP_FLAGS m_flags = 0;
    bool m_skipLinks = false;
    std::function<void(size_t)> m_onProgress;
    std::function<void(const std::vector<ArrivedItem>&)> m_onArrivals;
    std::vector<std::string> m_sources;
    std::vector<std::string> m_targets;
    bool m_anyAborted = false;
    std::vector<std::string> m_declined;
    std::vector<std::string> m_skipped;
    std::vector<std::pair<std::string, std::string>> m_mappings;
    int m_failureCause = 0;
};

// Copies (copy set) or moves the paths that still exist into the folder, each under its own
// name, in one operation. Answers 1 when every item was done, 0 when the list is empty, the
// operation failed or the user cancelled or declined any of it.
BOOL TransferFilesToFolder(QWidget* owner, const std::vector<std::string>& paths,
                           const std::string& folder, bool copy);

// The file name after the last separator ("/" or "\").
std::string GetFileNamePart(const std::string& path);
