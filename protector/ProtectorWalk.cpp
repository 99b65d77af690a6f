#include "protector/ProtectorWalk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QString>
#include <array>
#include <cstdio>
#include <vector>

#include "core/account/AccountRecord.h"
#include "core/files/FileUtils.h"
#include "core/files/FolderTree.h"
#include "core/files/LogFile.h"
#include "core/files/PathUtils.h"
#include "core/formats/MediaTypes.h"
#include "protector/EjpFile.h"
#include "protector/ProtectedFile.h"

namespace {

bool ExtensionIs(const std::string& path, const char* extension) {
    return QString::fromStdString(GetFileExtension(path))
               .compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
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

bool NameIsTaken(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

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

}  // namespace

bool IsProtectableFile(const std::string& path) {
    static constexpr std::array kPhotoExtensions = {".jpeg", ".jpg", ".jpe", ".tif", ".tiff", ".x9k"};
    for (const char* extension : kPhotoExtensions)
        if (ExtensionIs(path, extension))
            return true;
    return IsVideoFile(GetFileExtension(path), TRUE) != FALSE;
}

std::string EncryptedName(const std::string& path) { return path + ".ejp"; }

std::string DecryptedName(const std::string& ejpPath) {
    return ejpPath.substr(0, ejpPath.size() - GetFileExtension(ejpPath).size());
}

bool ProtectFolderTree(const AccountRecord& account, const std::string& folder, bool encrypt,
                       QObject* progressWindow) {
    if (folder.size() < 4) {
        AppendLogLine("SYSTEM ERROR: [%s]", folder.c_str());
        return false;
    }
    std::vector<std::string> subFolders;
    if (DIR* listing = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + "/" + name;
            int64_t size = 0;
            const EntryKind kind = KindOf(path, size);
            if (kind == EntryKind::Folder) {
                subFolders.push_back(name);
            } else if (kind == EntryKind::File) {
                if (encrypt && IsProtectableFile(path)) {
                    SendStep(progressWindow, path);
                    ProtectFile(account, path);
                } else if (!encrypt) {
                    std::string decrypted;
                    UnprotectFile(account, path, decrypted, progressWindow);
                }
            }
        }
        closedir(listing);
    }
    for (const std::string& name : subFolders)
        ProtectFolderTree(account, folder + "/" + name, encrypt, progressWindow);
    return true;
}

bool ProtectFile(const AccountRecord& account, const std::string& path) {
    const std::string encrypted = EncryptedName(path);
    int64_t size = 0;
    KindOf(path, size);
    // The size comes from the folder entry, so an unreadable photo is tried (and logged) like
    // any other rather than taken for an empty one and renamed or removed.
    if (size > 0) {
        const int code = EncryptToFile(account, path, encrypted);
        if (code == kEjpDone) {
            RemoveFileNormal(path);
            return true;
        }
        AppendLogLine("Can't encrypt file[%s]. code=%d", path.c_str(), code);
        return false;
    }
    if (ExtensionIs(path, ".ejp"))
        return true;
    RenameOrDropEmpty(path, encrypted);
    return false;
}

bool UnprotectFile(const AccountRecord& account, const std::string& path,
                   std::string& decryptedName, QObject* progressWindow) {
    if (IsProtectedFile(path)) {
        SendStep(progressWindow, path);
        decryptedName = DecryptedName(path);
        // A plain file already beside the .ejp file is newer (its encryption failed at the
        // last logout): it is kept, and the next logout replaces the older .ejp file with it.
        // Nor is a link of that name written through.
        if (NameIsTaken(decryptedName))
            return false;
        const bool done = DecryptToFile(account, path, decryptedName);
        if (done && IsExistingFile(decryptedName))
            RemoveFileNormal(path);
        return done;
    }
    int64_t size = 0;
    KindOf(path, size);
    if (size > 0 || !ExtensionIs(path, ".ejp"))
        return false;
    decryptedName = DecryptedName(path);
    RenameOrDropEmpty(path, decryptedName);
    SendStep(progressWindow, path);
    return true;
}
