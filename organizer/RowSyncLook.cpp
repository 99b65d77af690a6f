/*
 * Gathers what the row sync needs in one pass: the folder listing, plus a stat result for each row
 * path and for each listed entry that is not already a row.
 */
#include "organizer/RowSyncLook.h"

#include "organizer/FileItem.h"

#include <sys/stat.h>

namespace {

RowStatus StatusOf(const std::string& path, int category) {
    RowStatus row;
    // An empty or unstattable path keeps kind -1 and stated false, which reads as gone.
    if (path.empty() || stat(path.c_str(), &row.status) != 0)
        return row;
    row.kind = S_ISDIR(row.status.st_mode) ? 1 : 0;
    row.stated = true;
    row.modified = row.status.st_mtime;
    row.size = static_cast<int64_t>(row.status.st_size);
    // Page text is read for files only; folders keep it empty.
    if (row.kind == 0)
        row.pageText = CFileItem::PageFileTextOf(path, category);
    return row;
}

}  // namespace

RowSyncLook LookForRowSync(const RowSyncAsk& ask) {
    RowSyncLook look;
    look.listing = CFolderContents::ListNow(ask.folder);
    look.rows.reserve(ask.paths.size());
    for (const std::string& path : ask.paths) look.rows.emplace(path, StatusOf(path, ask.category));
    if (look.listing.listed)
        for (const std::string& name : look.listing.names) {
            const std::string path = ask.folder + "/" + name;
            // Rows are stated first, so a listed name that is already a row is not stated twice.
            // The match is by the exact string folder + "/" + name.
            if (!look.rows.count(path)) look.rows.emplace(path, StatusOf(path, ask.category));
        }
    return look;
}
