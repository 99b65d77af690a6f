/*
 * Deciphers every .ejp file below the folder in two passes. Collect lists them by lstat, so links
 * are never followed. The first pass skips files whose plain name is taken, checks each remaining
 * header with the account's cipher, and compares the total size with the free space. Only when
 * nothing failed does the second pass decipher the files one by one, stopping at the first
 * failure.
 */
#include "protector/ProtectorRelease.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "core/account/AccountRecord.h"
#include "core/files/LogFile.h"
#include "protector/EjpHeader.h"
#include "protector/ProtectedFile.h"
#include "protector/ProtectorWalk.h"

namespace {

struct Found {
    std::string path;
    uint64_t size = 0;
};

// An unreadable folder adds nothing; sub-folders are entered only after the listing is closed, so
// one directory handle is open at a time.
void Collect(const std::string& folder, std::vector<Found>& files) {
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return;
    std::vector<std::string> subFolders;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            subFolders.push_back(path);
        else if (S_ISREG(info.st_mode) && HasEjpExtension(name))
            files.push_back({path, static_cast<uint64_t>(info.st_size)});
    }
    closedir(listing);
    for (const std::string& sub : subFolders) Collect(sub, files);
}

// Whether the held pair opens the file, from its header alone; an empty placeholder only takes
// its plain name back.
bool OpensWithAccount(const EjpCipher& cipher, const Found& file) {
    return file.size == 0 || IsEjpOf(cipher, file.path);
}

}  // namespace

ProtectorRelease ReleaseProtectorFolder(const AccountRecord& account, const std::string& folder,
                                        QObject* progressWindow) {
    ProtectorRelease result;
    std::vector<Found> files;
    Collect(folder, files);

    const EjpCipher cipher = LoggedInCipher(account);
    std::vector<Found> work;
    for (const Found& file : files) {
        // A plain file beside it is the newer copy (the last logout could not encipher it):
        // nothing is lost by leaving the older .ejp file as it is.
        if (NameIsTaken(DecryptedName(file.path)))
            continue;
        // A failing file still counts toward work and bytesNeeded, but Complete() is then false,
        // so the second pass never runs.
        if (!OpensWithAccount(cipher, file))
            result.failed.push_back(file.path);
        work.push_back(file);
        result.bytesNeeded += file.size;
    }
    struct statvfs drive {};
    if (!work.empty() && statvfs(folder.c_str(), &drive) == 0) {
        const uint64_t freeBytes = static_cast<uint64_t>(drive.f_bavail) * drive.f_frsize;
        // Having exactly as many free bytes as needed counts as no room; for example, 1 GiB needed
        // with 1 GiB free sets noRoom. A failed statvfs leaves noRoom false.
        result.noRoom = freeBytes <= result.bytesNeeded;
    }
    if (!result.Complete())
        return result;

    for (const Found& file : work) {
        std::string plain;
        if (!UnprotectFile(account, file.path, plain, progressWindow)) {
            AppendLogLine("Can't decrypt file[%s]", file.path.c_str());
            result.failed.push_back(file.path);
            // Files deciphered before the failure stay plain, and deciphered counts them.
            break;
        }
        ++result.deciphered;
    }
    return result;
}
