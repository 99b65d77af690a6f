#pragma once
// Folder guards: while the organizer is shown, each working folder (Photo Organizer, Background
// Music, Photo Protector) holds a hidden guard file that this process keeps open.
//
// On Windows an open file with deny-write sharing stops other programs from deleting or renaming
// its folder. Linux has no such rule: a folder whose file is open can still be deleted or renamed.
// Here the guard is a hidden ".desktop.ini" kept open under a shared flock(); a second guard of
// the same folder (this process or another instance) cannot take the file while the first holds
// it, which keeps the "one working guard per folder" rule. It does not stop a file manager.

#include <functional>
#include <string>
#include <vector>

class CFolderGuard {
public:
    // Dot-named, so file managers and our own lists treat it as hidden.
    static constexpr const char* kGuardFileName = ".desktop.ini";
    using LogFunction = std::function<void(const std::string&)>;

    // Guard failures are only written to the log (the suite's log file unless `log` is given).
    explicit CFolderGuard(LogFunction log = {});
    ~CFolderGuard();
    CFolderGuard(const CFolderGuard&) = delete;
    CFolderGuard& operator=(const CFolderGuard&) = delete;

    // on: guards each folder in order; off: releases every guard (the folders are not needed).
    void SetFolderGuard(bool on, const std::vector<std::string>& folders = {});
    void GuardFolder(const std::string& folder);
    // Guards again each of the folders that is there but no longer holds the guard file kept
    // open here (the folder came back after it went, or the file was deleted). A folder that
    // is not there is left alone: it is not made again here.
    void Renew(const std::vector<std::string>& folders);

    size_t GuardCount() const { return m_GuardFiles.size(); }

private:
    struct GuardFile {
        int fd;
        std::string path;
    };
    void Release(const GuardFile& guard);
    // Whether the guard file held open is the one in its folder now.
    static bool InPlace(const GuardFile& guard);
    void Log(const std::string& text) const;

    LogFunction m_log;
    std::vector<GuardFile> m_GuardFiles;
};
