#pragma once
// The organizer's side of the hand-over from other programs: the file manager's "Copy to ..."
// actions leave lists of paths in the shared registry key (cpline, encline, musicline) and a
// second start of ZELapp leaves its command line (cmdline). A timer polls the key; each value
// is taken (read and deleted in one step, so a value written meanwhile is never lost), checked,
// and its files are copied into the matching working folder.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the poll does with what it takes; the organizer view fills it with its own actions.
struct HandOverActions {
    // Takes the value of the shared key; nothing when there is none. Default: the registry.
    std::function<std::optional<std::string>(const std::string& name)> take;
    std::function<bool()> loggedIn;
    std::string organizerDir, protectorDir, musicDir;
    // Copies the paths into the folder, telling the user of any failure; true when all arrived.
    std::function<bool(const std::vector<std::string>& paths, const std::string& folder)> copy;
    // Shows a warning with the text (already looked up).
    std::function<void(const std::string& text)> warn;
    std::function<void()> showWindow;
    std::function<void()> ejpDropHint;
    // The tree and the file list show the folders' new contents.
    std::function<void()> refresh;
};

class CShellHandOver {
public:
    // Longer values are no path lists a shell menu makes; they are taken and dropped (logged)
    // so that they do not sit in the key for ever.
    static constexpr size_t kMaxValueBytes = 1 << 20;

    explicit CShellHandOver(HandOverActions actions);

    // One poll. A poll that starts while another runs (a copy's progress window or a message
    // box runs a modal loop in which the timer fires) returns at once: the next timer tick
    // takes what arrived meanwhile.
    void PollShellCommands();
    bool IsPolling() const { return m_polling; }

    // The value as text when it exists and is not empty, deleted from the key in the same step.
    static std::optional<std::string> TakeControlValue(const std::string& name);

    // True when every path (folders searched, hidden files passed over) is an .ejp file or a
    // folder's "qiv_set.dat"; missing paths are skipped.
    static bool AllEncryptedFiles(const std::vector<std::string>& paths);

private:
    std::optional<std::string> Take(const std::string& name);
    // The list's accepted paths, warning about refused ones; nothing when none remain.
    std::optional<std::vector<std::string>> AcceptedPaths(const std::string& list);

    HandOverActions m_actions;
    bool m_polling = false;
};
