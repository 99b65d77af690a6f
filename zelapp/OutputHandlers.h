#pragma once
// The main frame's handlers of the album outputs: the self-playing album programs (the album
// program itself, the e-mail album, the autorun CD), the screen saver, the wallpaper, the video
// disc and the backups. InstallOutputHandlers hooks them to the Create messages the organizer
// sends; each answers as its output's code says.

#include "platform/XScreenSaver.h"
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "create/AlbumHeaderPanel.h"
#include "create/EmailAlbumSizes.h"

class QWidget;

namespace zel {

class CMainFrame;

// What the Create settings dialogs show at the top: the album on show, its icon, and the
// button that opens its settings.
AlbumHeader AlbumHeaderOf(CMainFrame& frame);
// A folder's path below the Folder-Album as the tree shows it: its working folder under the name
// the language gives (57833-57835), not the name on the disk. A folder elsewhere stays as it is.
std::string ShownAlbumPath(const std::string& folder);

// One self-playing album program of the album on show.
struct AlbumProgramRequest {
    int outputType = 0;  // OutputJob's kAutorunCd, kAlbumExe or kEmailAlbum
    std::string outputPath{};
    std::string password{}, description{};  // empty: no password
    std::optional<EmailAlbumSizes> email{};  // the e-mail album's sizes
    int quality = 79;        // the e-mail album's JPEG quality
    bool withMusic = true;   // the e-mail album's "Background Music"
    std::string caption{};   // of the "Processing!" window; empty: the output type's own
    std::string runFolder{}; // the caller's run folder; empty: one of the build's own
};
constexpr int kAlbumProgramNotWritten = -8;
// Makes the fixed page files and the player settings, then builds the program behind the
// "Processing!" window. 0 when the program was written; -1 empty album, -4 no run folder,
// -5 password file, -7 a fixed page file, kAlbumProgramNotWritten: each after telling the user.
int BuildAlbumProgram(CMainFrame& frame, const AlbumProgramRequest& request);

// Before a run of the album program or the CD program to outputPath starts: when its file
// system cannot hold even what the program surely takes, says so by the drive's name and
// answers true; nothing has been made then.
bool RefuseAlbumProgramWithoutRoom(CMainFrame& frame, int outputType, const std::string& outputPath);

// The album on show lies in the Photo Protector folder or below it: its photos, deciphered on
// disk, would travel in an output in the clear.
bool AlbumIsInProtector(const CMainFrame& frame);
// The same for one photo.
bool PhotoIsInProtector(const std::string& path);

// Before an album program or CD (`outputName`, its name's string number) of such an album is
// made without a password: tells the user that its photos leave the Photo Protector unprotected
// and offers the album's own password. False when the user chose to make nothing; otherwise
// password and description hold what the output gets (still empty when the user wants it
// without).
bool OfferAlbumPassword(CMainFrame& frame, uint32_t outputName, std::string& password, std::string& description);

// Before an output that cannot have a password (`outputName`, its name's string number) takes
// photos out of the Photo Protector: the same question, whether to make it without one. True
// when the user still wants it.
bool ConfirmPlainProtectorOutput(QWidget* owner, uint32_t outputName);

// The e-mail album: -1 empty album, -3 cancelled, -4 not written, 0 written.
// An album of the Photo Protector is made only after the user heard that it cannot have a
// password.
int CreateEmailAlbum(CMainFrame& frame);
// The autorun CD folder: -1 empty album, -3 cancelled, -4 the folder not made, other codes as
// BuildAlbumProgram, 0 written.
int CreateAutorunCD(CMainFrame& frame);

// Hooks the handlers to the frame's Create messages.
void InstallOutputHandlers(CMainFrame& frame);

// The page model of the album on show (the blank inside page of its theme) as a new BMP file in
// `folder`; empty when it cannot be made.
std::string RenderPageModel(CMainFrame& frame, const std::string& folder);

// The video disc's pictures: the album's cover page file when it has one, the pages, then its
// back page file when it has one.
std::vector<std::string> VideoDiscFrameList(const QStringList& pages);

// The video disc: -1 empty album or estimate not confirmed, -3 cancelled or not made, 0 after a
// run (the completion box only when the disc was written).
int CreatePhotoVcd(CMainFrame& frame);

// The completion box's note of a screen saver: how to run it, and whether it became the
// system's screen saver when the user asked for that (else `whyNot`).
std::string ScreenSaverDoneNote(bool installAsked, bool installed,
                                const platform::SaverInstallFailure& whyNot);

// The screen saver: -1 empty album, -2 cancelled, -3 not written, 0 written.
int CreateScreenSaver(CMainFrame& frame);

// 0 written, -2 cancelled.
int CreateWallpaper(CMainFrame& frame, const std::string& callerPath);

// The album backup of one folder: 0 written, -1 refused for lack of space, -2 cancelled,
// -3 not written.
int CreateBackupZip(CMainFrame& frame, const std::string& folder);

// What one backup archive holds beyond the plain files: the files packed enciphered, and the
// files that could not be packed (the user has been shown their names).
struct BackupZipCounts {
    int enciphered = 0;
    size_t failed = 0;
};

// One backup archive "<destinationFolder>/<name>.zip" of `folder`; `wholeBackup` chooses the
// progress caption. A folder at or below the Photo Protector is packed enciphered while its
// photos lie deciphered. Answers as CreateBackupZip.
int StartBackupZip(CMainFrame& frame, const std::string& folder, const std::string& name,
                   const std::string& destinationFolder, bool wholeBackup, BackupZipCounts& counts);

// The Folder-Album backup into `destination`: 0 after the completion box, -1 refused for lack
// of space, -3 an archive not written.
int CreateBackupFolder(CMainFrame& frame, const std::string& destination);

// The chooser's "Mnemora Backup Folder": asks for the destination while a Photo Protector user
// is logged in, else says that one must log in first. 0 done, -2 cancelled, -4 not logged in.
int RunBackupFolderOutput(CMainFrame& frame);

}  // namespace zel
