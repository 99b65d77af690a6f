#pragma once
// The Photo Protector account as the application holds it: the account record read from and
// saved to the shared registry key, the password of the logged-in user, the password check,
// and the registry values that belong to the account (last user, version text, pwn).
//
// A password is split after its 5th byte: the head is proven by the check digest (with the user
// name and the account salt), the tail by its enciphered copy. A login needs both.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/account/OptionBlock.h"
#include "core/files/MessageSink.h"
#include "platform/Registry.h"

class AccountRecord {
public:
    static constexpr size_t kMinPasswordLength = 5;
    // The longest password whose enciphered tail fits its field with a NUL.
    static constexpr size_t kMaxPasswordLength = 32;

    explicit AccountRecord(platform::Registry& registry = platform::Registry::User());

    // Reads "option" into m_OptionBlock (zeros when the key or value is missing or the value is
    // longer than the record) and cleans the root: trailing separators, blanks and line breaks
    // go, and a root without "Folder-Album" is dropped. A store that could not be read is
    // remembered (StoreFailure) until a later read succeeds.
    bool LoadOptionBlock();

    // Why the settings store could not be read at the last reading of the record; empty when
    // it was read (the record may still be missing: a first run).
    const std::string& StoreFailure() const { return m_storeFailure; }
    const std::string& StorePath() const { return m_registry.StorePath(); }

    // Refreshes the tail and digest from m_szPassword when one is held, then writes the record.
    // A user name, password or root too long for its field is refused, not cut; so is every
    // write after a reading that found the store unreadable, which would put an empty account
    // over the one the store still holds. A failure is reported to m_warningSink and answers
    // false.
    bool SaveOptionBlock();

    // True when the pair matches the stored account; then m_szPassword holds the password,
    // else it is empty. Reads the record afresh.
    bool CheckLogin(std::string_view userName, std::string_view password);

    // The user name the login offers: "lastusr" when "rem" is "1", else empty.
    std::string RememberedUser() const;
    bool RememberUser(std::string_view userName);
    void ForgetUser();

    // "psversion", the program's version text copied at start-up; "pwn", 0 when absent.
    bool WriteVersionText(std::string_view versionText);
    std::string VersionText() const;
    uint32_t Pwn() const;

    // A text value kept in the account's key beside the record (the working folders' names):
    // empty when it is not there.
    std::string StoredValue(const char* name) const;
    bool StoreValue(const char* name, std::string_view text);

    OptionBlock m_OptionBlock;
    std::string m_szPassword;  // the logged-in account's password; empty before a login
    int m_bLoggedIn = 0;       // 1 while the protected folder is decrypted
    IMessageSink* m_warningSink = nullptr;

private:
    bool ReadRecord();

    platform::Registry& m_registry;
    std::string m_storeFailure;
};

// The password from its 6th byte on: the part stored enciphered, in the record and in .ejp headers.
std::string_view PasswordTail(std::string_view password);

// Md5Hex of the user name, the account salt and the first five bytes of the password.
std::string AccountCheckDigest(std::string_view userName, std::string_view password);

// The password from its 6th byte on, enciphered and text-encoded for the record.
std::string EncodePasswordTail(std::string_view password);
