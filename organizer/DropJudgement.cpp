#include "organizer/DropJudgement.h"

#include "core/files/FileUtils.h"
#include "core/formats/MediaTypes.h"
#include "organizer/FileTransfer.h"
#include "organizer/PasteFit.h"

DropJudgement JudgeDrop(const std::string& folder, bool protectorOpen, const std::vector<std::string>& paths,
                        int category) {
    DropJudgement judgement;
    // A folder deleted meanwhile is never made again by putting files into it.
    if (FileAttrKind(folder) != 1) {
        judgement.folderGone = true;
        return judgement;
    }
    if (category == kCategoryProtectorPhotos && !protectorOpen) {
        judgement.protectorLocked = true;
        return judgement;
    }
    bool foreign = false;
    for (const std::string& path : paths) {
        const int kind = FileAttrKind(path);
        if (kind == 1 || (kind == 0 && FolderTakes(category, path))) {
            judgement.collected.push_back(path);
            if (kind == 1) judgement.collectedFolders.push_back(path);
        } else if (category == kCategoryProtectorPhotos && IsEjpFile(path)) {
            judgement.ejpFile = true;
            return judgement;
        } else if (kind >= 0) {
            // One file of another kind refuses the whole drop: the user meant them together.
            foreign = true;
        }
    }
    if (judgement.collected.empty() || foreign) {
        judgement.unsupported = true;
        return judgement;
    }
    // A file taken above fits by its name already: only the folders' contents are left to look
    // into, so a drop of a thousand photos does not read their folder's hidden list per photo.
    judgement.unsupported = CheckDropCategory(judgement.collectedFolders, category) == FALSE;
    judgement.ejpInFolders = category == kCategoryProtectorPhotos && ContainsEjpFiles(judgement.collectedFolders);
    return judgement;
}
