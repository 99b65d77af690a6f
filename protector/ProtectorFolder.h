#pragma once
// The Photo Protector folder as the organizer opens and locks it. Logging in deciphers the
// folder in place, logging out enciphers it again; the login state (the account's
// m_bLoggedIn) changes only once the walk has done its work, so the state never claims a
// locked folder while plaintext photos still lie in it. Every walk first checks that the
// folder's file systems have the room it needs (RoomsForWalk) and walks with as many workers as
// that room allows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "protector/WalkFailure.h"

class AccountRecord;
class QWidget;

class CProtectorFolder {
public:
    enum class LockResult {
        Done,       // every file was handled (or there was none)
        NoSpace,    // refused before touching a file; the user was told
        FilesLeft,  // the walk ran, but some files could not be handled
    };

    CProtectorFolder(AccountRecord& account, std::string folder);

    bool IsLoggedIn() const;
    const std::string& Folder() const { return m_folder; }
    // After the Folder-Album moved.
    void SetFolder(std::string folder) { m_folder = std::move(folder); }

    // The login (the account is created on first use), then the folder is deciphered. True
    // when the user is logged in. A folder the disk has no room to decipher keeps the user
    // logged out; files that could not be deciphered are reported and stay enciphered, while
    // the user is logged in so that the next logout locks what was opened.
    bool Login(QWidget* owner);

    // Enciphers the folder; the user is logged out only when no plain photo is left in it.
    // Otherwise the user stays logged in and is told why. True when logged out.
    bool Logout(QWidget* owner);

    // The walk itself under the "Processing!" window. `filesLeft` receives how many files
    // stay unhandled (plain after enciphering, enciphered after deciphering).
    LockResult LockProtector(bool encrypt, QWidget* owner, int* filesLeft = nullptr);

    // At start: removes the partial files an interrupted walk left and, when plain photos are
    // still in the folder (the program was killed while logged in, or a logout failed), asks
    // for the login and enciphers them; the user is logged out again once all are enciphered
    // (otherwise stays logged in, as after a failed logout). Answers how many plain photos
    // remain in the clear. `question` (its "%d" the count) asks in place of the start's question.
    int RecoverInterruptedSession(QWidget* owner, const std::string& question = {});

    // Where the free space is read (tests stand in for a full disk); null restores the file
    // system's own answer.
    using FreeSpaceProbe = std::function<uint64_t(const std::string& folder)>;
    static void SetFreeSpaceProbe(FreeSpaceProbe probe);

private:
    AccountRecord& m_account;
    std::string m_folder;
    std::vector<WalkFailure> m_failures;  // the files the last walk left as they were, and why
};

// How many workers a walk of the folder may have in the room its file systems have (its own and
// any mounted inside it): as many as fit on each, down to one. 0 when not even one fits on one
// of them: the user is then told which disk that is and how much it lacks.
int WalkWorkersWithRoom(const std::string& folder, bool encrypt, QWidget* owner);

// Which disks (each file system where room ran out for `failures`) lack room now, and how much
// one file at a time needs there, for a box about files that a want of room left as they were.
std::string RoomLeftText(const std::vector<WalkFailure>& failures, bool encrypt);

// The clean end of a session, at exit: while logged in the folder is enciphered again (and the
// state cleared when that succeeded). True when nothing of the folder is left in the clear.
bool LockProtectorAtExit(AccountRecord& account, const std::string& folder, QWidget* owner);

// Before an uninstall, for an account whose password was just proven (the record holds it):
// deciphers the whole folder under a "Processing!" window with the given texts. Answers how
// many files stay enciphered, or -1 when the disk has no room (nothing was touched; the user
// was told).
int DecipherProtectorForUninstall(AccountRecord& account, const std::string& folder,
                                  QWidget* owner, const std::string& caption,
                                  const std::string& text);
