/*
 * Copies and counts whole folder trees, one level at a time. CopyFolderTree gives both paths
 * exactly one trailing '/', refuses a target that RelationToFolder finds to be the source or below
 * it, and hands the rest to CopyFolderContents. CopyFolderContents lists a level, makes each
 * sub-folder and recurses into it, and skips linked folders. Each file is checked again with
 * lstat, named to the step callback, then copied. A failure only clears the shared `complete`
 * result, so the walk goes on. CountFilesInFolder counts a level's files and adds their sizes
 * before it descends into the sub-folders.
 */
#include "core/files/FolderTree.h"

#include <sys/stat.h>

#include <QPointer>

#include <vector>

#include "core/files/FileCopy.h"
#include "core/files/FileIdentity.h"
#include "core/files/FileUtils.h"
#include "core/files/FolderListing.h"
#include "core/files/LogFile.h"
#include "core/files/PathUtils.h"
#include "platform/Messages.h"

namespace {

// Trailing slashes are trimmed first, and then exactly one '/' is added. Callers can therefore
// join names onto the result directly.
std::string WithSeparator(std::string folder) {
    TrimRightChars(folder, '/');
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// Why the entry is not copied: a link, or a pipe, socket or device, told from the file
// system's entry alone (never opened); null for a file to copy.
const char* WhyNotCopied(const std::string& path) {
    // A failed lstat also gives null, so the entry is still handed to the copy, which reports the
    // failure itself.
    struct stat status {};
    // Entries listed as File include links to files, and Other includes dangling links. This
    // second look tells those links apart from regular files.
    if (lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
        return nullptr;
    return S_ISLNK(status.st_mode) ? "links are not copied"
                                   : "pipes, sockets and devices are not copied";
}

// A link, or a pipe, socket or device: left where it is, logged, and named to the caller.
void Skip(const std::string& path, const char* why, std::vector<std::string>* skipped) {
    AppendLogLine("Skipped [%s]: %s", path.c_str(), why);
    if (skipped)
        skipped->push_back(path);
}

// Both folders end with '/'.
bool CopyFolderContents(const std::string& source, const std::string& target,
                        const FileStepCallback& onFileStep, std::vector<std::string>* skipped) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(source, entries))
        return false;
    bool complete = true;
    for (const FolderEntry& entry : entries) {
        const std::string from = source + entry.name;
        const std::string to = target + entry.name;
        switch (entry.kind) {
            case EntryKind::Folder:
                mkdir(to.c_str(), 0777);  // may fail while `target` is missing: files make it
                // The recursive call comes before `&& complete`, so an earlier failure never
                // short-circuits the copy of this sub-tree.
                complete = CopyFolderContents(from + "/", to + "/", onFileStep, skipped) && complete;
                break;
            case EntryKind::LinkedFolder:
                Skip(from, "links are not copied", skipped);
                break;
            case EntryKind::Other:
            case EntryKind::File:
                if (const char* why = WhyNotCopied(from)) {
                    Skip(from, why, skipped);
                    break;
                }
                // The callback is told only the entry's name, and it hears it before the copy
                // starts.
                if (onFileStep)
                    onFileStep(entry.name);
                // Same order as above: the file is copied even when `complete` is already false.
                complete = CopyFileAsk(from, to, true) && complete;
                break;
        }
    }
    return complete;
}

}  // namespace

FileStepCallback ProgressStepTo(QObject* window) {
    // The QPointer goes null once the window is destroyed, so steps sent after that are dropped.
    return [target = QPointer<QObject>(window)](const std::string& fileName) {
        if (!target)
            return;
        platform::SendUserMessage(target, UM_PROGRESS_STEP, 0,
                                  reinterpret_cast<LPARAM>(fileName.c_str()));
    };
}

bool CopyFolderTree(const std::string& source, const std::string& target,
                    const FileStepCallback& onFileStep, std::vector<std::string>* skipped) {
    const std::string from = WithSeparator(source);
    const std::string to = WithSeparator(target);
    // The target is compared against the source, so Below means the target lies inside the source.
    switch (RelationToFolder(to, from)) {
        case FolderRelation::Same:
            // Nothing is copied here; the answer comes only from this check of the source.
            return FileAttrKind(from) == 1;  // every file is already where it should be
        case FolderRelation::Below:
            AppendLogLine("Can't copy father[%s] to the sub[%s]", source.c_str(), target.c_str());
            return false;
        case FolderRelation::Elsewhere:
            break;
    }
    return CopyFolderContents(from, to, onFileStep, skipped);
}

int CountFilesInFolder(const std::string& folder, uint64_t& byteTotal) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries))
        return 0;
    // ListFolder takes the folder as given, so the prefix needs its own separator.
    const std::string prefix = WithSeparator(folder);
    int count = 0;
    std::vector<std::string> subFolders;
    for (const FolderEntry& entry : entries) {
        // Linked folders and Other entries are neither entered nor counted.
        if (entry.kind == EntryKind::Folder) {
            subFolders.push_back(prefix + entry.name);
        } else if (entry.kind == EntryKind::File) {
            ++count;
            // A size of zero or below adds nothing to the total.
            const int64_t size = FileSizeByStat(prefix + entry.name);
            if (size > 0)
                byteTotal += static_cast<uint64_t>(size);
        }
    }
    // Sub-folders are walked only after the whole level is counted.
    for (const std::string& subFolder : subFolders)
        count += CountFilesInFolder(subFolder, byteTotal);
    return count;
}
