#include "protector/ProtectorWalk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "core/account/AccountRecord.h"
#include "core/files/FileUtils.h"
#include "core/files/FolderTree.h"
#include "core/files/LogFile.h"
#include "core/files/PathUtils.h"
#include "core/formats/MediaTypes.h"
#include "platform/CaseFold.h"
#include "protector/DurableBatch.h"
#include "protector/EjpFile.h"
#include "protector/OrderedWorkers.h"
#include "protector/ProtectedFile.h"

namespace {

bool ExtensionIs(const std::string& path, std::string_view extension) {
    return platform::EqualsNoCase(GetFileExtension(path), extension);
}

// Only real files and folders are walked: a link is neither, so the walk never leaves the tree
// through one and never replaces a link by an enciphered copy of what it points to.
enum class EntryKind { File, Folder, Other };

EntryKind KindOf(const std::string& path, int64_t& size) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return EntryKind::Other;
    size = info.st_size;
    if (S_ISREG(info.st_mode))
        return EntryKind::File;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

bool IsExistingFile(const std::string& path) {
    int64_t size = 0;
    return KindOf(path, size) == EntryKind::File;
}

// What a worker left for the walk's thread: the failure to report, and the complete new form
// that waits for its batch's flush before it takes its name and the old form goes. A job that
// never ran to its end (it threw) reports a failure to encrypt: its file is still plain.
struct FileOutcome {
    int failure = kEjpCannotRead;
    bool handled = false;
    PendingTarget pending;
    uint64_t bytes = 0;
};

void SendStep(QObject* progressWindow, const std::string& path) {
    if (progressWindow)
        ProgressStepTo(progressWindow)(GetFileName(path));
}

// The empty file's other name when that name is free; when a file holds it, the empty file
// goes, as it holds nothing the other file could lose. A link or folder of that name stays.
void RenameOrDropEmpty(const std::string& from, const std::string& to) {
    if (!NameIsTaken(to))
        std::rename(from.c_str(), to.c_str());
    else if (IsExistingFile(to))
        RemoveFileNormal(from);
}

// The walk's thread count as set, 0 for one per core.
int& WalkThreadSetting() {
    static int threads = 0;
    return threads;
}

int WalkThreads() {
    // Beyond a few threads the disk, not the cipher, sets the pace.
    constexpr int kMostThreads = 8;
    const int set = WalkThreadSetting();
    return set > 0 ? set : std::min(COrderedWorkers::AvailableCores(), kMostThreads);
}

void LogEncryptFailure(const std::string& path, int code) {
    AppendLogLine("Can't encrypt file[%s]. code=%d", path.c_str(), code);
}

// The batches' flush as set, empty for the file systems' own.
CDurableBatch::Flusher& FlusherSetting() {
    static CDurableBatch::Flusher flusher;
    return flusher;
}

// One plain file into its .ejp file, which waits in `outcome` for its batch; `outcome.failure`
// receives the code of a failed encryption; true when the file is enciphered (waiting). An
// empty file takes its other name at once. Safe on any thread: it touches only the file, its
// counterpart and the cipher.
bool ProtectWith(const EjpCipher& cipher, const std::string& path, FileOutcome& outcome) {
    outcome.failure = kEjpDone;
    int64_t size = 0;
    KindOf(path, size);
    // The size comes from the folder entry, so an unreadable photo is tried (and logged) like
    // any other rather than taken for an empty one and renamed or removed.
    if (size > 0) {
        outcome.failure = EncryptPendingWith(cipher, path, EncryptedName(path), outcome.pending);
        outcome.bytes = static_cast<uint64_t>(size);
        return outcome.failure == kEjpDone;
    }
    if (HasEjpExtension(path))
        return true;
    RenameOrDropEmpty(path, EncryptedName(path));
    return false;
}

// One .ejp file back into its plain file, which waits in `outcome` for its batch;
// `outcome.handled` tells whether the file was the walk's to handle (an .ejp file or an empty
// placeholder), which the progress window counts. True when the file is deciphered (waiting)
// or the placeholder renamed. Safe on any thread, like ProtectWith.
bool UnprotectWith(const EjpCipher& cipher, const std::string& path, std::string& decryptedName,
                   FileOutcome& outcome) {
    int64_t size = 0;
    KindOf(path, size);
    if (IsProtectedFile(path)) {
        outcome.handled = true;
        decryptedName = DecryptedName(path);
        // A plain file already beside the .ejp file is newer (its encryption failed at the
        // last logout): it is kept, and the next logout replaces the older .ejp file with it.
        // Nor is a link of that name written through.
        if (NameIsTaken(decryptedName) ||
            !DecryptPendingWith(cipher, path, decryptedName, outcome.pending))
            return false;
        outcome.bytes = static_cast<uint64_t>(size);
        return true;
    }
    if (size > 0 || !HasEjpExtension(path))
        return false;
    decryptedName = DecryptedName(path);
    RenameOrDropEmpty(path, decryptedName);
    outcome.handled = true;
    return true;
}

// Hands a finished file's new form to the batch, which removes `oldForm` once the new form is
// on the disk under its name; `failed` runs if that never happens. False when there was none.
bool QueueForFlush(CDurableBatch& batch, FileOutcome& outcome, const std::string& oldForm,
                   std::function<void()> failed) {
    if (!outcome.pending)
        return false;
    batch.Add(std::move(outcome.pending), oldForm, outcome.bytes,
              [failed = std::move(failed)](bool committed) {
                  if (!committed)
                      failed();
              });
    return true;
}

// The folder's files go to the workers in the order they are listed, then each sub-folder in
// turn; the progress steps and log lines follow that order whichever file finishes first.
// The listing is complete before any file changes, so the files the workers make are never
// listed themselves.
void WalkFolder(const EjpCipher& cipher, const std::string& folder, bool encrypt,
                QObject* progressWindow, COrderedWorkers& workers, CDurableBatch& batch) {
    std::vector<std::string> files, subFolders;
    if (DIR* listing = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + "/" + name;
            int64_t size = 0;
            const EntryKind kind = KindOf(path, size);
            if (kind == EntryKind::Folder)
                subFolders.push_back(path);
            else if (kind == EntryKind::File && (!encrypt || IsProtectableFile(path)))
                files.push_back(path);
        }
        closedir(listing);
    }
    for (const std::string& path : files) {
        // Written by the worker, read by the report once the work is done.
        auto outcome = std::make_shared<FileOutcome>();
        if (encrypt) {
            workers.Submit(
                [&cipher, path, outcome] {
                    // Handed over only when the work ran to its end.
                    FileOutcome finished;
                    ProtectWith(cipher, path, finished);
                    *outcome = std::move(finished);
                },
                           [progressWindow, path, outcome, &batch] {
                               SendStep(progressWindow, path);
                               if (outcome->failure != kEjpDone)
                                   LogEncryptFailure(path, outcome->failure);
                               QueueForFlush(batch, *outcome, path, [path] {
                                   LogEncryptFailure(path, kEjpCannotWrite);
                               });
                           });
        } else {
            workers.Submit(
                [&cipher, path, outcome] {
                    std::string decrypted;
                    UnprotectWith(cipher, path, decrypted, *outcome);
                },
                [progressWindow, path, outcome, &batch] {
                    if (outcome->handled)
                        SendStep(progressWindow, path);
                    QueueForFlush(batch, *outcome, path, [] {});
                });
        }
    }
    // A folder's files are made durable together before the walk moves on, so an interrupted
    // walk leaves whole folders done rather than files scattered over the tree.
    workers.Finish();
    batch.Flush();
    for (const std::string& path : subFolders)
        WalkFolder(cipher, path, encrypt, progressWindow, workers, batch);
}

}  // namespace

bool IsProtectableFile(const std::string& path) {
    static constexpr std::array kPhotoExtensions = {".jpeg", ".jpg", ".jpe", ".tif", ".tiff", ".x9k"};
    for (const char* extension : kPhotoExtensions)
        if (ExtensionIs(path, extension))
            return true;
    return IsVideoFile(GetFileExtension(path), TRUE) != FALSE;
}

bool HasEjpExtension(const std::string& path) {
    constexpr std::string_view kExtension = ".ejp";
    const size_t nameStart = path.find_last_of('/') + 1;  // 0 when there is no folder part
    if (path.size() <= nameStart + kExtension.size())
        return false;
    return platform::EqualsNoCase(std::string_view(path).substr(path.size() - kExtension.size()), kExtension);
}

bool NameIsTaken(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::string EncryptedName(const std::string& path) { return path + ".ejp"; }

std::string DecryptedName(const std::string& ejpPath) {
    return ejpPath.substr(0, ejpPath.size() - GetFileExtension(ejpPath).size());
}

void SetProtectorWalkThreads(int threads) { WalkThreadSetting() = std::max(threads, 0); }

void SetProtectorWalkFlusher(std::function<bool(const std::vector<int>&)> flusher) {
    FlusherSetting() = std::move(flusher);
}

bool ProtectFolderTree(const AccountRecord& account, const std::string& folder, bool encrypt,
                       QObject* progressWindow) {
    if (folder.size() < 4) {
        AppendLogLine("SYSTEM ERROR: [%s]", folder.c_str());
        return false;
    }
    const EjpCipher cipher = LoggedInCipher(account);
    // Declared first so that it outlives the workers, whose last reports fill it.
    CDurableBatch batch(FlusherSetting());
    COrderedWorkers workers(WalkThreads());
    WalkFolder(cipher, folder, encrypt, progressWindow, workers, batch);
    workers.Finish();
    batch.Flush();
    return true;
}

bool ProtectFile(const AccountRecord& account, const std::string& path) {
    FileOutcome outcome;
    const bool enciphered = ProtectWith(LoggedInCipher(account), path, outcome);
    if (outcome.failure != kEjpDone)
        LogEncryptFailure(path, outcome.failure);
    if (!enciphered || !outcome.pending)
        return enciphered;
    bool done = true;
    CDurableBatch batch(FlusherSetting());
    QueueForFlush(batch, outcome, path, [&done, path] {
        done = false;
        LogEncryptFailure(path, kEjpCannotWrite);
    });
    batch.Flush();
    return done;
}

bool UnprotectFile(const AccountRecord& account, const std::string& path,
                   std::string& decryptedName, QObject* progressWindow) {
    FileOutcome outcome;
    const bool deciphered = UnprotectWith(LoggedInCipher(account), path, decryptedName, outcome);
    if (outcome.handled)
        SendStep(progressWindow, path);
    // An empty placeholder is renamed at once; it has nothing to flush.
    if (!deciphered || !outcome.pending)
        return deciphered;
    bool done = true;
    CDurableBatch batch(FlusherSetting());
    QueueForFlush(batch, outcome, path, [&done] { done = false; });
    batch.Flush();
    return done;
}
