#pragma once
// Whether a paste can bring anything into a folder: the one rule behind the Paste items of the
// folder tree's and the file list's menus, so that neither offers a paste that could only be
// refused.

#include <string>

class QMimeData;

// An .ejp file of the Photo Protector's own export (an existing file, extension in any case).
bool IsEjpFile(const std::string& path);

// Whether a folder of the category takes the offered path in: an existing folder, a file it
// lists (photos and videos for both photo folders, music for Background Music), and for the
// photo folders an album page file, which may come on its own as well as beside its photo.
bool FolderTakes(int category, const std::string& path);

// True when a folder of the category takes one of the offered paths (FolderTakes). An .ejp file
// counts for the Photo Protector: its paste tells the user how such files come in.
bool CanPasteInto(const QMimeData* data, int category);
