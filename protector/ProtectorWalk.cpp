#include "protector/ProtectorWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "core/account/AccountRecord.h"
#include "core/files/DescriptorIo.h"
#include "core/files/FileUtils.h"
#include "core/files/FolderTree.h"
#include "core/files/LogFile.h"
#include "core/files/PathUtils.h"
#include "core/formats/MediaTypes.h"
#include "platform/MarkedNameLog.h"
#include "platform/RenameWithoutReplacing.h"
#include "protector/DurableBatch.h"
#include "protector/EjpBodyMatch.h"
#include "protector/EjpFile.h"
#include "protector/OrderedWorkers.h"
#include "platform/PhotoKeepings.h"
#include "protector/ProtectedFile.h"
#include "protector/ProtectorFiles.h"
#include "protector/SpentForms.h"
#include "protector/WalkRoomGate.h"

namespace {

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
// that waits for its flush before it takes its name and the old form goes. A job that
// never ran to its end (it threw) reports a failure to encrypt: its file is still plain.
struct FileOutcome {
    int failure = kEjpCannotRead;
    bool handled = false;
    bool failed = false;  // the file was left as it was, for the cause below
    WalkStep step = WalkStep::Read;
    int error = 0;
    PendingTarget pending;
    uint64_t bytes = 0;
    std::string name;   // the name the new form is to take
    std::string given;  // the name it took: another one when that was taken
};

void Fail(FileOutcome& outcome, WalkStep step, int error) {
    outcome.failed = true;
    outcome.step = step;
    outcome.error = error;
}

// The step a failed routine of EjpFile.h stopped at.
WalkStep StepOf(int code, bool encrypting) {
    switch (code) {
        case kEjpCannotRead:
            return WalkStep::Read;
        case kEjpCannotKeep:
            return WalkStep::Keepings;
        case kEjpMagicMismatch:
            return encrypting ? WalkStep::AlreadyEnciphered : WalkStep::Damaged;
        case kEjpVersionMismatch:
        case kEjpCheckMismatch:
            return WalkStep::OtherAccount;
        case kEjpNameTooLong:
            return WalkStep::NameTooLong;
        default:
            return WalkStep::Write;
    }
}

void SendStep(QObject* progressWindow, const std::string& path) {
    if (progressWindow)
        ProgressStepTo(progressWindow)(GetFileName(path));
}

// The empty file's other name when that name is free; when a file holds it, the empty file
// goes, as it holds nothing the other file could lose. A link or folder of that name stays.
void RenameOrDropEmpty(const std::string& from, const std::string& to) {
    if (platform::RenameWithoutReplacing(from, to) == EEXIST && IsExistingFile(to))
        RemoveFileNormal(from);
}

// Whether the file under a plain photo's .ejp name is an empty placeholder, which makes way for
// the photo's new form. Anything else is another photo (an older version of this one, or one
// copied in under its name) and keeps its name; a copy of the photo itself gives way before.
bool IsEmptyPlaceholder(const std::string& ejpPath) {
    int64_t size = 0;
    return KindOf(ejpPath, size) == EntryKind::File && size == 0;
}

// Whether a plain file is a copy of the photo whose .ejp file lies under its other name: the
// account's .ejp file that deciphers to its very bytes (a copy that could not take the photo's
// keepings at the login, or a walk stopped before it removed one of the two).
bool IsCopyOfLockedPhoto(const EjpCipher& cipher, const std::string& plainPath, const std::string& ejpPath) {
    int64_t size = 0;
    return KindOf(ejpPath, size) == EntryKind::File && size > 0 && DeciphersTo(cipher, ejpPath, plainPath);
}

// Opens a file of the walk for its keepings without following a link or touching its access time.
int OpenForKeepings(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, O_NOATIME);
    return fd;
}

// Removes a plain copy of a locked photo once the .ejp file, which holds the photo with the mode,
// times and attributes the user locked, is on the disk; false when the copy stays.
bool GiveWayToLockedForm(const std::string& plainPath, const std::string& ejpPath, FileOutcome& outcome) {
    const CUniqueFd ejp(OpenForKeepings(ejpPath));
    if (!ejp.IsValid()) {
        Fail(outcome, WalkStep::Read, errno);
        return false;
    }
    if (!FlushWalkFiles({ejp.Get()})) {
        Fail(outcome, WalkStep::Flush, errno);
        return false;
    }
    if (RemoveFileNormal(plainPath) != 0) {
        Fail(outcome, WalkStep::RemoveOldForm, errno);
        return false;
    }
    return true;
}

// Removes an .ejp file whose photo the plain file of its name holds byte for byte (it may have
// been copied in just now), once the plain file carries the photo's mode, times and attributes
// as the user locked them and is on the disk; false when the .ejp file stays, and `outcome`
// tells why.
bool RemoveHeldEjpFile(const std::string& ejpPath, const std::string& plainPath, FileOutcome& outcome) {
    const CUniqueFd plain(OpenForKeepings(plainPath)), ejp(OpenForKeepings(ejpPath));
    if (!plain.IsValid() || !ejp.IsValid()) {
        Fail(outcome, WalkStep::Read, errno);
        return false;
    }
    if (!CarryKeepings(ejp.Get(), plain.Get())) {
        Fail(outcome, WalkStep::CopyKeepings, errno);
        return false;
    }
    if (!FlushWalkFiles({plain.Get()})) {
        Fail(outcome, WalkStep::Flush, errno);
        return false;
    }
    if (RemoveFileNormal(ejpPath) != 0) {
        Fail(outcome, WalkStep::RemoveOldForm, errno);
        return false;
    }
    return true;
}

void LogEncryptFailure(const std::string& path, int code) {
    AppendLogLine("Can't encrypt file[%s]. code=%d", path.c_str(), code);
}

// One plain file into its .ejp file, which waits in `outcome` for its flush; `outcome.failure`
// receives the code of a failed encryption; true when the file is enciphered (waiting). An
// empty file takes its other name at once. Safe on any thread: it touches only the file, its
// counterpart and the cipher.
bool ProtectWith(const EjpCipher& cipher, const std::string& path, FileOutcome& outcome,
                 CSpentForms* spent = nullptr) {
    outcome.failure = kEjpDone;
    int64_t size = 0;
    KindOf(path, size);
    // The size comes from the folder entry, so an unreadable photo is tried (and logged) like
    // any other rather than taken for an empty one and renamed or removed.
    if (size > 0 && !NameCanTakeEjp(path)) {
        // Nothing is written that could not take its name.
        outcome.failure = kEjpNameTooLong;
        Fail(outcome, WalkStep::NameTooLong, 0);
        return false;
    }
    if (size > 0) {
        outcome.name = EncryptedName(path);
        // Locking the copy would put today's date and the copy's mode in place of the photo's.
        if (IsCopyOfLockedPhoto(cipher, path, outcome.name)) {
            if (!GiveWayToLockedForm(path, outcome.name, outcome))
                outcome.failure = kEjpCannotWrite;
            return outcome.failure == kEjpDone;
        }
        outcome.failure = EncryptPendingWith(cipher, path, outcome.name, outcome.pending, spent);
        if (outcome.failure != kEjpDone)
            Fail(outcome, StepOf(outcome.failure, true), LastEjpErrno());
        outcome.bytes = static_cast<uint64_t>(size);
        // The plain photo is whole until its new form has a name, so nothing is lost if the
        // older form goes first.
        if (outcome.failure == kEjpDone && IsEmptyPlaceholder(outcome.name))
            RemoveFileNormal(outcome.name);
        return outcome.failure == kEjpDone;
    }
    if (HasEjpExtension(path))
        return true;
    RenameOrDropEmpty(path, EncryptedName(path));
    return false;
}

// One .ejp file back into its plain file, which waits in `outcome` for its flush;
// `outcome.handled` tells whether the file was the walk's to handle (an .ejp file or an empty
// placeholder), which the progress window counts. True when the file is deciphered (waiting),
// the placeholder renamed, or the .ejp file removed as the plain file of its name holds its very
// bytes. Safe on any thread, like ProtectWith.
bool UnprotectWith(const EjpCipher& cipher, const std::string& path, std::string& decryptedName,
                   FileOutcome& outcome, CSpentForms* spent = nullptr) {
    int64_t size = 0;
    KindOf(path, size);
    if (IsProtectedFile(path)) {
        outcome.handled = true;
        decryptedName = DecryptedName(path);
        // A plain file of the photo's name is another photo (one copied in under its name, or a
        // newer version a failed logout left) unless the .ejp file deciphers to its very bytes:
        // then the .ejp file goes, else the photo comes back beside it under a free name, as it
        // does where the walk itself gave the name meanwhile (another .ejp file of that name,
        // differing in case).
        if (NameIsTaken(decryptedName) && DeciphersTo(cipher, path, decryptedName))
            return RemoveHeldEjpFile(path, decryptedName, outcome);
        const int result = DecryptPendingWith(cipher, path, decryptedName, outcome.pending, spent);
        if (result != kEjpDone) {
            Fail(outcome, StepOf(result, false), LastEjpErrno());
            return false;
        }
        outcome.name = decryptedName;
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

// Puts a finished file's new form on the disk, gives it its name and removes `oldForm` (hands it
// to `spent` when given), in that order; false (the old form kept) when there was none or it
// could not be made durable.
// Each worker flushes its own files: the flushes of several files then overlap each other and
// the enciphering of the next ones, which measured faster than gathering them into batches.
bool CommitDurably(FileOutcome& outcome, const std::string& oldForm, CSpentForms* spent = nullptr) {
    if (!outcome.pending)
        return false;
    CDurableBatch batch(spent);
    batch.Add(std::move(outcome.pending), outcome.name, oldForm, outcome.bytes,
              [&outcome](const std::string& given, WalkStep step, int error) {
                  outcome.given = given;
                  if (given.empty())
                      Fail(outcome, step, error);
              });
    batch.Flush();
    return !outcome.given.empty();
}

// Tells the walk's caller of a photo whose new form took another name than its own, by the
// photo's plain names, and writes it to the log.
void NoteRenamed(const FileOutcome& outcome, std::vector<RenamedPhoto>* renamed) {
    if (outcome.given.empty() || outcome.given == outcome.name)
        return;
    const auto plainName = [](const std::string& path) {
        return HasEjpExtension(path) ? DecryptedName(path) : path;
    };
    const RenamedPhoto photo{plainName(outcome.name), plainName(outcome.given)};
    AppendLogLine("Photo Protector: [%s] is kept as [%s], as its name was taken", photo.intended.c_str(),
                  photo.given.c_str());
    if (renamed)
        renamed->push_back(photo);
}

// Tells the walk's caller of a file the walk left as it was, with the step that failed and its
// errno, and writes it to the log.
void NoteFailure(const FileOutcome& outcome, const std::string& path, std::vector<WalkFailure>* failures) {
    const WalkFailure failure{path, outcome.step, outcome.error};
    AppendLogLine("Photo Protector: [%s] left as it was: %s", path.c_str(), CauseText(failure).c_str());
    if (failures)
        failures->push_back(failure);
}

// One file of the walk into its other form, on the disk under its name and its old form gone, or
// left as it was with the cause in the outcome. Safe on any thread.
FileOutcome HandleFile(const EjpCipher& cipher, const std::string& path, bool encrypt, CSpentForms& spent) {
    FileOutcome outcome;
    if (encrypt) {
        if (ProtectWith(cipher, path, outcome, &spent) && outcome.pending && !CommitDurably(outcome, path, &spent))
            outcome.failure = kEjpCannotWrite;
    } else {
        outcome.failure = kEjpDone;
        std::string decrypted;
        if (UnprotectWith(cipher, path, decrypted, outcome, &spent))
            CommitDurably(outcome, path, &spent);
    }
    return outcome;
}

bool MetWantOfRoom(const FileOutcome& outcome, const std::string& path) {
    return outcome.failed && IsWantOfRoom(WalkFailure{path, outcome.step, outcome.error});
}

// Where a walk reports what it did: each handled file as a progress step, the photos whose
// new forms took other names added to `renamed`, the files left as they were to `failures`
// (any may be null).
struct WalkReport {
    QObject* progressWindow;
    std::vector<RenamedPhoto>* renamed;
    std::vector<WalkFailure>* failures;
    // The files that met a want of room, to be tried once more at the walk's end (null: told
    // as they are).
    std::vector<std::string>* tryAgain;
};

// Reports one file's outcome; `stepSent` when its progress step was sent already.
void ReportOutcome(const FileOutcome& outcome, const std::string& path, bool encrypt, const WalkReport& report,
                   bool stepSent) {
    if (!stepSent && (encrypt || outcome.handled))
        SendStep(report.progressWindow, path);
    // A job that never ran to its end left its file as it was: still plain when enciphering,
    // so that failure is told as well.
    const bool left = encrypt ? outcome.failure != kEjpDone : outcome.failed;
    if (left && report.tryAgain && MetWantOfRoom(outcome, path)) {
        report.tryAgain->push_back(path);
        return;
    }
    if (encrypt && left)
        LogEncryptFailure(path, outcome.failure);
    if (left)
        NoteFailure(outcome, path, report.failures);
    NoteRenamed(outcome, report.renamed);
}

// The folder's files go to the workers in the order they are listed, then each sub-folder in
// turn; the progress steps and log lines follow that order whichever file finishes first.
// The listing is complete before any file changes, so the files the workers make are never
// listed themselves.
void WalkFolder(const EjpCipher& cipher, const std::string& folder, bool encrypt,
                const WalkReport& report, COrderedWorkers& workers, CSpentForms& spent, CRoomGate& room) {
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
        workers.Submit(
            [&cipher, &spent, &room, path, outcome, encrypt] {
                // Handed over only when the work ran to its end.
                FileOutcome finished = room.Run([&] { return HandleFile(cipher, path, encrypt, spent); },
                                                [&](const FileOutcome& tried) { return MetWantOfRoom(tried, path); });
                *outcome = std::move(finished);
            },
            [report, path, outcome, encrypt] { ReportOutcome(*outcome, path, encrypt, report, false); });
    }
    for (const std::string& path : subFolders)
        WalkFolder(cipher, path, encrypt, report, workers, spent, room);
}

}  // namespace

bool NameIsTaken(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

bool ProtectFolderTree(const AccountRecord& account, const std::string& folder, bool encrypt,
                       QObject* progressWindow, std::vector<RenamedPhoto>* renamed, int mostWorkers,
                       std::vector<WalkFailure>* failures) {
    if (folder.size() < 4) {
        AppendLogLine("SYSTEM ERROR: [%s]", folder.c_str());
        return false;
    }
    const EjpCipher cipher = LoggedInCipher(account);
    const int threads = mostWorkers > 0 ? std::min(mostWorkers, ProtectorWalkThreads()) : ProtectorWalkThreads();
    // About one old form per file under way: enough that each new form finds one to write
    // over, few enough that the walk's end has little left to remove.
    // The walk's hidden names come from one key on the program's journal, on the disk before
    // the first: a walk killed half-way leaves names the next clean-up knows for its own, and a
    // user's file of a like name stays. Without the note the names prove nothing; the walk goes on.
    const uint64_t nameKey = platform::NewNameKey();
    if (const int error = platform::NoteNameKey(nameKey); error != 0)
        AppendLogLine("Photo Protector: the walk's names could not be journaled (errno %d)", error);
    {
        CSpentForms spent(static_cast<size_t>(threads), nameKey);
        CRoomGate room(threads);
        COrderedWorkers workers(threads);
        std::vector<std::string> tryAgain;
        WalkFolder(cipher, folder, encrypt, {progressWindow, renamed, failures, &tryAgain}, workers, spent, room);
        workers.Finish();
        spent.RemoveAll();
        // Room that ran out may be back by the walk's end (the walk's own old forms are gone,
        // another program may have freed its own): each such file is tried once more, alone,
        // before the user is told of a disk that may not be full any more.
        for (const std::string& path : tryAgain) {
            const FileOutcome outcome = HandleFile(cipher, path, encrypt, spent);
            spent.RemoveAll();
            ReportOutcome(outcome, path, encrypt, {progressWindow, renamed, failures, nullptr}, encrypt);
        }
    }
    platform::NoteNameKeyGone(nameKey);
    return true;
}

bool ProtectFile(const AccountRecord& account, const std::string& path) {
    FileOutcome outcome;
    const bool enciphered = ProtectWith(LoggedInCipher(account), path, outcome);
    if (enciphered && outcome.pending && !CommitDurably(outcome, path))
        outcome.failure = kEjpCannotWrite;
    if (outcome.failure != kEjpDone)
        LogEncryptFailure(path, outcome.failure);
    NoteRenamed(outcome, nullptr);
    return enciphered && outcome.failure == kEjpDone;
}

bool UnprotectFile(const AccountRecord& account, const std::string& path,
                   std::string& decryptedName, QObject* progressWindow) {
    FileOutcome outcome;
    bool done = UnprotectWith(LoggedInCipher(account), path, decryptedName, outcome);
    // An empty placeholder is renamed at once; it has nothing to flush.
    if (done && outcome.pending) {
        done = CommitDurably(outcome, path);
        if (done)
            decryptedName = outcome.given;
        NoteRenamed(outcome, nullptr);
    }
    if (outcome.handled)
        SendStep(progressWindow, path);
    return done;
}
