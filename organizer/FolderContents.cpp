#include "organizer/FolderContents.h"

#include "core/files/FolderListing.h"
#include "organizer/ZeldeskIni.h"
#include "platform/CaseFold.h"

#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace {

using platform::EqualsNoCase;
using platform::FoldCase;

// The folder's entry names. Entries the order file does not list join in name order (the
// order Windows lists them in), not in the file system's own order, which follows no rule.
bool ListEntryNames(const std::string& folder, std::vector<std::string>& names) {
    std::vector<FolderEntry> entries;
    if (folder.empty() || !ListFolder(folder, entries))
        return false;
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(entries.size());
    for (FolderEntry& entry : entries)
        keyed.emplace_back(FoldCase(entry.name), std::move(entry.name));
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto& [key, name] : keyed) names.push_back(std::move(name));
    return true;
}

// The entry a listed name stands for: the entry of that very name, else one that differs only
// in case (an order written on Windows, where names keep no case), else the name as listed.
// `present` holds the same names: a big album lists every name, and a search through the
// folder for each one grew with the square of its size.
std::string ResolveListedName(const std::string& listed, const std::vector<std::string>& names,
                              const std::unordered_set<std::string>& present) {
    if (present.count(listed))
        return listed;
    for (const std::string& name : names) {
        if (EqualsNoCase(name, listed))
            return name;
    }
    return listed;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

int CFolderContents::Load(const std::string& folder, int category) {
    Clear();
    m_loaded = true;
    m_folder = folder;
    while (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();

    const FolderIdentity listed = IdentityOf(m_folder);
    std::vector<std::string> names;
    if (!ListEntryNames(m_folder, names)) {
        Clear();
        return -1;
    }
    m_listed = listed;
    std::unordered_set<std::string> taken;
    int index = 1;
    auto take = [&](const std::string& name) {
        if (taken.count(name) || !AppendNew(m_folder + "/" + name, index, category, nullptr))
            return;
        taken.insert(name);
        ++index;
    };
    const std::unordered_set<std::string> present(names.begin(), names.end());
    m_orderFile.Read(m_folder, &names);
    for (const std::string& listed : m_orderFile.Names())
        take(ResolveListedName(listed, names, present));
    for (const std::string& name : names) take(name);
    return index - 1;
}

int CFolderContents::SaveOrder() {
    OrderWrite write = OrderToWrite();
    const int saved = write.Write();
    m_orderFile = std::move(write.file);
    return saved;
}

CFolderContents::OrderWrite CFolderContents::OrderToWrite() const {
    OrderWrite write{m_loaded, m_folder, m_listed, {}, m_orderFile};
    for (const auto& item : m_items) {
        if (item)
            write.entries.push_back({item->GetNamePart(kNameWithExtension), item->WasFolder()});
    }
    return write;
}

int CFolderContents::OrderWrite::Write() {
    // Contents that were never loaded know no order: writing would wipe the one on disk.
    if (!loaded || folder.empty())
        return 0;
    // Items of a folder that has gone know nothing of the order of the one there now.
    if (!listed.known || IdentityOf(folder) != listed)
        return 1;
    return file.Write(folder, entries) ? 1 : 0;
}

void CFolderContents::TakeWritten(const OrderWrite& write) {
    if (write.folder == m_folder)
        m_orderFile = write.file;
}

CFileItem* CFolderContents::FindItem(const std::string& name, int mode) const {
    for (const auto& item : m_items) {
        if (item && item->GetNamePart(mode) == name)
            return item.get();
    }
    for (const auto& item : m_items) {
        if (item && EqualsNoCase(item->GetNamePart(mode), name))
            return item.get();
    }
    return nullptr;
}

int CFolderContents::IndexOf(const CFileItem* item) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (item && m_items[i].get() == item)
            return static_cast<int>(i);
    }
    return -1;
}

std::unique_ptr<CFileItem> CFolderContents::RemoveAt(int position) {
    if (position < 0 || position >= GetCount())
        return nullptr;
    std::unique_ptr<CFileItem> item = std::move(m_items[position]);
    m_items.erase(m_items.begin() + position);
    return item;
}

bool CFolderContents::Renumber() {
    std::erase_if(m_items, [](const std::unique_ptr<CFileItem>& item) { return !item; });
    bool changed = false;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        if (m_items[i]->GetIndex() == index)
            continue;
        m_items[i]->SetIndex(index);
        changed = true;
    }
    return changed;
}

bool CFolderContents::IsOrderConsistent() const {
    if (!m_loaded)
        return false;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i] || m_items[i]->GetIndex() != static_cast<int>(i) + 1)
            return false;
    }
    return true;
}

bool CFolderContents::SortByIndex() {
    if (!m_loaded)
        return false;
    const int count = GetCount();
    // An index outside 1..n would send an item past the end of the array.
    for (const auto& item : m_items) {
        if (!item || item->GetIndex() < 1 || item->GetIndex() > count)
            return false;
    }
    if (count == 0)
        return true;
    for (int pass = 0; pass < count; ++pass) {
        bool swapped = false;
        for (int j = 0; j < count; ++j) {
            const int target = m_items[j]->GetIndex() - 1;
            if (target == j)
                continue;
            std::swap(m_items[j], m_items[target]);
            swapped = true;
        }
        if (!swapped)
            return true;
    }
    return false;
}

bool CFolderContents::MoveItems(const std::vector<CFileItem*>& items, int position) {
    if (position < 0 || position > GetCount() || items.empty() || !IsOrderConsistent())
        return false;
    // Emptied slots keep their places until the renumbering, so `position` stays valid. Only
    // items of these contents move: the slot of a foreign item's index holds another item.
    std::vector<std::unique_ptr<CFileItem>> block;
    for (CFileItem* item : items) {
        if (!item || item->GetIndex() < 1 || item->GetIndex() > GetCount())
            continue;
        std::unique_ptr<CFileItem>& slot = m_items[item->GetIndex() - 1];
        if (slot.get() == item)
            block.push_back(std::move(slot));
    }
    if (block.empty())
        return false;
    m_items.insert(m_items.begin() + position, std::make_move_iterator(block.begin()),
                   std::make_move_iterator(block.end()));
    return Renumber();
}

void CFolderContents::InsertFiles(const std::vector<std::string>& paths,
                                  std::vector<CFileItem*>& added, int position, int category) {
    InsertFiles(paths, {}, added, position, category);
}

void CFolderContents::InsertFiles(const std::vector<std::string>& paths, const std::vector<struct stat>& statuses,
                                  std::vector<CFileItem*>& added, int position, int category) {
    if (paths.empty())
        return;
    m_loaded = true;
    added.clear();
    std::vector<std::unique_ptr<CFileItem>> block;
    // A drop brings a thousand photos at once: look names up in a set, not item by item.
    std::unordered_set<std::string> taken;
    for (const auto& item : m_items)
        if (item)
            taken.insert(item->GetPath());
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        if (!taken.insert(path).second)
            continue;
        auto item = std::make_unique<CFileItem>();
        if (!(i < statuses.size() ? item->Init(path, 0, category, statuses[i]) : item->Init(path, 0, category)))
            continue;
        added.push_back(item.get());
        block.push_back(std::move(item));
    }
    const int at = m_items.empty() || position < 0 ? GetCount() : std::min(position, GetCount());
    m_items.insert(m_items.begin() + at, std::make_move_iterator(block.begin()),
                   std::make_move_iterator(block.end()));
    Renumber();
}

CFolderContents::Listing CFolderContents::ListNow(const std::string& folder) {
    Listing listing;
    listing.identity = IdentityOf(folder);
    listing.listed = ListEntryNames(folder, listing.names);
    return listing;
}

bool CFolderContents::IsAnotherFolder(const Listing& listing) const {
    return listing.listed && listing.identity.known && m_listed.known && listing.identity != m_listed;
}

int CFolderContents::AddNewEntries(std::vector<CFileItem*>* added, int category) {
    return added ? AddNewEntries(added, category, ListNow(m_folder)) : 0;
}

int CFolderContents::AddNewEntries(std::vector<CFileItem*>* added, int category, const Listing& listing,
                                   const KnownStatus& known) {
    if (!added)
        return 0;
    added->clear();
    m_tooLong.clear();
    if (!listing.listed) {
        m_listed = {};
        return -1;
    }
    m_listed = listing.identity;
    m_loaded = true;
    std::unordered_set<std::string> taken;
    for (const auto& item : m_items) {
        if (item)
            taken.insert(item->GetNamePart(kNameWithExtension));
    }
    int index = GetCount() + 1;
    for (const std::string& name : listing.names) {
        if (taken.count(name))
            continue;
        const std::string path = m_folder + "/" + name;
        if (!AppendNew(path, index, category, added, known ? known(path) : nullptr))
            continue;
        ++index;
    }
    return static_cast<int>(added->size());
}

void CFolderContents::ReplacePathPrefix(const std::string& oldPrefix,
                                        const std::string& newPrefix) {
    // The folder is compared with its separator, so a prefix given either way matches.
    const std::string folder = m_folder + "/";
    if (!StartsWithNoCase(folder, oldPrefix))
        return;
    m_folder = newPrefix + folder.substr(oldPrefix.size());
    if (m_folder.size() > 1 && m_folder.back() == '/')
        m_folder.pop_back();
    // The items moved with their folder (perhaps copied to another disk): it is theirs still.
    if (m_listed.known)
        m_listed = IdentityOf(m_folder);
    for (const auto& item : m_items) {
        if (item)
            item->ReplacePathPrefix(oldPrefix, newPrefix);
    }
}

void CFolderContents::Clear() {
    m_items.clear();
    m_tooLong.clear();
    m_loaded = false;
    m_listed = {};
}

CFolderContents::FolderIdentity CFolderContents::IdentityOf(const std::string& folder) {
    struct stat status {};
    if (folder.empty() || stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return {};
    return {true, status.st_dev, status.st_ino};
}

CFileItem* CFolderContents::GetAt(int position) const {
    return position < 0 || position >= GetCount() ? nullptr : m_items[position].get();
}

bool CFolderContents::AppendNew(const std::string& path, int index, int category,
                                std::vector<CFileItem*>* added, const struct stat* status) {
    auto item = std::make_unique<CFileItem>();
    if (!(status ? item->Init(path, index, category, *status) : item->Init(path, index, category))) {
        // Out of the list but not out of the user's sight: the list names it.
        const std::string name = path.substr(m_folder.size() + 1);
        if (path.size() > kMaxItemPath && FileFitsCategory(path, category) &&
            std::ranges::find(m_tooLong, name) == m_tooLong.end())
            m_tooLong.push_back(name);
        return false;
    }
    if (added)
        added->push_back(item.get());
    m_items.push_back(std::move(item));
    return true;
}

