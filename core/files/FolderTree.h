#pragma once
// Walks over whole folder trees: copying and counting. Links to folders are never entered, so
// a link cannot make a walk loop or reach outside the tree.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Told the name (without its folder) of each file before it is copied; the caller forwards it
// to its progress window.
using FileStepCallback = std::function<void(const std::string& fileName)>;

class QObject;

// A step callback that sends the window UM_PROGRESS_STEP, wParam 0 and lParam the name as a
// `const char*` valid for the call, as long as the window still exists.
FileStepCallback ProgressStepTo(QObject* window);

// Copies everything inside `source`, with all sub-folders, into `target`. Every existing target
// file is asked about (see CopyFileAsk); a failed file does not stop the walk. A target that is
// the source itself or lies inside it (under any spelling) is refused and logged. The target
// folder is made by the first file copied into it, so an empty tree leaves no target. Links
// (to files or folders) would lead out of the copy, and pipes, sockets and devices hold nothing
// to copy and opening one can block or disturb a device: they are skipped unopened, logged, and
// their paths added to `skipped` for the caller to name to the user. Answers true when every
// other file is now in the target.
bool CopyFolderTree(const std::string& source, const std::string& target,
                    const FileStepCallback& onFileStep = {},
                    std::vector<std::string>* skipped = nullptr);

// The number of files in `folder` and all its sub-folders (folders not counted); their sizes
// are added to `byteTotal`, which the caller sets to 0 first. The files of a folder are counted
// before its sub-folders are entered.
int CountFilesInFolder(const std::string& folder, uint64_t& byteTotal);
