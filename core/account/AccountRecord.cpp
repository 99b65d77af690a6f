/*
 * Keeps the account's option block in the shared settings key, checks logins against it and stores
 * small named values beside it. ReadRecord resets and loads the block, expands its root and notes
 * any store failure. LoadOptionBlock also trims the root and drops one that names no Folder-Album.
 * SaveOptionBlock writes nothing after a failed read or when a field would not fit. When the
 * password of a successful CheckLogin is still held, it also derives the stored password tail and
 * check digest from it.
 */
#include "core/account/AccountRecord.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "core/account/KeyMaterial.h"
#include "core/account/Md5.h"
#include "core/account/StoredRoot.h"
#include "core/account/TextEncoding.h"
#include "core/files/SharedRegistryKey.h"
#include "platform/CaseFold.h"

namespace {

using platform::RegStatus;
using platform::RegValue;

// A password's first five characters enter only the digest; the rest is stored encoded. For
// "secret99" the head is "secre" and the tail "t99".
constexpr size_t kPasswordHeadLength = 5;

// Separators of either kind, blanks and line breaks at the end of a root, never its first
// character (a root of "/" stays).
std::string StripRootEnd(std::string root) {
    while (root.size() > 1 && std::strchr("\\/ \r\n", root.back()) != nullptr) root.pop_back();
    return root;
}

bool ContainsFolderAlbum(const std::string& root) {
    // Compared after case folding, so "FOLDER-ALBUM" matches as well.
    return platform::FoldCase(root).find("folder-album") != std::string::npos;
}

}  // namespace

std::string_view PasswordTail(std::string_view password) {
    // A password of five characters or fewer has an empty tail.
    return password.size() > kPasswordHeadLength ? password.substr(kPasswordHeadLength) : "";
}

// The buffer starts zeroed, so a NUL follows the head.
std::string AccountCheckDigest(std::string_view userName, std::string_view password) {
    // The buffer the digest is taken of: name, salt, password head, up to the NUL.
    std::array<uint8_t, 260> text{};
    const size_t nameLength = std::min(userName.size(), OptionBlock::kMaxUserName);
    std::memcpy(text.data(), userName.data(), nameLength);
    AppendAccountSalt(text.data() + nameLength);
    const size_t saltEnd = nameLength + CurrentKeyMaterial().accountSalt.size();
    const std::string_view head = password.substr(0, kPasswordHeadLength);
    std::memcpy(text.data() + saltEnd, head.data(), head.size());
    // strnlen stops at the first zero byte, so nothing after a zero inside the name or salt is
    // hashed.
    const size_t length = strnlen(reinterpret_cast<const char*>(text.data()), text.size());
    return Md5HexString(text.data(), length);
}

std::string EncodePasswordTail(std::string_view password) {
    const std::string_view tail = PasswordTail(password);
    return Rc4EncodeText64({reinterpret_cast<const uint8_t*>(tail.data()), tail.size()},
                           StoredPasswordKey());
}

AccountRecord::AccountRecord(platform::Registry& registry) : m_registry(registry) {}

bool AccountRecord::ReadRecord() {
    // Reset first, so every failure below leaves a default block behind.
    m_OptionBlock = OptionBlock{};
    RegStatus status = RegStatus::Ok;
    const std::optional<RegValue> value =
        m_registry.ReadValue(kSharedKeyRoot, kSharedKeyPath, "option", &status);
    // A missing value is no store error: a new account may still be saved. A store that failed to
    // read is remembered so SaveOptionBlock will not overwrite it.
    m_storeFailure = status == RegStatus::StoreError ? m_registry.LastFailure() : std::string();
    if (status == RegStatus::StoreError && m_storeFailure.empty())
        m_storeFailure = "it could not be read";
    // A value longer than the block is refused rather than cut.
    if (!value || value->data.size() > OptionBlock::kSize) return false;
    m_OptionBlock = OptionBlock::FromBytes(value->data);
    m_OptionBlock.root = ExpandStoredRoot(m_OptionBlock.root);
    return true;
}

bool AccountRecord::LoadOptionBlock() {
    if (!ReadRecord()) return false;
    m_OptionBlock.root = StripRootEnd(m_OptionBlock.root);
    // A root without "folder-album" is cleared, so AccountProtectorFolder answers empty for it.
    if (!m_OptionBlock.root.empty() && !ContainsFolderAlbum(m_OptionBlock.root))
        m_OptionBlock.root.clear();
    return true;
}

bool AccountRecord::SaveOptionBlock() {
    const auto refuse = [&](const std::string& text) {
        if (m_warningSink) m_warningSink->Report(text);
        return false;
    };
    if (!m_storeFailure.empty())
        return refuse("The settings store " + m_registry.StorePath() +
                      " could not be read (" + m_storeFailure +
                      "); the account is not written over it.");
    // A name or password cut short to fit its field could never log in again.
    if (m_OptionBlock.userName.size() > OptionBlock::kMaxUserName)
        return refuse("The user name is too long to be stored.");
    // A root cut short would name another folder.
    const std::optional<std::string> storedRoot = StoredRootText(m_OptionBlock.root);
    if (!storedRoot)
        return refuse("The Folder-Album path is too long to be stored.");
    // With no password held, the tail and digest read earlier are kept unchanged.
    if (!m_szPassword.empty()) {
        if (m_szPassword.size() > kMaxPasswordLength)
            return refuse("The password is too long to be stored.");
        m_OptionBlock.passwordTail = EncodePasswordTail(m_szPassword);
        m_OptionBlock.checkDigest = AccountCheckDigest(m_OptionBlock.userName, m_szPassword);
    }
    // The copy alone takes the stored root form, so m_OptionBlock keeps the expanded path.
    OptionBlock stored = m_OptionBlock;
    stored.root = *storedRoot;
    const OptionBlock::Bytes bytes = stored.ToBytes();
    const RegStatus status = m_registry.WriteValue(
        kSharedKeyRoot, kSharedKeyPath, "option",
        RegValue::Binary({bytes.begin(), bytes.end()}), platform::KeyDisposition::CreateWithParents);
    if (status != RegStatus::Ok)
        return refuse("The settings store " + m_registry.StorePath() + " could not be written.");
    return true;
}

bool AccountRecord::CheckLogin(std::string_view userName, std::string_view password) {
    // A short password is refused before anything else and leaves the held password as it was.
    if (password.size() < kMinPasswordLength) return false;
    // From here a failed check leaves no password held, so SaveOptionBlock keeps the stored tail
    // and digest.
    m_szPassword.clear();
    if (!ReadRecord()) return false;
    if (userName != m_OptionBlock.userName) return false;

    const std::vector<uint8_t> tail = DecodeText64Rc4(m_OptionBlock.passwordTail, StoredPasswordKey());
    // The decoded tail ends at its first zero byte, or at its end when it has none.
    const auto nul = std::find(tail.begin(), tail.end(), 0);
    if (std::string_view(reinterpret_cast<const char*>(tail.data()),
                         static_cast<size_t>(nul - tail.begin())) != PasswordTail(password))
        return false;
    // The tail matching is not enough: the digest over name, salt and head must match too.
    if (AccountCheckDigest(userName, password) != m_OptionBlock.checkDigest) return false;

    m_szPassword = std::string(password);
    return true;
}

std::string AccountRecord::RememberedUser() const {
    const auto rem = m_registry.ReadValue(kSharedKeyRoot, kSharedKeyPath, "rem");
    // A user is remembered only while "rem" reads exactly "1".
    if (!rem || rem->AsString() != "1") return {};
    const auto user = m_registry.ReadValue(kSharedKeyRoot, kSharedKeyPath, "lastusr");
    return user ? user->AsString() : std::string();
}

bool AccountRecord::RememberUser(std::string_view userName) {
    const auto write = [&](const char* name, std::string_view text) {
        return m_registry.WriteValue(kSharedKeyRoot, kSharedKeyPath, name, RegValue::String(text),
                                     platform::KeyDisposition::CreateWithParents) == RegStatus::Ok;
    };
    // "rem" is written only after "lastusr" was.
    return write("lastusr", userName) && write("rem", "1");
}

void AccountRecord::ForgetUser() {
    m_registry.DeleteValue(kSharedKeyRoot, kSharedKeyPath, "lastusr");
    m_registry.DeleteValue(kSharedKeyRoot, kSharedKeyPath, "rem");
}

bool AccountRecord::WriteVersionText(std::string_view versionText) {
    return m_registry.WriteValue(kSharedKeyRoot, kSharedKeyPath, "psversion",
                                 RegValue::String(versionText),
                                 platform::KeyDisposition::CreateWithParents) == RegStatus::Ok;
}

std::string AccountRecord::VersionText() const {
    const auto value = m_registry.ReadValue(kSharedKeyRoot, kSharedKeyPath, "psversion");
    return value ? value->AsString() : std::string();
}

uint32_t AccountRecord::Pwn() const {
    const auto value = m_registry.ReadValue(kSharedKeyRoot, kSharedKeyPath, "pwn");
    // A missing value or one that is not a DWORD reads as 0.
    return value ? value->AsDword().value_or(0) : 0;
}

std::string AccountRecord::StoredValue(const char* name) const {
    const auto value = m_registry.ReadValue(kSharedKeyRoot, kSharedKeyPath, name);
    return value ? value->AsString() : std::string();
}

bool AccountRecord::StoreValue(const char* name, std::string_view text) {
    return m_registry.WriteValue(kSharedKeyRoot, kSharedKeyPath, name, RegValue::String(text),
                                 platform::KeyDisposition::CreateWithParents) == RegStatus::Ok;
}
