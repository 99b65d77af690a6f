#pragma once
// How the file list's cells look: a thin grey line at the right and bottom of every cell, and
// the selected rows in the album's blue with white text, with or without the focus.

class QTreeView;

void ApplyFileListLook(QTreeView& view);
