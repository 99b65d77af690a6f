#pragma once
// The ZIP layer every output that writes an archive goes through (the album archive "$$$tmp",
// the e-mail album, the screen saver package, the backups). A source is named relative to a
// base folder the caller gives, and that relative path, with "/", is the entry's name: callers
// choose entry names without changing the process's current folder, which worker threads must
// never do. An entry of the same name is replaced, after a question when the caller asks for
// one; names that differ only in case are different files and different entries.

#include "core/formats/ZipWriter.h"

#include <functional>
#include <string>

// How the writer reaches the user interface and the log; every hook is optional.
struct ZipArchiveHooks {
    // Told each file before it is added (the "Processing!" dialog steps its bar).
    std::function<void(const std::string& path)> progressStep;
    // The replace question; answers true for Yes. Without it the answer is Yes.
    std::function<bool(const std::string& text, const std::string& caption)> askYesNo;
    // One line for the suite's log.
    std::function<void(const std::string& line)> log;
};

class CZipArchiveWriter {
public:
    explicit CZipArchiveWriter(ZipArchiveHooks hooks = {});

    // Adds one file or folder tree, baseFolder/source, to the archive (created when there is no
    // file at archivePath) and writes the archive. 0 on success, -1 on failure: an empty source
    // (it never means "everything under the base folder"), a source outside the base folder or
    // missing, an archive that cannot be opened or written, a file that was not added.
    int WriteZipArchive(const std::string& archivePath, const std::string& baseFolder,
                        const std::string& source, int level, bool askBeforeReplacing);

    // The same as several steps, so that many sources reach one archive with one write of it
    // (libzip rewrites the whole archive each time it is closed).
    bool OpenArchive(const std::string& archivePath);
    int AddToArchive(const std::string& baseFolder, const std::string& source, int level,
                     bool askBeforeReplacing);
    bool CloseArchive();
    // Entries added from now on are encrypted with the password (AES-256); false when the ZIP
    // library cannot do that, and then nothing may be added in the clear in its place.
    bool SetEntryPassword(const std::string& password);

    // Adds the files of baseFolder/folder, then its sub-folders, each under its path relative to
    // baseFolder. Files that fail are left out without a report.
    void ZipAddFolder(const std::string& baseFolder, const std::string& folder, CZipWriter& archive,
                      int level, bool askBeforeReplacing);
    // 1 when baseFolder/file was added under the name file, 0 when not (missing, declined
    // replacement, failed add).
    int ZipAddFile(const std::string& baseFolder, const std::string& file, CZipWriter& archive,
                   int level, bool askBeforeReplacing);

private:
    bool MayReplace(const std::string& entryName, CZipWriter& archive, bool askBeforeReplacing);
    void Log(const std::string& line) const;

    ZipArchiveHooks m_hooks;
    CZipWriter m_archive;
    std::string m_archivePath;
    bool m_createdNew = false;
};

// 1 when the archive holds an entry of exactly that name ("/" and "\" alike).
int ZipHasEntry(const std::string& name, const CZipWriter& archive);

// The replace question's text for a path (every output asks it so), and its caption, both in
// the user's language.
std::string ZipReplaceQuestion(const std::string& path);
std::string ZipReplaceCaption();
