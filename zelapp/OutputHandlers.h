#pragma once
// The main frame's handlers of the album outputs that make a single file or folder of their own:
// the wallpaper, the album backup and the Folder-Album backup. InstallOutputHandlers hooks them
// to the Create messages the organizer sends; each answers as its output's code says.

#include <QStringList>
#include <string>
#include <vector>

namespace zel {

class CMainFrame;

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

// The screen saver: -1 empty album, -2 cancelled, -3 not written, 0 written.
int CreateScreenSaver(CMainFrame& frame);

// 0 written, -2 cancelled.
int CreateWallpaper(CMainFrame& frame, const std::string& callerPath);

// The album backup of one folder: 0 written, -1 refused for lack of space, -2 cancelled,
// -3 not written.
int CreateBackupZip(CMainFrame& frame, const std::string& folder);

// One backup archive "<destinationFolder>/<name>.zip" of `folder`; `wholeBackup` chooses the
// progress caption. Answers as CreateBackupZip; the number of files packed enciphered goes to
// `enciphered`.
int StartBackupZip(CMainFrame& frame, const std::string& folder, const std::string& name,
                   const std::string& destinationFolder, bool wholeBackup, int& enciphered);

// The Folder-Album backup into `destination`: 0 after the completion box, -1 refused for lack
// of space, -3 an archive not written.
int CreateBackupFolder(CMainFrame& frame, const std::string& destination);

// The chooser's "Mnemora Backup Folder": asks for the destination while a Photo Protector user
// is logged in, else says that one must log in first. 0 done, -2 cancelled, -4 not logged in.
int RunBackupFolderOutput(CMainFrame& frame);

}  // namespace zel
