/*
 * Keeps a Windows-style registry in an SQLite file. Keys form a tree in one table, linked by
 * parent ids under three seeded root rows, and values hang off key ids; both are matched by
 * case-folded name. Each public operation runs through InTransaction, which holds the mutex,
 * reopens the store through EnsureOpen when needed, and runs a lambda between BEGIN and COMMIT.
 * Busy failures are retried, and any other failure closes the connection. NoteFailure sorts each
 * SQLite code into a fault and an error number, kept in members that LastFailure and CheckStore
 * report.
 */
#include "platform/Registry.h"

#include "platform/CaseFold.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace platform {
namespace {

// A failed SQLite call inside a transaction; it never leaves this file.
struct StoreFailure {
    // The SQLite result code, which may be an extended one. NoteFailure sorts it later.
    int code;
};

bool IsBusy(int code) {
    // Extended result codes keep the primary code in the low eight bits, so masking makes every
    // busy or locked variant count as busy.
    code &= 0xFF;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Owns one prepared statement for its scope. Any prepare, bind or step that fails throws
// StoreFailure, so callers can chain binds without checking each one.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); rc != SQLITE_OK)
            throw StoreFailure{rc};
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t value) {
        return Check(sqlite3_bind_int64(stmt_, index, value));
    }
    // SQLITE_TRANSIENT makes SQLite copy the text at bind time, so the view only has to live
    // through this call.
    Statement& Bind(int index, std::string_view text) {
        return Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT));
    }
    Statement& Bind(int index, const std::vector<uint8_t>& bytes) {
        // A zero-length blob must still be a blob, not NULL.
        static const uint8_t kEmpty = 0;
        // The data column is NOT NULL, so a NULL bind would make the insert fail. A non-null
        // pointer with length 0 binds an empty blob instead.
        return Check(sqlite3_bind_blob(stmt_, index, bytes.empty() ? &kEmpty : bytes.data(),
                                       static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    }

    // True while a row is there; false when done.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // Busy, locked and every other error code end up here as an exception.
        throw StoreFailure{rc};
    }
    // For statements that return no rows; a row that does come back is ignored.
    void Run() { Step(); }

    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        // The byte count is passed, so embedded NULs survive; a NULL column reads as an empty
        // string.
        return text ? std::string(text, sqlite3_column_bytes(stmt_, column)) : std::string();
    }
    std::vector<uint8_t> Blob(int column) const {
        auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
        // A null pointer from SQLite gives an empty vector.
        return bytes ? std::vector<uint8_t>(bytes, bytes + sqlite3_column_bytes(stmt_, column))
                     : std::vector<uint8_t>();
    }

private:
    Statement& Check(int rc) {
        if (rc != SQLITE_OK)
            throw StoreFailure{rc};
        return *this;
    }
    sqlite3_stmt* stmt_ = nullptr;
};

// sqlite3_exec runs each statement in the text in turn, and the first failure throws and skips the
// rest; kSchema relies on this.
void Exec(sqlite3* db, const char* sql) {
    if (int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        throw StoreFailure{rc};
}

// Keys and values are found by their case-folded names; the names as written are kept for
// enumeration.
const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys(
  id INTEGER PRIMARY KEY,
  parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  folded TEXT NOT NULL,
  UNIQUE(parent, folded));
CREATE TABLE IF NOT EXISTS key_values(
  key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  folded TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY(key, folded));
INSERT OR IGNORE INTO keys(id, parent, name, folded) VALUES
  (1, NULL, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine'),
  (2, NULL, 'HKEY_CURRENT_USER', 'hkey_current_user'),
  (3, NULL, 'HKEY_CLASSES_ROOT', 'hkey_classes_root');
)sql";

// Maps each root to the fixed row id seeded by the schema's INSERT OR IGNORE. The final return
// only covers values outside the enum.
int64_t RootId(RootKey root) {
    switch (root) {
        case RootKey::LocalMachine:
            return 1;
        case RootKey::CurrentUser:
            return 2;
        case RootKey::ClassesRoot:
            return 3;
    }
    return 1;
}

// Splits on backslashes and drops empty pieces. So both `\Software\Zel\` and `Software\Zel` give
// {"Software", "Zel"}, and "" gives no pieces, which stands for the root itself.
std::vector<std::string_view> SplitKeyPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The `<=` lets the piece after the last backslash be taken. The loop ends once start steps
    // past the end.
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// UNIQUE(parent, folded) allows at most one row here, so one step is enough.
std::optional<int64_t> FindChild(sqlite3* db, int64_t parent, std::string_view name) {
    Statement find(db, "SELECT id FROM keys WHERE parent = ? AND folded = ?");
    find.Bind(1, parent).Bind(2, FoldCase(name));
    if (!find.Step())
        return std::nullopt;
    return find.Int(0);
}

// Walks from the root row one piece at a time, and stops at the first piece that is missing. An
// empty path answers the root's id.
std::optional<int64_t> FindKey(sqlite3* db, RootKey root, std::string_view path) {
    int64_t id = RootId(root);
    for (std::string_view part : SplitKeyPath(path)) {
        std::optional<int64_t> child = FindChild(db, id, part);
        if (!child)
            return std::nullopt;
        id = *child;
    }
    return id;
}

// Reuses each piece that exists and inserts the rest. An existing key keeps the spelling it was
// first created with, even when this path spells it differently.
int64_t CreateKeyPath(sqlite3* db, RootKey root, std::string_view path) {
    int64_t id = RootId(root);
    for (std::string_view part : SplitKeyPath(path)) {
        if (std::optional<int64_t> child = FindChild(db, id, part)) {
            id = *child;
            continue;
        }
        Statement insert(db, "INSERT INTO keys(parent, name, folded) VALUES(?, ?, ?)");
        insert.Bind(1, id).Bind(2, part).Bind(3, FoldCase(part)).Run();
        // The insert has just run on this connection, so this is the new key's id and becomes the
        // parent of the next piece.
        id = sqlite3_last_insert_rowid(db);
    }
    return id;
}

// Any disposition other than CreateWithParents only opens an existing key, and answers nothing
// when it is missing.
std::optional<int64_t> OpenOrCreate(sqlite3* db, RootKey root, std::string_view path,
                                    KeyDisposition disposition) {
    if (disposition == KeyDisposition::CreateWithParents)
        return CreateKeyPath(db, root, path);
    return FindKey(db, root, path);
}

std::optional<RegValue> SelectValue(sqlite3* db, int64_t key, std::string_view name) {
    Statement select(db, "SELECT type, data FROM key_values WHERE key = ? AND folded = ?");
    select.Bind(1, key).Bind(2, FoldCase(name));
    if (!select.Step())
        return std::nullopt;
    // The type is stored as an integer and cast back to ValueType unchecked.
    return RegValue{static_cast<ValueType>(select.Int(0)), select.Blob(1)};
}

void UpsertValue(sqlite3* db, int64_t key, std::string_view name, const RegValue& value) {
    // An update in place keeps the value's position in the enumeration, as Windows does.
    Statement upsert(db,
                     "INSERT INTO key_values(key, name, folded, type, data) VALUES(?, ?, ?, ?, ?) "
                     "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, "
                     "data = excluded.data");
    // The name as written is stored only for a new row. The conflict update changes type and data
    // only, so an existing value keeps its first spelling.
    upsert.Bind(1, key).Bind(2, name).Bind(3, FoldCase(name));
    upsert.Bind(4, static_cast<int64_t>(value.type)).Bind(5, value.data).Run();
}

bool RemoveValue(sqlite3* db, int64_t key, std::string_view name) {
    Statement remove(db, "DELETE FROM key_values WHERE key = ? AND folded = ?");
    remove.Bind(1, key).Bind(2, FoldCase(name)).Run();
    // Counts the rows this DELETE removed; 0 means there was no such value, which callers report
    // as NotFound.
    return sqlite3_changes(db) > 0;
}

// Why a store file cannot be used: the fault and the system's error number.
struct StoreFileProblem {
    StoreFault fault = StoreFault::None;
    int error = 0;
};

// Reads errno, so it must be called right after the failing call, before anything else can
// overwrite errno.
StoreFileProblem SystemProblem() { return {StoreFault::System, errno}; }

// Creates the store file with mode 0600 before SQLite does, so it is never open to others, and
// closes an existing one of ours that is. Answers why the file cannot be used, of fault None
// when it can.
StoreFileProblem PrepareStoreFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A failure here is dropped through ec; a missing folder then shows up as the failing open
    // below.
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    // An existing store is checked by name, never opened here: closing any descriptor of the file
    // drops every lock this process holds on it, the database's own included. Another process
    // closing the store would then take itself for the last user and delete the write-ahead log
    // under this process's connection, which would never see another process's change again.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        // A file that did not exist a moment ago holds no lock of ours.
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            close(fd);
        else if (errno != EEXIST)
            return SystemProblem();
        if (stat(path.c_str(), &st) != 0)
            return SystemProblem();
    }
    if (!S_ISREG(st.st_mode))
        return {StoreFault::NotRegularFile, 0};
    // Only a file this user owns is tightened to 0600; a file of another owner is used as it is.
    if (st.st_uid == geteuid() && (st.st_mode & 077) != 0 && chmod(path.c_str(), 0600) != 0)
        return SystemProblem();
    return {};
}

// SQLite's busy handler waits up to this long inside one call before it reports busy.
constexpr int kBusyTimeoutMs = 5000;
// Bounds the whole attempts in InTransaction and the setup attempts EnsureOpen makes for it.
constexpr int kBusyRetries = 6;

}  // namespace

RegValue RegValue::String(std::string_view text) {
    RegValue value{ValueType::String, std::vector<uint8_t>(text.begin(), text.end())};
    // Ends with a NUL like a Windows string value: "ab" is stored as the three bytes a, b, 0.
    value.data.push_back(0);
    return value;
}

RegValue RegValue::Dword(uint32_t number) {
    // Little-endian: 0x12345678 is stored as 78 56 34 12.
    return RegValue{ValueType::Dword,
                    {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                     static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)}};
}

RegValue RegValue::Binary(std::vector<uint8_t> bytes) {
    return RegValue{ValueType::Binary, std::move(bytes)};
}

std::string RegValue::AsString() const {
    std::string text(data.begin(), data.end());
    // Cuts at the first NUL, so data with no NUL is taken whole.
    size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return text;
}

std::optional<uint32_t> RegValue::AsDword() const {
    // Only exactly four bytes count as a number; they are read back in Dword's little-endian
    // order.
    if (data.size() != 4)
        return std::nullopt;
    return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
           (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

std::string Registry::DefaultStorePath() {
    // A non-empty MNEMORA_REGISTRY wins. A relative XDG_CONFIG_HOME is ignored, and with HOME
    // unset too the path becomes "/.config/mnemora/registry.db".
    if (const char* explicitPath = std::getenv("MNEMORA_REGISTRY"); explicitPath && *explicitPath)
        return explicitPath;
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        config = std::string(home && *home ? home : "") + "/.config";
    }
    return config + "/mnemora/registry.db";
}

Registry& Registry::User() {
    // Built on the first call. The constructor only stores the path, so the file is first touched
    // by the first operation.
    static Registry registry(DefaultStorePath());
    return registry;
}

Registry::Registry(std::string storePath) : storePath_(std::move(storePath)) {}

Registry::~Registry() {
    Close();
}

void Registry::Close() {
    if (db_)
        sqlite3_close_v2(db_);
    // Nulling db_ makes the next EnsureOpen open the store again.
    db_ = nullptr;
}

void Registry::NoteFailure(int code) {
    lastFailureBusy_ = IsBusy(code);
    // The connection's own message names the failing step ("file is not a database").
    const char* message = db_ ? sqlite3_errmsg(db_) : nullptr;
    // "not an error" is what the connection reports when its last call succeeded. That message, or
    // none, falls back to the generic text for the code.
    lastFailure_ = message && *message && std::strcmp(message, "not an error") != 0
                       ? message
                       : sqlite3_errstr(code);
    // A damaged file, a refusal of the system on the file (its errno, as SQLite saw it), or the
    // database's own code.
    const int primary = code & 0xff;
    const int systemError = db_ ? sqlite3_system_errno(db_) : 0;
    // For example, SQLITE_FULL with no system errno gives System with ENOSPC. An I/O error with
    // errno EACCES gives System with EACCES. A CANTOPEN with errno 0 falls through to Database
    // with the raw code.
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        lastFault_ = StoreFault::Damaged;
        lastError_ = 0;
    } else if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
                primary == SQLITE_PERM || primary == SQLITE_FULL) &&
               (systemError != 0 || primary == SQLITE_FULL)) {
        lastFault_ = StoreFault::System;
        lastError_ = systemError != 0 ? systemError : ENOSPC;
    } else {
        lastFault_ = StoreFault::Database;
        lastError_ = code;
    }
}

bool Registry::EnsureOpen(int busyWaitMs, int attempts) {
    // An open connection is kept only while the path still names the same device and inode. A
    // store that was deleted or renamed over is closed and opened again.
    if (db_) {
        struct stat st {};
        if (stat(storePath_.c_str(), &st) == 0 && st.st_dev == openedDevice_ &&
            st.st_ino == openedInode_)
            return true;
        Close();
    }
    if (storePath_.empty()) {
        lastFailure_ = "no store is named";
        lastFault_ = StoreFault::NotNamed;
        lastError_ = 0;
        return false;
    }
    if (const StoreFileProblem problem = PrepareStoreFile(storePath_); problem.fault != StoreFault::None) {
        lastFailure_ = problem.fault == StoreFault::System ? std::strerror(problem.error) : "it is not a regular file";
        lastFailureBusy_ = false;
        lastFault_ = problem.fault;
        lastError_ = problem.error;
        return false;
    }
    // The identity is recorded after PrepareStoreFile has made sure the file exists, so the check
    // above compares against the file SQLite will open.
    if (struct stat st {}; stat(storePath_.c_str(), &st) == 0) {
        openedDevice_ = st.st_dev;
        openedInode_ = st.st_ino;
    }
    // There is no SQLITE_OPEN_CREATE: PrepareStoreFile has already made the file with mode 0600,
    // so SQLite never creates it under its own mode.
    if (int rc = sqlite3_open_v2(storePath_.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        rc != SQLITE_OK) {
        NoteFailure(rc);
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, busyWaitMs);
    // Only busy failures retry the setup; any other failure ends it after the first attempt.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        try {
            // WAL lets readers go on while one process writes; FULL sync keeps every committed
            // hand-over even when the machine goes down right after.
            Exec(db_, "PRAGMA journal_mode = WAL");
            Exec(db_, "PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
            // Takes the write lock before the schema, so the tables and seed rows are written by
            // one process at a time.
            Exec(db_, "BEGIN IMMEDIATE");
            try {
                Exec(db_, kSchema);
                Exec(db_, "COMMIT");
            } catch (const StoreFailure&) {
                // The ROLLBACK's own result is ignored; the rethrow lets the outer catch record
                // the original failure.
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            return true;
        } catch (const StoreFailure& failure) {
            NoteFailure(failure.code);
            if (!IsBusy(failure.code))
                break;
        }
    }
    Close();
    return false;
}

// Runs `work` as one transaction (IMMEDIATE for writes, so two writers never deadlock on a
// lock upgrade). A busy store is retried; any other failure rolls back and answers nothing.
template <typename Work>
auto Registry::InTransaction(bool write, Work work) -> decltype(work()) {
    // The connection is opened NOMUTEX, so this mutex alone serializes the callers that share this
    // Registry.
    std::lock_guard lock(mutex_);
    for (int attempt = 0; attempt < kBusyRetries; ++attempt) {
        if (!EnsureOpen(kBusyTimeoutMs, kBusyRetries))
            return std::nullopt;
        bool begun = false;
        try {
            Exec(db_, write ? "BEGIN IMMEDIATE" : "BEGIN");
            begun = true;
            // A Statement inside work can throw; the result type is an optional, so nullopt tells
            // callers that the store failed.
            auto result = work();
            Exec(db_, "COMMIT");
            lastFailure_.clear();
            lastFault_ = StoreFault::None;
            lastError_ = 0;
            lastFailureBusy_ = false;
            return result;
        } catch (const StoreFailure& failure) {
            NoteFailure(failure.code);
            // A failed BEGIN left no transaction open, so there is nothing to roll back.
            if (begun)
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            if (IsBusy(failure.code))
                continue;
            // A store that went bad (replaced, corrupted) is opened afresh on the next call.
            Close();
            return std::nullopt;
        }
    }
    // After kBusyRetries busy failures, the last one stays recorded, with its busy flag set.
    return std::nullopt;
}

namespace {

// nullopt becomes StoreError, true becomes Ok, and false becomes NotFound.
RegStatus StatusOf(const std::optional<bool>& found) {
    if (!found)
        return RegStatus::StoreError;
    return *found ? RegStatus::Ok : RegStatus::NotFound;
}

}  // namespace

bool Registry::KeyExists(RootKey root, std::string_view path) {
    auto found = InTransaction(
        false, [&]() -> std::optional<bool> { return FindKey(db_, root, path).has_value(); });
    // A store error reads as false, so here it cannot be told apart from a missing key.
    return found.value_or(false);
}

// An existing key is no failure, so the answer is Ok unless the store fails.
RegStatus Registry::CreateKey(RootKey root, std::string_view path) {
    return StatusOf(InTransaction(true, [&]() -> std::optional<bool> {
        CreateKeyPath(db_, root, path);
        return true;
    }));
}

std::optional<RegValue> Registry::ReadValue(RootKey root, std::string_view path,
                                            std::string_view name, RegStatus* status) {
    auto read = InTransaction(false, [&]() -> std::optional<std::optional<RegValue>> {
        std::optional<int64_t> key = FindKey(db_, root, path);
        if (!key)
            return std::optional<RegValue>();
        return SelectValue(db_, *key, name);
    });
    if (status)
        *status = !read ? RegStatus::StoreError : *read ? RegStatus::Ok : RegStatus::NotFound;
    return read ? *read : std::nullopt;
}

RegStatus Registry::WriteValue(RootKey root, std::string_view path, std::string_view name,
                               const RegValue& value, KeyDisposition disposition) {
    return StatusOf(InTransaction(true, [&]() -> std::optional<bool> {
        std::optional<int64_t> key = OpenOrCreate(db_, root, path, disposition);
        // Without CreateWithParents a missing key gives NotFound, and nothing is written.
        if (!key)
            return false;
        UpsertValue(db_, *key, name, value);
        return true;
    }));
}

RegStatus Registry::DeleteValue(RootKey root, std::string_view path, std::string_view name) {
    return StatusOf(InTransaction(true, [&]() -> std::optional<bool> {
        std::optional<int64_t> key = FindKey(db_, root, path);
        // Answers NotFound when either the key or the value is missing.
        return key && RemoveValue(db_, *key, name);
    }));
}

std::optional<RegValue> Registry::TakeValue(RootKey root, std::string_view path,
                                            std::string_view name) {
    // Reading and removing share one IMMEDIATE transaction, so no other writer can take the same
    // value in between. A store error and a missing value both answer nothing.
    auto taken = InTransaction(true, [&]() -> std::optional<std::optional<RegValue>> {
        std::optional<int64_t> key = FindKey(db_, root, path);
        if (!key)
            return std::optional<RegValue>();
        std::optional<RegValue> value = SelectValue(db_, *key, name);
        if (value)
            RemoveValue(db_, *key, name);
        return value;
    });
    return taken ? *taken : std::nullopt;
}

RegStatus Registry::ModifyValue(RootKey root, std::string_view path, std::string_view name,
                                const ValueChange& change, KeyDisposition disposition) {
    return StatusOf(InTransaction(true, [&]() -> std::optional<bool> {
        std::optional<int64_t> key = OpenOrCreate(db_, root, path, disposition);
        if (!key)
            return false;
        // change gets the current value, or nothing when there is none. When change answers
        // nothing, the stored value is left as it is. A busy failure retries the whole
        // transaction, so change may be called more than once.
        if (std::optional<RegValue> changed = change(SelectValue(db_, *key, name)))
            UpsertValue(db_, *key, name, *changed);
        return true;
    }));
}

std::optional<std::vector<std::string>> Registry::EnumSubkeys(RootKey root, std::string_view path) {
    auto names =
        InTransaction(false, [&]() -> std::optional<std::optional<std::vector<std::string>>> {
            std::optional<int64_t> key = FindKey(db_, root, path);
            if (!key)
                return std::optional<std::vector<std::string>>();
            // Ordered by folded name, not by the order of creation.
            Statement list(db_, "SELECT name FROM keys WHERE parent = ? ORDER BY folded");
            list.Bind(1, *key);
            std::vector<std::string> result;
            while (list.Step()) result.push_back(list.Text(0));
            return result;
        });
    return names ? *names : std::nullopt;
}

std::optional<std::vector<NamedValue>> Registry::EnumValues(RootKey root, std::string_view path) {
    auto values =
        InTransaction(false, [&]() -> std::optional<std::optional<std::vector<NamedValue>>> {
            std::optional<int64_t> key = FindKey(db_, root, path);
            if (!key)
                return std::optional<std::vector<NamedValue>>();
            Statement list(db_,
                           "SELECT name, type, data FROM key_values WHERE key = ? ORDER BY rowid");
            list.Bind(1, *key);
            std::vector<NamedValue> result;
            while (list.Step())
                result.push_back(
                    {list.Text(0), {static_cast<ValueType>(list.Int(1)), list.Blob(2)}});
            return result;
        });
    return values ? *values : std::nullopt;
}

RegStatus Registry::DeleteTree(RootKey root, std::string_view path) {
    // A path with no pieces would name a root, so it is refused before the store is touched.
    if (SplitKeyPath(path).empty())
        return RegStatus::StoreError;
    return StatusOf(InTransaction(true, [&]() -> std::optional<bool> {
        std::optional<int64_t> key = FindKey(db_, root, path);
        if (!key)
            return false;
        // Subkeys and values go with it through the cascading references.
        Statement remove(db_, "DELETE FROM keys WHERE id = ?");
        // The cascade works only because EnsureOpen sets foreign_keys = ON on each connection.
        remove.Bind(1, *key).Run();
        return true;
    }));
}

}  // namespace platform

namespace platform {

// Makes one open attempt with the caller's wait, reads every row of both tables, and then restores
// the normal busy timeout. A busy failure keeps the connection; any other failure closes it.
StoreCheck Registry::CheckStore(int busyWaitMs) {
    std::lock_guard lock(mutex_);
    const auto failed = [this] {
        return StoreCheck{RegStatus::StoreError, lastFailureBusy_, lastFailure_, lastFault_, lastError_};
    };
    if (!EnsureOpen(busyWaitMs, 1))
        return failed();
    sqlite3_busy_timeout(db_, busyWaitMs);
    bool begun = false;
    try {
        Exec(db_, "BEGIN");
        begun = true;
        // Every row of both tables is read, so a damaged page anywhere in them shows here.
        Statement keys(db_, "SELECT count(*), sum(length(name)) FROM keys");
        // The counts are not used; running the queries is what matters.
        keys.Step();
        Statement values(db_, "SELECT count(*), sum(length(data)) FROM key_values");
        values.Step();
        Exec(db_, "COMMIT");
    } catch (const StoreFailure& failure) {
        NoteFailure(failure.code);
        if (begun)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!IsBusy(failure.code))
            Close();
        else
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        return failed();
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    lastFailure_.clear();
    lastFault_ = StoreFault::None;
    lastError_ = 0;
    lastFailureBusy_ = false;
    return {};
}

std::string Registry::LastFailure() {
    // The text is returned as a copy taken under the lock.
    std::lock_guard lock(mutex_);
    return lastFailure_;
}

}  // namespace platform
