#include "protector/ProtectorLeftovers.h"

#include <sys/stat.h>

#include <cctype>

#include "core/files/FileUtils.h"
#include "core/files/LogFile.h"
#include "platform/RenameWithoutReplacing.h"
#include "protector/EjpFile.h"
#include "protector/EjpHeader.h"
#include "protector/ProtectorFiles.h"
#include "protector/ProtectorWalk.h"

namespace {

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

int64_t SizeOf(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : -1;
}

// Whether the photo a hidden form of `name` belongs to is whole under its other name: the hidden
// form is then a half-written or a spent form of it and holds nothing the other lacks.
bool OtherFormIsWhole(const std::string& folder, const std::string& name, int64_t hiddenSize) {
    const std::string path = folder + "/" + name;
    const std::string other = OtherFormName(path);
    const int64_t otherSize = SizeOf(other);
    const auto header = static_cast<int64_t>(EjpHeader::kSize);
    if (HasEjpExtension(name))
        return otherSize >= 0 && hiddenSize <= otherSize + header;
    return otherSize >= header && hiddenSize <= otherSize - header && IsProtectedFile(other);
}

}  // namespace

std::vector<std::string> FindPlainProtectableFiles(const std::string& folder) {
    std::vector<std::string> found;
    ForEachProtectorFile(folder, [&](const std::string& dir, const std::string& name, uint64_t) {
        const std::string path = dir + "/" + name;
        if (PartialCopyTarget(name).empty() && IsProtectableFile(path))
            found.push_back(path);
    });
    return found;
}

std::vector<std::string> FindUndecipheredFiles(const std::string& folder) {
    std::vector<std::string> found;
    ForEachProtectorFile(folder, [&](const std::string& dir, const std::string& name, uint64_t) {
        const std::string path = dir + "/" + name;
        if (HasEjpExtension(name) && IsProtectedFile(path))
            found.push_back(path);
    });
    return found;
}

PartialCopies RemovePartialCopies(const std::string& folder) {
    struct Hidden {
        std::string path, name;
        bool whole;
    };
    std::vector<Hidden> found;
    ForEachProtectorFile(
        folder, [&](const std::string& dir, const std::string& fileName, uint64_t size) {
            const std::string name = PartialCopyTarget(fileName);
            const bool walked = HasEjpExtension(name) || (!name.empty() && IsProtectableFile(name));
            if (!walked || !NameIsTaken(dir + "/" + OtherFormName(name)))
                return;
            const std::string path = dir + "/" + fileName;
            const auto hiddenSize = static_cast<int64_t>(size);
            found.push_back({path, dir + "/" + name, OtherFormIsWhole(dir, name, hiddenSize)});
        });
    PartialCopies result;
    for (const Hidden& hidden : found) {
        if (hidden.whole) {
            if (RemoveFileNormal(hidden.path) == 0)
                ++result.removed;
        } else if (platform::RenameWithoutReplacing(hidden.path, hidden.name) == 0) {
            result.named.push_back(hidden.name);
        } else {
            result.kept.push_back(hidden.path);
        }
    }
    for (const std::string& path : result.named)
        AppendLogLine("Photo Protector: a hidden form that may be a photo's only copy took its name [%s]",
                      path.c_str());
    for (const std::string& path : result.kept)
        AppendLogLine("Photo Protector: a hidden form that may be a photo's only copy was kept [%s]",
                      path.c_str());
    return result;
}
