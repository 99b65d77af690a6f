#pragma once
// The items of one album folder in the album's own order, the Index order, which the folder
// keeps in its hidden "Zeldesk.ini". The file list owns one for the folder on show and drives
// every change of order through it.

#include "organizer/FileItem.h"
#include "organizer/ZeldeskIni.h"

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFolderContents {
public:
    CFolderContents() = default;
    virtual ~CFolderContents() = default;
    CFolderContents(const CFolderContents&) = delete;
    CFolderContents& operator=(const CFolderContents&) = delete;

    // Replaces the items by the folder's items of the category: first those the order file
    // lists, in its order, then the other entries by name. Answers the number of items, or -1
    // (and no items) when the folder cannot be listed.
    int Load(const std::string& folder, int category);

    // Rewrites the folder's order file from the items. 1 on success, and when there is nothing
    // to write: no items (an order file is never deleted), or items listed from another folder
    // than the one at the path now (the folder went and another came in its place). 0 when the
    // file could not be written (the old order then stays on disk), and when nothing was ever
    // loaded.
    int SaveOrder();

    // The first item whose name part of that mode (CFileItem::GetNamePart) equals `name`,
    // preferring an exact match over one that differs only in case; null when there is none.
    CFileItem* FindItem(const std::string& name, int mode) const;
    // The item's position, -1 when it is not one of these.
    int IndexOf(const CFileItem* item) const;
    // Takes the item at the position out; the caller owns it. Null when out of range.
    std::unique_ptr<CFileItem> RemoveAt(int position);

    // Drops emptied slots, then gives every item its position + 1 as index. True when an
    // index changed.
    bool Renumber();
    // True when every slot holds the item of index position + 1 (also when there are none);
    // false when nothing is loaded.
    bool IsOrderConsistent() const;
    // Puts every item at position index - 1; the indexes must be 1..n, each once. True when
    // the order settled.
    bool SortByIndex();
    // Moves the items (of these contents, in the order given) as one block before the item
    // now at `position` (the count moves them to the end), then renumbers. Answers what
    // Renumber answers, or false when nothing was moved.
    bool MoveItems(const std::vector<CFileItem*>& items, int position);
    // Adds the paths that are no item yet as one block at `position` (at the end when it is
    // negative) and renumbers; `added` receives the new items in order.
    void InsertFiles(const std::vector<std::string>& paths, std::vector<CFileItem*>& added,
                     int position, int category);
    // The same for files whose status a worker read (`statuses` one per path): no status call.
    void InsertFiles(const std::vector<std::string>& paths, const std::vector<struct stat>& statuses,
                     std::vector<CFileItem*>& added, int position, int category);
    // Appends the folder's entries that are no item yet (by name) after the items present;
    // answers how many, 0 without `added`, -1 when the folder cannot be listed. The caller has
    // taken out the items whose files are gone: the items are then the folder's as it is now.
    int AddNewEntries(std::vector<CFileItem*>* added, int category);

    // Which folder the items were last listed from: an order is written only into that one.
    struct FolderIdentity {
        bool known = false;
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const FolderIdentity&) const = default;
    };
    // A folder's entry names as AddNewEntries reads them, read on any thread.
    struct Listing {
        bool listed = false;  // false when the folder could not be listed
        FolderIdentity identity;
        std::vector<std::string> names;
    };
    static Listing ListNow(const std::string& folder);
    // Whether the listing is of another folder than the one the items were listed from: that one
    // went away and another was made or put back at its path, with an order of its own.
    bool IsAnotherFolder(const Listing& listing) const;
    // AddNewEntries from a listing made a moment before; `known` gives the status of an entry
    // read with it (null: the entry is asked about now).
    using KnownStatus = std::function<const struct stat*(const std::string& path)>;
    int AddNewEntries(std::vector<CFileItem*>* added, int category, const Listing& listing,
                      const KnownStatus& known = {});

    // SaveOrder in two halves, so that a worker can write while the window paints: the order
    // as it is now, written by Write on any thread; TakeWritten keeps what the write learned.
    struct OrderWrite {
        bool loaded = false;
        std::string folder;
        FolderIdentity listed;
        std::vector<OrderEntry> entries;
        COrderFile file;
        // What SaveOrder answers.
        int Write();
    };
    OrderWrite OrderToWrite() const;
    void TakeWritten(const OrderWrite& write);

    // After the folder or one above it was renamed or moved: the prefix of the folder path
    // and of every item changes, and the folder at the new path is the one listed. Nothing
    // happens when the folder does not start with it.
    void ReplacePathPrefix(const std::string& oldPrefix, const std::string& newPrefix);

    // Deletes every item; afterwards nothing counts as loaded.
    void Clear();

    // The entries of the category the last Load or AddNewEntries left out because their path is
    // longer than an item's may be (kMaxItemPath), by name, each once.
    const std::vector<std::string>& TooLongNames() const { return m_tooLong; }

    std::string GetFolderPath() const { return m_folder; }
    bool IsLoaded() const { return m_loaded; }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The item at the position, null when out of range.
    CFileItem* GetAt(int position) const;

private:
    // Makes the item; appends it with the running index when it fits.
    bool AppendNew(const std::string& path, int index, int category,
                   std::vector<CFileItem*>* added, const struct stat* status = nullptr);

    static FolderIdentity IdentityOf(const std::string& folder);

    bool m_loaded = false;
    FolderIdentity m_listed;
    std::vector<std::unique_ptr<CFileItem>> m_items;
    std::string m_folder;
    std::vector<std::string> m_tooLong;
    COrderFile m_orderFile;  // as the load read it, so that saving the same order reads nothing
};
