#pragma once
// The walk that keeps the Photo Protector folder enciphered while nobody is logged in: at
// logout every protectable file becomes its .ejp file, at login every .ejp file of the account
// becomes its plain file again. A file is replaced only once its counterpart is complete, so a
// failure leaves both the source and any older counterpart in place.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/formats/MediaTypes.h"  // IsProtectableFile
#include "protector/EjpNames.h"
#include "protector/WalkFailure.h"
#include "protector/WalkFlush.h"
#include "protector/WalkRoom.h"

class AccountRecord;
class QObject;

// Whether anything, a dangling link included, already has that path.
bool NameIsTaken(const std::string& path);

// A photo whose new form could not take its own name (another photo had it) and took a free one:
// its plain name as it was meant to be and as it is.
struct RenamedPhoto {
    std::string intended;
    std::string given;
};

// Enciphers (`encrypt`) or deciphers every file of the folder, then each sub-folder in turn,
// with the logged-in account. Several files are handled at once on worker threads; the
// progress steps and log lines come from the calling thread in the order of the walk, and
// the call returns once every file is done. An old form leaves only once its new form is on the
// disk, and later files of the walk are written over it (see SpentForms.h) rather than it being
// freed and new blocks found. Failures of single files do not stop the walk;
// links are never followed. Each handled file's name is sent to the progress window (may be
// null) as a step. No file ever replaces another: a photo whose name another photo has (two
// .ejp files that decipher to one name, another account's .ejp file under a photo's .ejp name)
// takes a free name, is logged and is added to `renamed` (may be null). A plain file and an .ejp
// file of one name are two photos until the .ejp file deciphers to the plain file's very bytes:
// then the .ejp file goes, otherwise each walk keeps both. `mostWorkers` files at most are under
// way at once (0: the walk's own count); once a file meets a want of room, the walk goes on with
// one file at a time and that file is tried again, as room for one new form may be there when
// room for several was not. Each file the walk leaves as it was is logged and added to
// `failures` (may be null) with the step that failed and its errno. A folder path of fewer than
// 4 characters is refused and logged.
bool ProtectFolderTree(const AccountRecord& account, const std::string& folder, bool encrypt,
                       QObject* progressWindow, std::vector<RenamedPhoto>* renamed = nullptr,
                       int mostWorkers = 0, std::vector<WalkFailure>* failures = nullptr);

// One plain file into its .ejp file, the plain file removed after success. An empty file is
// not enciphered: it takes the encrypted name (or goes when that name exists). A failure is
// logged and the plain file stays.
bool ProtectFile(const AccountRecord& account, const std::string& path);

// One .ejp file of the account back into its plain file (`decryptedName`: the name it took), the
// .ejp file removed after success, or at once when the plain file of its name holds its very
// bytes; an empty .ejp placeholder takes its plain name again. Other files are left alone and
// answer false.
bool UnprotectFile(const AccountRecord& account, const std::string& path,
                   std::string& decryptedName, QObject* progressWindow);
