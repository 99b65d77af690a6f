/*
 * Orders file items by a sort code whose tens choose the key and whose last digit reverses keys 1
 * and 3 to 5. Index keys 0 and 2 answer at once, so their direction comes from the key alone.
 * SortFileItems reads creation times once before sorting by key 5 and then sorts stably.
 */
#include "organizer/FileListSort.h"

#include "organizer/FileItem.h"
#include "platform/CaseFold.h"

#include <algorithm>
#include <cstdint>

namespace {

template <typename T>
int Compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Casting an unreadable size of -1 to uint64_t gives the largest value.
uint64_t SortSize(const CFileItem& item) {
    // A folder counts as empty; an unreadable size (-1) as the largest.
    if (item.IsFolder() == 1)
        return 0;
    return static_cast<uint64_t>(item.GetSize());
}

// An item without a read time counts as 0, the earliest.
time_t CreatedOf(const CFileItem& item, const CreationTimes& created) {
    const auto found = created.find(&item);
    return found != created.end() ? found->second : 0;
}

}  // namespace

// Code 31 compares sizes and flips the sign; code 21 is still Index descending, as the last digit
// is never read there.
int CompareFileItems(const CFileItem& first, const CFileItem& second, int code,
                     const CreationTimes& created) {
    const bool descending = code % 10 != 0;
    int result = 0;
    switch (code / 10) {
    case 0: return Compare(first.GetIndex(), second.GetIndex());
    case 2: return Compare(second.GetIndex(), first.GetIndex());
    case 1:
        result = Compare(platform::FoldCase(first.GetNamePart(kNameWithExtension)),
                         platform::FoldCase(second.GetNamePart(kNameWithExtension)));
        break;
    case 3: result = Compare(SortSize(first), SortSize(second)); break;
    case 4: result = Compare(first.GetModifiedTime(), second.GetModifiedTime()); break;
    case 5: result = Compare(CreatedOf(first, created), CreatedOf(second, created)); break;
    default: return 0;
    }
    return descending ? -result : result;
}

void SortFileItems(std::vector<CFileItem*>& items, int code) {
    CreationTimes created;
    if (code / 10 == 5)
        for (const CFileItem* item : items)
            created[item] = item->GetCreatedTime();
    std::stable_sort(items.begin(), items.end(), [&](const CFileItem* a, const CFileItem* b) {
        return CompareFileItems(*a, *b, code, created) < 0;
    });
}

// Column 1 gives code 20 or 21, both Index descending; column 2 gives 30 or 31.
int SortCodeForColumn(int column, bool descending) {
    if (column < 0 || column > 4)
        return -1;
    return (column + 1) * 10 + (descending ? 1 : 0);
}
