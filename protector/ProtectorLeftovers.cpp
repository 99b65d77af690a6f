#include "protector/ProtectorLeftovers.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "core/files/FileUtils.h"
#include "core/files/FolderListing.h"
#include "core/files/LogFile.h"
#include "core/files/MarkedFileJournal.h"
#include "platform/MarkedNameLog.h"
#include "platform/RenameWithoutReplacing.h"
#include "protector/EjpBodyMatch.h"
#include "protector/EjpFile.h"
#include "protector/EjpHeader.h"
#include "protector/EjpNames.h"
#include "protector/ProtectorFiles.h"
#include "protector/ProtectorWalk.h"

namespace {

bool AreUniqueLetters(std::string_view text) {
    constexpr size_t kUniqueLetters = 6;
    return text.size() == kUniqueLetters &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// The "<name>" of a hidden form the walk marked as its own (".<name>.ejpwalk-XXXXXX"), or empty.
std::string MarkedFormTarget(const std::string& fileName) {
    const std::string mark = "." + std::string(kWalkMark);
    const size_t markAt = fileName.rfind(mark);
    if (fileName.empty() || fileName[0] != '.' || markAt == std::string::npos || markAt < 2 ||
        !AreUniqueLetters(std::string_view(fileName).substr(markAt + mark.size())))
        return {};
    return fileName.substr(1, markAt - 1);
}

// The "<name>" of a hidden file named as an earlier version named its walk's forms
// (".<name>.XXXXXX"), or empty. A user's own file may be named so too (".holiday.jpg.backup"):
// only its bytes can tell.
std::string UnmarkedFormTarget(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    if (fileName.size() < 3 || fileName[0] != '.' || dot == std::string::npos || dot < 2 ||
        !AreUniqueLetters(std::string_view(fileName).substr(dot + 1)))
        return {};
    return fileName.substr(1, dot - 1);
}

// Whether a walk would have written a hidden form for `name`: an .ejp file or a protectable one.
bool IsWalkedName(const std::string& name) {
    return HasEjpExtension(name) || (!name.empty() && IsProtectableFile(name));
}

// Whether a hidden form's bytes are the beginning of the photo the file `other`, its other form,
// holds (or the whole of it), deciphered with the account's cipher: then it holds nothing the
// photo lacks. An empty file proves nothing.
bool PhotoHoldsHiddenForm(const EjpCipher& cipher, const std::string& hiddenPath, uint64_t size,
                          const std::string& other) {
    if (size == 0)
        return false;
    if (!HasEjpExtension(other)) {
        const EjpBodyMatch match = MatchDeciphered(cipher, hiddenPath, other);
        return match == EjpBodyMatch::Same || match == EjpBodyMatch::BodyIsShorter;
    }
    const EjpBodyMatch match = MatchDeciphered(cipher, other, hiddenPath);
    return match == EjpBodyMatch::Same || match == EjpBodyMatch::PlainIsShorter;
}

int64_t SizeOf(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : -1;
}

// Whether the photo a hidden form of `name` belongs to is whole under its other name, the file
// `other`: the hidden form is then a half-written or a spent form of it and holds nothing the
// other lacks.
bool OtherFormIsWhole(const std::string& name, const std::string& other, int64_t hiddenSize) {
    const int64_t otherSize = SizeOf(other);
    const auto header = static_cast<int64_t>(EjpHeader::kSize);
    if (HasEjpExtension(name))
        return otherSize >= 0 && hiddenSize <= otherSize + header;
    return otherSize >= header && hiddenSize <= otherSize - header && IsProtectedFile(other);
}

// A hidden form the walk marked as its own, and the photo it belongs to.
struct MarkedForm {
    std::string path;
    std::string name;                 // the name it was written for, without its folder
    std::vector<std::string> others;  // the paths the photo's other form may have
    uint64_t size = 0;
    bool keyed = false;               // its name is one a killed walk's journaled key gives
};

bool MadeWithAnyKey(const std::string& fileName, const std::vector<uint64_t>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](uint64_t key) { return platform::IsKeyedName(fileName, key); });
}

// Whether the account's cipher shows the form's bytes held by the photo under its other name.
bool HeldByItsPhoto(const MarkedForm& form, const EjpCipher* cipher) {
    return cipher && std::any_of(form.others.begin(), form.others.end(), [&](const std::string& other) {
               return PhotoHoldsHiddenForm(*cipher, form.path, form.size, other);
           });
}

// Finds the photos the short-named hidden forms of one folder belong to, by the digest of the
// name each was written for (in `name`): the other form of that name is one of the folder's
// files. Two files can stand for one name (".ejp" and ".EJP"): the form is then whole elsewhere
// only where both hold its photo. A digest that fits no file tells nothing: its form stays.
void ResolveDigests(const std::string& folder, std::vector<MarkedForm>& forms,
                    std::vector<MarkedForm>& resolved) {
    std::map<std::string, std::vector<std::string>> othersByDigest;
    std::vector<FolderEntry> entries;
    ListFolder(folder, entries);
    for (const FolderEntry& entry : entries)
        if (entry.kind == EntryKind::File && DigestOfWalkHiddenName(entry.name).empty())
            othersByDigest[WalkNameDigest(OtherFormName(entry.name))].push_back(entry.name);
    for (MarkedForm& form : forms) {
        const auto found = othersByDigest.find(form.name);
        if (found == othersByDigest.end())
            continue;
        form.name = OtherFormName(found->second.front());
        for (const std::string& other : found->second) form.others.push_back(folder + "/" + other);
        resolved.push_back(std::move(form));
    }
}

enum class Fate { Remove, TakeName, Keep, Wait };

// What becomes of a hidden form the walk marked as its own: it goes where the photo is whole
// under its other name, else it may be the photo's only copy and takes that name back. A digest
// that fits several photos (two names of one digest, or ".ejp" and ".EJP") names none of them
// surely: the form goes where its bytes show that one of them holds it, which takes the account's
// cipher; without the cipher it waits for a clean-up that has it, and otherwise stays hidden.
Fate FateOf(const MarkedForm& form, const EjpCipher* cipher) {
    const auto size = static_cast<int64_t>(form.size);
    const bool whole =
        std::all_of(form.others.begin(), form.others.end(), [&](const std::string& other) {
            return OtherFormIsWhole(form.name, other, size);
        });
    if (whole)
        return Fate::Remove;
    if (form.others.size() == 1)
        return Fate::TakeName;
    if (!cipher)
        return Fate::Wait;
    const bool held =
        std::any_of(form.others.begin(), form.others.end(), [&](const std::string& other) {
            return PhotoHoldsHiddenForm(*cipher, form.path, form.size, other);
        });
    return held ? Fate::Remove : Fate::Keep;
}

}  // namespace

std::vector<std::string> FindPlainProtectableFiles(const std::string& folder) {
    std::vector<std::string> found;
    ForEachProtectorFile(folder, [&](const std::string& dir, const std::string& name, uint64_t) {
        const std::string path = dir + "/" + name;
        if (MarkedFormTarget(name).empty() && UnmarkedFormTarget(name).empty() && IsProtectableFile(path))
            found.push_back(path);
    });
    return found;
}

std::vector<std::string> FindUndecipheredFiles(const std::string& folder) {
    std::vector<std::string> found;
    ForEachProtectorFile(folder, [&](const std::string& dir, const std::string& name, uint64_t) {
        const std::string path = dir + "/" + name;
        if (HasEjpExtension(name) && IsProtectedFile(path))
            found.push_back(path);
    });
    return found;
}

std::vector<std::string> FindUnaccountedMarkedFiles(const std::string& folder) {
    // By the file itself: a journal names a path as its program saw it, which may lead through a
    // link to the Photo Protector.
    std::set<std::pair<dev_t, ino_t>> atWork;
    for (const std::string& path : MarkedNamesAtWork())
        if (struct stat info {}; lstat(path.c_str(), &info) == 0)
            atWork.insert({info.st_dev, info.st_ino});
    std::vector<std::string> found;
    ForEachProtectorFile(folder, [&](const std::string& dir, const std::string& name, uint64_t) {
        const std::string path = dir + "/" + name;
        struct stat info {};
        if (platform::HasReplacementMark(name) && lstat(path.c_str(), &info) == 0 &&
            !atWork.contains({info.st_dev, info.st_ino}))
            found.push_back(path);
    });
    return found;
}

PartialCopies RemovePartialCopies(const std::string& folder, const EjpCipher* cipher) {
    const std::vector<uint64_t> keys = LeftNameKeys();
    std::vector<MarkedForm> marked;
    std::map<std::string, std::vector<MarkedForm>> byDigest;  // per folder, `name` the digest
    std::vector<std::string> proven;
    ForEachProtectorFile(
        folder, [&](const std::string& dir, const std::string& fileName, uint64_t size) {
            const std::string path = dir + "/" + fileName;
            if (const std::string digest = DigestOfWalkHiddenName(fileName); !digest.empty()) {
                byDigest[dir].push_back({path, digest, {}, size, MadeWithAnyKey(fileName, keys)});
                return;
            }
            const std::string name = MarkedFormTarget(fileName);
            if (name.empty()) {
                const std::string unmarked = UnmarkedFormTarget(fileName);
                if (cipher && IsWalkedName(unmarked) &&
                    PhotoHoldsHiddenForm(*cipher, path, size, dir + "/" + OtherFormName(unmarked)))
                    proven.push_back(path);
                return;
            }
            marked.push_back({path, name, {dir + "/" + OtherFormName(name)}, size});
        });
    for (auto& [dir, forms] : byDigest) ResolveDigests(dir, forms, marked);
    struct Hidden {
        std::string path, name;
        Fate fate;
    };
    std::vector<Hidden> found;
    bool keysDone = true;
    for (const MarkedForm& form : marked) {
        if (!IsWalkedName(form.name) ||
            !std::any_of(form.others.begin(), form.others.end(), NameIsTaken))
            continue;
        // A name is no proof: only a killed walk's journaled key, or the bytes the photo holds,
        // make a hidden file the walk's. Anything else of a like name is the user's.
        Fate fate = Fate::Remove;
        if (form.keyed)
            fate = FateOf(form, cipher);
        else if (!HeldByItsPhoto(form, cipher))
            continue;
        keysDone = keysDone && fate != Fate::Wait;
        const std::string dir = form.path.substr(0, form.path.rfind('/'));
        found.push_back({form.path, dir + "/" + form.name, fate});
    }
    PartialCopies result;
    for (const std::string& path : proven) {
        if (RemoveFileNormal(path) == 0) {
            ++result.removed;
            AppendLogLine("Photo Protector: removed [%s], an earlier walk's leftover the photo holds byte for byte",
                          path.c_str());
        }
    }
    for (const Hidden& hidden : found) {
        if (hidden.fate == Fate::Remove) {
            if (RemoveFileNormal(hidden.path) == 0)
                ++result.removed;
            else
                keysDone = false;
        } else if (hidden.fate == Fate::Wait) {
            AppendLogLine("Photo Protector: [%s] may be a hidden form of one of several photos; "
                          "it stays until their bytes can be compared",
                          hidden.path.c_str());
        } else if (hidden.fate == Fate::TakeName &&
                   platform::RenameWithoutReplacing(hidden.path, hidden.name) == 0) {
            result.named.push_back(hidden.name);
        } else {
            result.kept.push_back(hidden.path);
        }
    }
    for (const std::string& path : result.named)
        AppendLogLine("Photo Protector: a hidden form that may be a photo's only copy took its name [%s]",
                      path.c_str());
    for (const std::string& path : result.kept)
        AppendLogLine("Photo Protector: a hidden form that may be a photo's only copy was kept [%s]",
                      path.c_str());
    // Every form of those walks is judged: their keys would only cost later clean-ups a look.
    if (keysDone && !keys.empty())
        ForgetLeftNameKeys(keys);
    return result;
}
