#pragma once
// The page list "userdata.dat" of a self-playing album: plain text, one archive entry name per
// page in album order, each followed by "\r\n". The names have no folder part; the player puts
// its extraction folder in front. The album build writes the list one page at a time, as each
// page reaches the archive; the players read it whole.

#include <optional>
#include <string>
#include <vector>

#include "platform/ReplacementFile.h"

// Whether a name may stand in the page list: a plain file name (no "/" or "\", not "." or "..",
// no NUL or line break, no trailing blank), short enough for the players' line buffer.
bool IsPageListName(const std::string& name);

// Writes the list under its final name only when Commit() succeeds, so a failed or abandoned
// build never leaves a half list that a later build could pack.
class CPageListWriter {
public:
    explicit CPageListWriter(const std::string& path);

    // Starts the list (the target loses its read-only attribute); false when it cannot be made.
    bool Open();
    // Appends one page; false for a name that is not a page-list name (nothing is written) or
    // a failed write.
    bool AddPage(const std::string& entryName);
    // Puts the list in place; false when it could not.
    bool Commit();
    int PageCount() const { return m_count; }

private:
    std::string m_path;
    platform::ReplacementFile m_file;
    bool m_open = false;
    bool m_failed = false;
    int m_count = 0;
};

// The whole list in one call; false when a name is refused or the file cannot be written
// (the old file then stays).
bool WritePageList(const std::string& path, const std::vector<std::string>& entryNames);

struct PageListContents {
    std::vector<std::string> names;  // in album order
    int refusedLines = 0;            // lines that were not plain page names
};

// The names of the list; nothing when the file cannot be read. Line ends (CR LF or LF) and
// trailing blanks are cut, empty lines skipped, and the last line needs no line end. The list
// comes with an album from outside: a line that is not a page-list name is left out and counted.
std::optional<PageListContents> ReadPageList(const std::string& path);

// The full paths of the pages: the folder (with or without its trailing '/') before each name.
std::vector<std::string> PageListPaths(const std::string& folder, const PageListContents& list);
