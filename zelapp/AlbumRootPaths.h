#pragma once
// Paths the Folder-Album drive dialogs propose. On Linux a "drive" is the root of a writable
// local file system (the home folder first), always given with its trailing separator.

#include <string>
#include <vector>

// The drive followed by "Mnemora/Folder-Album".
std::string DefaultAlbumRootForDrive(const std::string& drive);

// How a taken path is numbered: the first-run dialog appends "2", "3", ...; the change dialog
// appends the number and a separator. The number always goes onto `base`, never onto a
// previous candidate.
enum class UniqueSuffixStyle { Number, NumberAndSeparator };
std::string MakeUniqueFolderPath(const std::string& base, UniqueSuffixStyle style);

// The drive of `drives` that holds `path` (the longest matching root), or -1.
int FindDriveOfPath(const std::vector<std::string>& drives, const std::string& path);

// Whether a chosen root fits the account record's root field (59 bytes, or relative to the
// home folder when below it).
bool AlbumRootFitsRecord(const std::string& root);

// Whether the text names a Folder-Album root: it must contain "Folder-Album" in any case.
bool IsFolderAlbumPath(const std::string& root);
