#pragma once
// Whether the file list takes what was dropped on it, judged from the disk alone: a thousand
// dropped photos cost a status call each, so the judgement is made on a worker while the
// window paints.

#include <string>
#include <vector>

struct DropJudgement {
    bool folderGone = false;       // the shown folder was deleted meanwhile
    bool protectorLocked = false;  // the Photo Protector is not logged in
    bool ejpFile = false;          // an .ejp file given to the Photo Protector: only its hint
    bool unsupported = false;      // something the folder's category does not take
    bool ejpInFolders = false;     // a dropped folder holds .ejp files (Photo Protector)
    std::vector<std::string> collected;         // what the folder takes, in the order given
    std::vector<std::string> collectedFolders;  // the folders among them
    bool Takes() const { return !folderGone && !protectorLocked && !ejpFile && !unsupported && !ejpInFolders; }
};

// Judges a drop of `paths` into `folder` of the category; `protectorOpen` is whether the Photo
// Protector is logged in (asked on the GUI thread). The first refusal found ends the judgement,
// except that an unsupported item and .ejp files inside folders are both told.
DropJudgement JudgeDrop(const std::string& folder, bool protectorOpen, const std::vector<std::string>& paths,
                        int category);
