#pragma once
// Whether a paste can bring anything into a folder: the one rule behind the Paste items of the
// folder tree's and the file list's menus, so that neither offers a paste that could only be
// refused.

#include <string>

class QMimeData;

// An .ejp file of the Photo Protector's own export (an existing file, extension in any case).
bool IsEjpFile(const std::string& path);

// True when one offered path fits a folder of the category: an existing folder, or an existing
// file of the category's kind (photos and videos for the Photo Organizer and the Photo Protector,
// music for Background Music; extensions in any case). An .ejp file counts for the Photo
// Protector: its paste tells the user how such files come in.
bool CanPasteInto(const QMimeData* data, int category);
