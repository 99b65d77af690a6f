#pragma once
// The Windows registry as the suite uses it: keys under three roots, typed values, and a
// "take" that reads and deletes a value in one step for values one process hands to another.
// Everything lives in one SQLite store per user that all processes of the suite share; each
// call is one transaction, so writes from several processes never overwrite each other's keys
// half-way, and a busy store is waited for rather than failing.
//
// Key paths are written the Windows way, "Software\\Vendor\\Product", and compared, like value
// names, without regard to case. The path "" names the root itself.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace platform {

enum class RootKey { LocalMachine, CurrentUser, ClassesRoot };

// Windows' own type numbers, kept so stored data reads the same.
enum class ValueType : uint32_t {
    String = 1 /* REG_SZ */,
    Binary = 3 /* REG_BINARY */,
    Dword = 4 /* REG_DWORD */
};

struct RegValue {
    ValueType type = ValueType::Binary;
    std::vector<uint8_t> data;

    // REG_SZ data holds the text and its terminating NUL, as Windows stores it.
    static RegValue String(std::string_view text);
    static RegValue Dword(uint32_t value);
    static RegValue Binary(std::vector<uint8_t> bytes);

    // The data as text up to its first NUL, whatever the type (Windows reads it so too).
    std::string AsString() const;
    // The little-endian value of a 4-byte datum; nothing for data of another size.
    std::optional<uint32_t> AsDword() const;

    bool operator==(const RegValue&) const = default;
};

struct NamedValue {
    std::string name;
    RegValue value;
};

enum class RegStatus { Ok, NotFound, StoreError };

// What made the store unusable, for the program to word in its own language.
enum class StoreFault {
    None,
    System,          // the system refused a step on the file: `error` is its errno
    NotRegularFile,  // a folder, a pipe or a device has the store's name
    NotNamed,        // no store is named
    Damaged,         // the file is no settings store, or a page of it is damaged
    Database,        // the database refused for another reason: `error` is its result code
};

// What a check of the whole store found.
struct StoreCheck {
    RegStatus status = RegStatus::Ok;  // Ok or StoreError
    bool busy = false;                 // another process holds the store locked
    std::string reason;                // the system's or the database's English, for the log; empty when Ok
    StoreFault fault = StoreFault::None;
    int error = 0;
};

// Whether a write may create its key (with every missing parent) or needs an existing key.
enum class KeyDisposition { OpenExisting, CreateWithParents };

class Registry {
public:
    // "$MNEMORA_REGISTRY" when set, else "$XDG_CONFIG_HOME/mnemora/registry.db" (with the XDG
    // default "$HOME/.config").
    static std::string DefaultStorePath();

    // The store of the current user, shared by the whole process.
    static Registry& User();

    // A registry on the given store file. The store is created (mode 0600) on first use; a store
    // that cannot be opened makes every call fail, and the next call tries again.
    explicit Registry(std::string storePath);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    const std::string& StorePath() const { return storePath_; }

    bool KeyExists(RootKey root, std::string_view path);
    // Creates the key and its missing parents; Ok also when it existed.
    RegStatus CreateKey(RootKey root, std::string_view path);

    // `status`, when given, tells a missing value (NotFound) from a store that could not be
    // read (StoreError; LastFailure() says why).
    std::optional<RegValue> ReadValue(RootKey root, std::string_view path, std::string_view name,
                                      RegStatus* status = nullptr);
    RegStatus WriteValue(RootKey root, std::string_view path, std::string_view name,
                         const RegValue& value,
                         KeyDisposition disposition = KeyDisposition::OpenExisting);
    RegStatus DeleteValue(RootKey root, std::string_view path, std::string_view name);

    // Reads and deletes the value in one transaction: of two processes taking the same value,
    // exactly one gets it, and a value written meanwhile is either taken whole or stays.
    std::optional<RegValue> TakeValue(RootKey root, std::string_view path, std::string_view name);

    // Reads the value and writes what `change` answers for it in one transaction; an answer of
    // nothing leaves the value as it is. NotFound when the key is missing and may not be created.
    // `change` runs inside the transaction: it must not call this registry.
    using ValueChange = std::function<std::optional<RegValue>(const std::optional<RegValue>&)>;
    RegStatus ModifyValue(RootKey root, std::string_view path, std::string_view name,
                          const ValueChange& change,
                          KeyDisposition disposition = KeyDisposition::OpenExisting);

    // Names of the direct subkeys (in alphabetical order, as Windows lists them) and the values
    // of a key (in the order they were created); nothing when the key is missing or the store
    // fails.
    std::optional<std::vector<std::string>> EnumSubkeys(RootKey root, std::string_view path);
    std::optional<std::vector<NamedValue>> EnumValues(RootKey root, std::string_view path);

    // Deletes the key with all its subkeys and values. A root cannot be deleted.
    RegStatus DeleteTree(RootKey root, std::string_view path);

    // Opens the store and reads every key and value once, waiting at most `busyWaitMs` for
    // another process's lock: a start finds out whether its settings can be read before it
    // takes missing ones for a first run, and can show that it waits.
    StoreCheck CheckStore(int busyWaitMs);

    // Why the last call failed on the store; empty after a call that reached it.
    std::string LastFailure();

private:
    template <typename Work>
    auto InTransaction(bool write, Work work) -> decltype(work());
    bool EnsureOpen(int busyWaitMs, int attempts);
    void Close();
    void NoteFailure(int code);

    std::string storePath_;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    // The file the connection opened: a store deleted or replaced since (an uninstall, a
    // restored backup) is opened afresh instead of being read and written unseen.
    uint64_t openedDevice_ = 0, openedInode_ = 0;
    std::string lastFailure_;
    bool lastFailureBusy_ = false;
    StoreFault lastFault_ = StoreFault::None;
    int lastError_ = 0;
};

}  // namespace platform
