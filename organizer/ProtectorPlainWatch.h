#pragma once
// Watches the locked Photo Protector folder for plain photos put into it while the program runs
// (copied in by a file manager, say): they would stay in the clear until the next start. Once
// the folder has been quiet for a moment it is looked at on a worker, and the photos found plain
// that were not told before are handed to `tell` (which asks to log in and lock them).

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "organizer/FolderChanges.h"

class CProtectorPlainWatch {
public:
    using Locked = std::function<bool()>;
    using Tell = std::function<void(const std::vector<std::string>& plain)>;
    CProtectorPlainWatch(Locked locked, Tell tell);
    ~CProtectorPlainWatch();
    CProtectorPlainWatch(const CProtectorPlainWatch&) = delete;
    CProtectorPlainWatch& operator=(const CProtectorPlainWatch&) = delete;

    // The folder to watch from now on, with every folder inside it (links not followed).
    void Watch(const std::string& folder);
    // Looks at the folder now (on a worker; input is held meanwhile).
    void Check();

private:
    Locked m_locked;
    Tell m_tell;
    std::string m_folder;
    std::set<std::string> m_told;  // plain photos the user was told of
    bool m_checking = false;
    CFolderChanges m_changes;
};
