#include "protector/EjpNames.h"

#include <string_view>

#include "core/files/PathUtils.h"
#include "platform/CaseFold.h"

bool HasEjpExtension(const std::string& path) {
    constexpr std::string_view kExtension = ".ejp";
    const size_t nameStart = path.find_last_of('/') + 1;  // 0 when there is no folder part
    if (path.size() <= nameStart + kExtension.size())
        return false;
    return platform::EqualsNoCase(std::string_view(path).substr(path.size() - kExtension.size()), kExtension);
}

std::string EncryptedName(const std::string& path) { return path + ".ejp"; }

std::string DecryptedName(const std::string& ejpPath) {
    return ejpPath.substr(0, ejpPath.size() - GetFileExtension(ejpPath).size());
}

std::string OtherFormName(const std::string& path) {
    return HasEjpExtension(path) ? DecryptedName(path) : EncryptedName(path);
}

std::string WalkHiddenPrefix(const std::string& fileName) {
    return "." + fileName + "." + std::string(kWalkMark);
}
