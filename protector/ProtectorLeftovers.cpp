#include "protector/ProtectorLeftovers.h"

#include <sys/stat.h>

#include <cctype>
#include <functional>

#include "core/files/FileUtils.h"
#include "core/files/FolderListing.h"
#include "protector/EjpFile.h"
#include "protector/ProtectorWalk.h"

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Calls `visit` with the folder and the name of every regular file below it, the folder's own
// files before its sub-folders; linked folders are not entered.
void ForEachFile(const std::string& folder,
                 const std::function<void(const std::string&, const std::string&)>& visit) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries))
        return;
    std::vector<std::string> subFolders;
    for (const FolderEntry& entry : entries) {
        const std::string path = folder + "/" + entry.name;
        if (entry.kind == EntryKind::Folder)
            subFolders.push_back(path);
        else if (entry.kind == EntryKind::File && IsRegularFile(path))
            visit(folder, entry.name);
    }
    for (const std::string& subFolder : subFolders)
        ForEachFile(subFolder, visit);
}

// The "<name>" of a hidden temporary ".<name>.XXXXXX" made beside "<name>", or empty.
std::string PartialCopyTarget(const std::string& fileName) {
    constexpr size_t kSuffix = 6;
    if (fileName.size() < 1 + 1 + 1 + kSuffix || fileName[0] != '.')
        return {};
    const size_t dot = fileName.size() - kSuffix - 1;
    if (fileName[dot] != '.')
        return {};
    for (size_t i = dot + 1; i < fileName.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(fileName[i])))
            return {};
    return fileName.substr(1, dot - 1);
}

}  // namespace

std::vector<std::string> FindPlainProtectableFiles(const std::string& folder) {
    std::vector<std::string> found;
    ForEachFile(folder, [&](const std::string& dir, const std::string& name) {
        const std::string path = dir + "/" + name;
        if (PartialCopyTarget(name).empty() && IsProtectableFile(path))
            found.push_back(path);
    });
    return found;
}

std::vector<std::string> FindUndecipheredFiles(const std::string& folder) {
    std::vector<std::string> found;
    ForEachFile(folder, [&](const std::string& dir, const std::string& name) {
        const std::string path = dir + "/" + name;
        if (HasEjpExtension(name) && IsProtectedFile(path) && !NameIsTaken(DecryptedName(path)))
            found.push_back(path);
    });
    return found;
}

int RemovePartialCopies(const std::string& folder) {
    std::vector<std::string> partial;
    ForEachFile(folder, [&](const std::string& dir, const std::string& name) {
        const std::string target = PartialCopyTarget(name);
        if (target.empty())
            return;
        const std::string targetPath = dir + "/" + target;
        // Half a deciphering: the .ejp it came from is still whole and is deciphered again.
        const bool halfPlain = IsProtectedFile(EncryptedName(targetPath));
        // Half an enciphering: ciphertext only; the plain file is still there.
        const bool halfCipher = HasEjpExtension(target) && IsRegularFile(DecryptedName(targetPath));
        if (halfPlain || halfCipher)
            partial.push_back(dir + "/" + name);
    });
    int removed = 0;
    for (const std::string& path : partial)
        if (RemoveFileNormal(path) == 0)
            ++removed;
    return removed;
}
