#include "organizer/RowSyncLook.h"

#include "organizer/FileItem.h"

#include <sys/stat.h>

RowSyncLook LookForRowSync(const RowSyncAsk& ask) {
    RowSyncLook look;
    look.listing = CFolderContents::ListNow(ask.folder);
    look.rows.reserve(ask.paths.size());
    for (const std::string& path : ask.paths) {
        RowStatus row;
        struct stat status {};
        if (!path.empty() && stat(path.c_str(), &status) == 0) {
            row.kind = S_ISDIR(status.st_mode) ? 1 : 0;
            row.stated = true;
            row.modified = status.st_mtime;
            row.size = static_cast<int64_t>(status.st_size);
            if (row.kind == 0)
                row.pageText = CFileItem::PageFileTextOf(path, ask.category);
        }
        look.rows.emplace(path, std::move(row));
    }
    return look;
}
