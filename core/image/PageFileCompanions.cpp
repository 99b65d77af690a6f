/*
 * Keeps album page files in step with their photos after renames, copies, moves and deletes.
 * CompanionPagePath forms a photo's page name. PageStillUsed guards each removal and rename by
 * looking for another photo that shares the page. CarryPages serves both copies and moves: it
 * pairs targets with sources by index and copies a page only when the photo really arrived and the
 * target page name is free. After a move it also removes the source page.
 */
#include "core/image/PageFileCompanions.h"
#include "platform/RegularFile.h"
#include "platform/Trash.h"

#include "core/files/FileCopy.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

namespace {

// The callers read kind 0 as a regular file and -1 as a free name.
bool IsFile(const std::string& path) { return FileAttrKind(path) == 0; }

// Every spelling of "jpg" and "jpeg" a photo of the same name may carry.
std::vector<std::string> JpegExtensionSpellings() {
    std::vector<std::string> spellings;
    for (std::string ext : {"jpg", "jpeg"}) {
        // Each mask bit upper-cases one letter, so "jpg" gives 8 spellings and "jpeg" 16; mask 5
        // turns ".jpg" into ".JpG".
        for (unsigned mask = 0; mask < (1u << ext.size()); ++mask) {
            std::string s = "." + ext;
            for (size_t i = 0; i < ext.size(); ++i) {
                if (mask & (1u << i)) s[i + 1] = static_cast<char>(s[i + 1] - 'a' + 'A');
            }
            spellings.push_back(s);
        }
    }
    return spellings;
}

// Whether a photo other than those in `leaving` still has `pagePath` as its page file.
bool PageStillUsed(const std::string& pagePath, const std::vector<std::string>& leaving) {
    const std::string base = pagePath.substr(0, pagePath.size() - 4);  // without ".x9k"
    auto isLeaving = [&](const std::string& photo) {
        for (const std::string& p : leaving) {
            if (p == photo) return true;
        }
        return false;
    };
    // A TIFF's page name holds the photo's whole name; a JPEG's is shared by its spellings.
    if (IsTiffPath(base)) return IsFile(base) && !isLeaving(base);
    for (const std::string& ext : JpegExtensionSpellings()) {
        const std::string photo = base + ext;
        if (!isLeaving(photo) && IsFile(photo)) return true;
    }
    return false;
}

// Copies without overwriting, by the names' bytes (any name the folder listing gave works).
bool CopyPage(const std::string& from, const std::string& to) {
    struct stat status {};
    // lstat failing means nothing, not even a dangling link, holds the target name, so an existing
    // page is never overwritten.
    return lstat(to.c_str(), &status) != 0 && CopyFileAsk(from, to, false);
}

bool SameContent(const std::string& a, const std::string& b) {
    if (!platform::IsRegularFile(a) || !platform::IsRegularFile(b)) return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb) return false;
    fa.seekg(0, std::ios::end);
    fb.seekg(0, std::ios::end);
    // Different sizes settle it without reading any content.
    if (fa.tellg() != fb.tellg()) return false;
    fa.seekg(0);
    fb.seekg(0);
    char bufferA[65536], bufferB[65536];
    // The last, partial read sets the stream's fail flag, so the loop ends after comparing its
    // gcount bytes.
    while (fa && fb) {
        fa.read(bufferA, sizeof bufferA);
        fb.read(bufferB, sizeof bufferB);
        if (fa.gcount() != fb.gcount() || std::char_traits<char>::compare(bufferA, bufferB, fa.gcount()) != 0) {
            return false;
        }
    }
    return true;
}

enum class Carry { Copy, Move };

void CarryPages(const std::vector<std::string>& targets, const std::vector<std::string>& sources, Carry how) {
    // Pairs are taken by index and stop at the shorter list.
    for (size_t i = 0; i < targets.size() && i < sources.size(); ++i) {
        const std::string& target = targets[i];
        const std::string& source = sources[i];
        std::string targetPage, sourcePage;
        // Most photos have no page file: that is settled before the photos are compared.
        if (!IsFile(target) || !CompanionPagePath(target, targetPage) ||
            !CompanionPagePath(source, sourcePage) || FileAttrKind(targetPage) != -1 ||
            !IsFile(sourcePage)) {
            continue;
        }
        // The photo must really have arrived: after a declined replace the target name holds
        // another photo (and a refused move leaves the source where it was).
        bool arrived = how == Carry::Move ? !IsFile(source) : SameContent(source, target);
        if (!arrived || !CopyPage(sourcePage, targetPage)) continue;
        // The source page goes only after the copy succeeded, and only when no remaining photo
        // there still uses it.
        if (how == Carry::Move && !PageStillUsed(sourcePage, {source})) RemoveFileNormal(sourcePage);
    }
}

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

}  // namespace

BOOL CompanionPagePath(const std::string& photoPath, std::string& pagePath) {
    const std::string ext = GetFileExtension(photoPath);
    if (IsTiffExt(ext)) {
        pagePath = photoPath + ".x9k";
        return TRUE;
    }
    if (IsJpegExt(ext)) {
        // Drops the extension as GetFileExtension returns it, so "x.jpg" and "x.jpeg" share one
        // page name.
        pagePath = photoPath.substr(0, photoPath.size() - ext.size()) + ".x9k";
        return TRUE;
    }
    return FALSE;
}

void RenameCompanionPage(const std::string& newPhoto, const std::string& oldPhoto) {
    std::string newPage, oldPage;
    if (!CompanionPagePath(newPhoto, newPage) || !CompanionPagePath(oldPhoto, oldPage)) return;
    if (newPage == oldPage) return;  // "x.jpg" to "x.jpeg": the page name stays
    // Checked before anything moves: when another photo still uses the old page, it is copied
    // rather than renamed, so both photos keep a page.
    const bool shared = PageStillUsed(oldPage, {oldPhoto, newPhoto});
    if (FileAttrKind(newPage) == -1) {
        if (shared) {
            CopyPage(oldPage, newPage);
        } else {
            std::rename(oldPage.c_str(), newPage.c_str());
        }
    }
}

std::string PageInTheWayOfRename(const std::string& newPhoto, const std::string& oldPhoto) {
    std::string newPage, oldPage;
    if (!CompanionPagePath(newPhoto, newPage) || !CompanionPagePath(oldPhoto, oldPage)) return {};
    // Something is in the way only when the old page exists as a file and its new name is taken.
    if (newPage == oldPage || FileAttrKind(oldPage) != 0 || FileAttrKind(newPage) == -1) return {};
    return newPage;
}

void CopyCompanionPages(const std::vector<std::string>& targets, const std::vector<std::string>& sources) {
    CarryPages(targets, sources, Carry::Copy);
}

void MoveCompanionPages(const std::vector<std::string>& targets, const std::vector<std::string>& sources) {
    CarryPages(targets, sources, Carry::Move);
}

void DeleteCompanionPages(const std::vector<std::string>& photos, bool toTrash) {
    for (const std::string& photo : photos) {
        std::string page;
        // A photo still present keeps its page.
        if (!CompanionPagePath(photo, page) || FileAttrKind(photo) != -1) continue;
        if (PageStillUsed(page, {photo})) continue;
        if (toTrash)
            platform::MoveToTrash(page);
        else
            RemoveFileNormal(page);
    }
}

void TransferCompanionPages(const std::vector<std::string>& sources, const std::string& targetFolder, BOOL copy) {
    std::string folder = WithoutTrailingSeparators(targetFolder);
    std::vector<std::string> cleanSources, targets;
    for (const std::string& source : sources) {
        cleanSources.push_back(WithoutTrailingSeparators(source));
        // Example: folder "/dst/" and source "/src/x.jpg/" give target "/dst/x.jpg".
        targets.push_back(folder + "/" + GetFileName(cleanSources.back()));
    }
    if (copy) {
        CopyCompanionPages(targets, cleanSources);
    } else {
        MoveCompanionPages(targets, cleanSources);
    }
}
