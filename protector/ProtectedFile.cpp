#include "protector/ProtectedFile.h"

#include <ctime>
#include <filesystem>

#include "protector/EjpFile.h"

namespace {

int DecryptWithChecks(const AccountRecord& account, const std::string& source,
                      const std::string& target, std::string_view userName,
                      std::string_view password) {
    return DecryptFileWithHeader(source, target, MakeFileKey(userName, password),
                                 BuildEjpHeader(account, userName, password), true);
}

}  // namespace

EjpHeader BuildEjpHeader(const AccountRecord& account, std::string_view userName,
                         std::string_view password) {
    return MakeEjpHeader(userName, password, account.Pwn(), account.VersionText(),
                         static_cast<int32_t>(std::time(nullptr)));
}

int EncryptFileAs(const AccountRecord& account, const std::string& source,
                  const std::string& target, std::string_view userName, std::string_view password) {
    return EncryptFileWithHeader(source, target, MakeFileKey(userName, password),
                                 BuildEjpHeader(account, userName, password));
}

int EncryptToFile(const AccountRecord& account, const std::string& source,
                  const std::string& target) {
    return EncryptFileAs(account, source, target, account.m_OptionBlock.userName,
                         account.m_szPassword);
}

bool DecryptToFile(const AccountRecord& account, const std::string& source,
                   const std::string& target) {
    if (DecryptWithChecks(account, source, target, account.m_OptionBlock.userName,
                          account.m_szPassword) != kEjpDone)
        return false;
    std::error_code ec;
    std::filesystem::permissions(source, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
    return true;
}

bool DecryptFileAs(const AccountRecord& account, const std::string& source,
                   const std::string& target, std::string_view userName, std::string_view password) {
    return DecryptWithChecks(account, source, target, userName, password) == kEjpDone;
}
