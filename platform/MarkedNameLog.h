#pragma once
// A program may keep a log of the hidden names carrying the suite's mark (HasReplacementMark)
// that it gives files beside the user's: a name is noted before it appears and noted gone once
// renamed or removed, so that a start after a kill or a power cut can find what was left wherever
// it lies. Without a log nothing is noted.

#include <cstdint>
#include <string>

namespace platform {

// The mark of the hidden names the suite gives new contents of files beside the user's
// (".mnemora-<kind>-XXXXXX"): a writer stopped while one stands leaves it beside a file still
// whole. Kinds: a turned photo, a copy, an editor's save.
inline constexpr char kTurnHiddenPrefix[] = ".mnemora-turn-";
inline constexpr char kCopyHiddenPrefix[] = ".mnemora-copy-";
inline constexpr char kSaveHiddenPrefix[] = ".mnemora-save-";

// Whether `fileName` (no folder) is such a name: a kind's prefix and six letters or digits. A
// user may name a file so too: only a log that noted it makes it the suite's.
bool HasReplacementMark(const std::string& fileName);

class IMarkedNameLog {
public:
    virtual ~IMarkedNameLog() = default;
    // Called before `path` exists under its name; answers 0 once the note would survive a power
    // cut from then on, else the errno that kept it from the disk (the name is then not made).
    virtual int Noting(const std::string& path) = 0;
    // Called once nothing has the name `path` any more (renamed away or removed).
    virtual void Gone(const std::string& path) = 0;
    // The same for every name made with `key` (KeyedLetters), noted once before the first.
    virtual int NotingKey(uint64_t key) = 0;
    virtual void KeyGone(uint64_t key) = 0;
};

// The program's log from now on; nullptr keeps none. The log lives as long as the process.
void SetMarkedNameLog(IMarkedNameLog* log);

// Notes `path` with the program's log when its name carries the mark: 0, or the errno of a note
// that could not be kept (the caller then must not make the name). The other says it went.
int NoteMarkedName(const std::string& path);
void NoteMarkedNameGone(const std::string& path);

// A writer that gives many hidden names (a walk of a whole folder) notes one key instead of each
// name: the six letters of each of its names come from the key, so that a log that kept the key
// knows every one of them, while a user's file of a like name is not taken for one. The key is
// never 0; NoteNameKey answers 0 or the errno of a note that did not reach the disk.
uint64_t NewNameKey();
int NoteNameKey(uint64_t key);
void NoteNameKeyGone(uint64_t key);

// How many names a writer tries under one prefix before it gives up (each taken name, the next).
inline constexpr int kMarkedNameAttempts = 100;

// The six letters of the `attempt`-th name tried under `prefix` with `key`.
std::string KeyedLetters(uint64_t key, const std::string& prefix, int attempt);

// Whether `fileName` (no folder) is "<prefix>XXXXXX" with letters a writer holding `key` gives.
bool IsKeyedName(const std::string& fileName, uint64_t key);

// A new empty file "<folder>/<prefix>XXXXXX" (mode 0600, opened for reading and writing), noted
// before it appears; answers its descriptor and sets `path`, or -1 with errno. With a `key`
// (NewNameKey) the letters are the key's, else random.
int CreateMarkedFile(const std::string& folder, const std::string& prefix, std::string& path,
                     uint64_t key = 0);

// Gives the open file without a name `fd` such a name in `folder`, noted before it appears;
// answers 0 and sets `path`, or an errno.
int LinkUnderMarkedName(int fd, const std::string& folder, const std::string& prefix, std::string& path,
                        uint64_t key = 0);

// Renames `from` to such a name in `folder` (on its file system), noted before it appears, without
// making a file first; answers 0 and sets `path`, or an errno.
int RenameUnderMarkedName(const std::string& from, const std::string& folder, const std::string& prefix,
                          std::string& path, uint64_t key = 0);

}  // namespace platform
